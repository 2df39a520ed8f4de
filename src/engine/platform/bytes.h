#pragma once

// Packed little-endian records. ByteReader and ByteWriter have the same methods, so one template describes
// a stored record for both directions:
//
//   template <class Stream>
//   void Transfer(Stream& stream, Stored<Stream, Axis>& axis) {
//     stream.Extended(axis.Minimum);
//     stream.Int16(axis.Ticks);
//     stream.ShortString(axis.Title, 30);
//     stream.Reserved(4);
//   }
//
// The method names the stored width; the field may be any integer, bool or enumeration. An enumeration
// that was read may hold any value: check it before it indexes anything.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/platform/real.h"

namespace zor {

template <class T>
concept StoredAsInteger = std::is_integral_v<T> || std::is_enum_v<T>;

// The record as a stream needs it: const for the writer.
template <class Stream, class Record>
using Stored = std::conditional_t<Stream::kReading, Record, const Record>;

inline constexpr size_t kExtendedSize = 10;

// Never reads outside its bytes. The first read that does not fit makes Ok() false for good, and it and
// all later reads give zeros and empty texts, so a caller may test once after a whole record.
class ByteReader {
 public:
  static constexpr bool kReading = true;

  // The bytes must outlive the reader.
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  // For contents that the caller finds impossible.
  void Reject() { ok_ = false; }

  size_t Position() const { return position_; }
  size_t Remaining() const { return ok_ ? bytes_.size() - position_ : 0; }
  bool AtEnd() const { return Remaining() == 0; }
  void Seek(size_t position);

  // Call before trusting a count from the file: rejects it unless that many items can still follow.
  bool CanHold(int64_t count, size_t item_size);

  template <StoredAsInteger T>
  void Byte(T& value) {
    value = static_cast<T>(ReadByte());
  }
  template <StoredAsInteger T>
  void Int8(T& value) {
    value = static_cast<T>(static_cast<int8_t>(ReadByte()));
  }
  template <StoredAsInteger T>
  void Int16(T& value) {
    value = static_cast<T>(ReadInt16());
  }
  template <StoredAsInteger T>
  void UInt16(T& value) {
    value = static_cast<T>(static_cast<uint16_t>(ReadInt16()));
  }
  template <StoredAsInteger T>
  void Int32(T& value) {
    value = static_cast<T>(ReadInt32());
  }
  template <StoredAsInteger T>
  void Int64(T& value) {
    value = static_cast<T>(static_cast<int64_t>(ReadUnsigned(8)));
  }
  template <class T>
  void Single(T& value) {
    value = ReadSingle();
  }
  template <class T>
  void Double(T& value) {
    value = static_cast<T>(ReadDouble());
  }
  template <class T>
  void Extended(T& value) {
    value = static_cast<T>(ReadExtended());
  }

  // A length byte and `capacity` character positions.
  void ShortString(std::string& text, size_t capacity) { text = ReadShortString(capacity); }
  // A 32-bit length and that many characters.
  void LongString(std::string& text);
  // Exactly `size` bytes.
  void Raw(std::string& bytes, size_t size) { bytes = ReadRaw(size); }
  void Reserved(size_t size, uint8_t /*fill*/ = 0) { ReadRaw(size); }

  uint8_t ReadByte() { return static_cast<uint8_t>(ReadUnsigned(1)); }
  int16_t ReadInt16() { return static_cast<int16_t>(ReadUnsigned(2)); }
  int32_t ReadInt32() { return static_cast<int32_t>(ReadUnsigned(4)); }
  float ReadSingle();
  double ReadDouble();
  Real ReadExtended();
  std::string ReadShortString(size_t capacity);
  std::string_view ReadRaw(size_t size);

 private:
  uint64_t ReadUnsigned(size_t size);

  std::string_view bytes_;
  size_t position_ = 0;
  bool ok_ = true;
};

// Collects bytes in memory, for ReplaceFile or the clipboard.
class ByteWriter {
 public:
  static constexpr bool kReading = false;

  bool Ok() const { return true; }
  size_t Position() const { return bytes_.size(); }
  const std::string& Bytes() const { return bytes_; }
  std::string TakeBytes() { return std::move(bytes_); }

  template <StoredAsInteger T>
  void Byte(T value) {
    WriteUnsigned(static_cast<uint64_t>(value), 1);
  }
  template <StoredAsInteger T>
  void Int8(T value) {
    Byte(value);
  }
  template <StoredAsInteger T>
  void Int16(T value) {
    WriteUnsigned(static_cast<uint64_t>(value), 2);
  }
  template <StoredAsInteger T>
  void UInt16(T value) {
    Int16(value);
  }
  template <StoredAsInteger T>
  void Int32(T value) {
    WriteUnsigned(static_cast<uint64_t>(value), 4);
  }
  template <StoredAsInteger T>
  void Int64(T value) {
    WriteUnsigned(static_cast<uint64_t>(value), 8);
  }
  void Single(Real value);
  void Double(Real value);
  void Extended(Real value);

  // Cut to `capacity`; the unused positions are zero.
  void ShortString(std::string_view text, size_t capacity);
  void LongString(std::string_view text);
  // Cut or padded with zeros to `size`.
  void Raw(std::string_view bytes, size_t size);
  void Raw(std::string_view bytes) { bytes_ += bytes; }
  void Reserved(size_t size, uint8_t fill = 0) { bytes_.append(size, static_cast<char>(fill)); }

  // Fills in a length or an offset that was not known when its place was written.
  void PatchInt32(size_t position, int32_t value);

 private:
  void WriteUnsigned(uint64_t value, size_t size);

  std::string bytes_;
};

}  // namespace zor
