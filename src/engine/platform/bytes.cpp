/*
 * Converts numbers and texts to packed little-endian bytes and back. The reader's methods come
 * down to ReadRaw, which alone advances through a read and refuses one that does not fit. Numbers
 * are assembled by shifting, so the processor's byte order does not matter. The ten-byte extended
 * format is computed from mantissa and exponent in both directions.
 */
#include "engine/platform/bytes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace zor {
namespace {

// The stored extended format: a 64-bit mantissa with its leading bit written out, then sign and exponent.
constexpr int kMantissaBits = 64;
// 1.0 is stored with exponent 16383 and only the leading mantissa bit set.
constexpr int kExponentBias = 16383;
constexpr unsigned kExponentMask = 0x7FFF;
constexpr unsigned kSignBit = 0x8000;
constexpr uint64_t kLeadingBit = uint64_t{1} << 63U;
constexpr uint64_t kQuietBit = uint64_t{1} << 62U;

constexpr size_t kLongestShortString = 255;

}  // namespace

void ByteReader::Seek(size_t position) {
  // The end itself is a valid position. A refused seek leaves the position alone.
  if (position > bytes_.size()) ok_ = false;
  if (ok_) position_ = position;
}

bool ByteReader::CanHold(int64_t count, size_t item_size) {
  // Divides instead of multiplying, so a huge count cannot overflow. With 10 bytes left and items
  // of 4, 10 / 4 = 2, and a count of 3 is rejected.
  if (count < 0 || static_cast<uint64_t>(count) > Remaining() / std::max<size_t>(item_size, 1)) ok_ = false;
  return ok_;
}

std::string_view ByteReader::ReadRaw(size_t size) {
  if (size > Remaining()) ok_ = false;
  if (!ok_) return {};
  position_ += size;
  return bytes_.substr(position_ - size, size);
}

uint64_t ByteReader::ReadUnsigned(size_t size) {
  const std::string_view bytes = ReadRaw(size);
  uint64_t value = 0;
  // Starts at the last byte, the highest: 34 12 gives 0x12, then 0x1234. The cast keeps bytes from
  // 0x80 up from being sign-extended. A failed read has no bytes and gives 0.
  for (size_t i = bytes.size(); i-- > 0;) value = value << 8U | static_cast<unsigned char>(bytes[i]);
  return value;
}

float ByteReader::ReadSingle() { return std::bit_cast<float>(ReadInt32()); }

double ByteReader::ReadDouble() { return std::bit_cast<double>(ReadUnsigned(8)); }

// Computed rather than copied: a damaged file may hold bit patterns that the processor refuses.
Real ByteReader::ReadExtended() {
  const uint64_t mantissa = ReadUnsigned(8);
  const auto head = static_cast<unsigned>(ReadUnsigned(2));
  if (!ok_) return 0;

  const unsigned exponent = head & kExponentMask;
  Real magnitude = 0;
  if (exponent == kExponentMask) {
    using Limits = std::numeric_limits<Real>;
    magnitude = (mantissa & ~kLeadingBit) == 0 ? Limits::infinity() : Limits::quiet_NaN();
  } else {
    // Exponent 0 marks zero and the denormal numbers, which share the scale of exponent 1.
    const int scale = static_cast<int>(std::max(exponent, 1U)) - kExponentBias - (kMantissaBits - 1);
    magnitude = std::ldexp(static_cast<Real>(mantissa), scale);
  }
  return (head & kSignBit) != 0 ? -magnitude : magnitude;
}

std::string ByteReader::ReadShortString(size_t capacity) {
  const size_t length = ReadByte();
  // The whole field is consumed whatever the length says: capacity 30 and length 5 advance 31
  // bytes in all. A length above the capacity is cut to it.
  return std::string(ReadRaw(capacity).substr(0, length));
}

void ByteReader::LongString(std::string& text) {
  const int32_t length = ReadInt32();
  // CanHold also rejects a negative length, which the cast would turn into a huge one.
  text = CanHold(length, 1) ? ReadRaw(static_cast<size_t>(length)) : std::string_view();
}

void ByteWriter::WriteUnsigned(uint64_t value, size_t size) {
  // One append for the whole number: metafiles write millions of them.
  char little_endian[sizeof(value)];
  // The size must not exceed the eight bytes of the buffer.
  for (size_t i = 0; i < size; ++i, value >>= 8U) little_endian[i] = static_cast<char>(value);
  bytes_.append(little_endian, size);
}

void ByteWriter::Single(Real value) { Int32(std::bit_cast<uint32_t>(static_cast<float>(value))); }

void ByteWriter::Double(Real value) { Int64(std::bit_cast<uint64_t>(static_cast<double>(value))); }

void ByteWriter::Extended(Real value) {
  uint64_t mantissa = 0;
  unsigned exponent = 0;
  if (!std::isfinite(value)) {
    mantissa = std::isnan(value) ? kLeadingBit | kQuietBit : kLeadingBit;
    exponent = kExponentMask;
  } else if (value != 0) {
    // Below this power the mantissa loses its leading bit instead, and exponent 0 is stored:
    // 2^-16383 gives mantissa 2^62, which ReadExtended scales by 2^-16445 to the same value.
    const int power = std::max(std::ilogb(value), 1 - kExponentBias);
    mantissa = static_cast<uint64_t>(std::ldexp(std::abs(value), kMantissaBits - 1 - power));
    exponent = (mantissa & kLeadingBit) != 0 ? static_cast<unsigned>(power + kExponentBias) : 0;
  }
  Int64(mantissa);
  // Takes the sign from the bit, not by comparison, so that negative zero keeps it.
  Int16(std::signbit(value) ? exponent | kSignBit : exponent);
}

void ByteWriter::ShortString(std::string_view text, size_t capacity) {
  // The length must fit its one byte even where the capacity is larger.
  text = text.substr(0, std::min(capacity, kLongestShortString));
  Byte(text.size());
  Raw(text, capacity);
}

void ByteWriter::LongString(std::string_view text) {
  Int32(text.size());
  Raw(text);
}

void ByteWriter::Raw(std::string_view bytes, size_t size) {
  bytes = bytes.substr(0, size);
  bytes_ += bytes;
  // The cut above keeps this difference from going below zero.
  Reserved(size - bytes.size());
}

void ByteWriter::PatchInt32(size_t position, int32_t value) {
  ByteWriter patch;
  patch.Int32(value);
  // Replaces four bytes by four, so later offsets hold, provided the place was written beforehand.
  bytes_.replace(position, patch.Position(), patch.Bytes());
}

}  // namespace zor
