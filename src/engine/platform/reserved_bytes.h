#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

namespace zor {

// The bytes of a stored record that mean nothing to this version, by their position in the stream. Only
// those that differ from what it would write are held, so that they go back to the file as they came.
using ReservedBytes = std::map<size_t, uint8_t>;

// For a ByteReader or ByteWriter whose position 0 is the start of the record.
template <class Stream, class Bytes>
void KeepReserved(Stream& stream, Bytes& reserved, size_t size, uint8_t usual = 0) {
  for (size_t count = 0; count < size; ++count) {
    const size_t position = stream.Position();
    if constexpr (Stream::kReading) {
      if (const uint8_t byte = stream.ReadByte(); byte != usual) reserved[position] = byte;
    } else {
      const auto kept = reserved.find(position);
      stream.Byte(kept == reserved.end() ? usual : kept->second);
    }
  }
}

}  // namespace zor
