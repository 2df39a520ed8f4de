/*
 * Checks ByteWriter and ByteReader against one record whose layout is described once, in Transfer.
 * The same template writes the sample and reads it back, so the order of its calls is the format.
 * The other tests cover the extreme values of Real, input that ends early, and lengths that claim
 * more than the input holds.
 */
#include "engine/platform/bytes.h"

#include <cmath>
#include <limits>

#include "engine/core/sentinels.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using namespace std::string_literals;

struct Sample {
  // The value 200 needs the full unsigned range of the one byte it is stored in.
  enum class Kind { Plain, Special = 200 } Sort = Kind::Plain;
  bool Flag = false;
  int Small = 0;
  int Large = 0;
  Real Value = 0;
  std::string Name;

  bool operator==(const Sample&) const = default;
};

template <class Stream>
void Transfer(Stream& stream, Stored<Stream, Sample>& sample) {
  stream.Byte(sample.Sort);
  stream.Byte(sample.Flag);
  stream.Int16(sample.Small);
  stream.Int32(sample.Large);
  stream.Reserved(1);
  stream.Extended(sample.Value);
  // The field has room for 3 characters whatever the name's length, so a shorter name is padded.
  stream.ShortString(sample.Name, 3);
}

const Sample kSample{Sample::Kind::Special, true, -2, 0x01020304, -1.5L, "xy"};
// The s suffix keeps the zero bytes; a plain literal would end at the first of them.
const std::string kSampleBytes = "\xC8\x01\xFE\xFF\x04\x03\x02\x01\0\0\0\0\0\0\0\0\xC0\xFF\xBF\x02xy\0"s;

TEST(Bytes, OneLayoutServesBothDirections) {
  ByteWriter writer;
  Transfer(writer, kSample);
  EXPECT_EQ(writer.Bytes(), kSampleBytes);

  ByteReader reader(kSampleBytes);
  Sample sample;
  Transfer(reader, sample);
  EXPECT_EQ(sample, kSample);
  EXPECT_TRUE(reader.Ok() && reader.AtEnd());
}

TEST(Bytes, ExtendedKeepsEveryBit) {
  using Limits = std::numeric_limits<Real>;
  for (const Real value : {0.0L, -0.0L, 1 / 3.0L, kNotSet, -kInfinity, kNotDefined, Limits::max(),
                           Limits::min(), Limits::denorm_min(), -Limits::infinity()}) {
    ByteWriter writer;
    writer.Extended(value);
    const Real back = ByteReader(writer.Bytes()).ReadExtended();
    EXPECT_EQ(back, value);
    // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(back), std::signbit(value));
  }
  EXPECT_TRUE(std::isnan(ByteReader(std::string(kExtendedSize, '\xFF')).ReadExtended()));
}

TEST(Bytes, ACutRecordFailsWhereverItIsCut) {
  for (size_t size = 0; size < kSampleBytes.size(); ++size) {
    ByteReader reader(std::string_view(kSampleBytes).substr(0, size));
    // Starting from a filled record shows that a failed read clears the name rather than leaving
    // "xy".
    Sample sample = kSample;
    Transfer(reader, sample);
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(sample.Name, "");
  }
}

TEST(Bytes, LengthsAndCountsAreNotTrusted) {
  EXPECT_EQ(ByteReader("\xFFxyzrest").ReadShortString(3), "xyz");
  EXPECT_TRUE(ByteReader("12345678").CanHold(2, 4));
  // Three items of 4 bytes need 12 of the 8 available. The last count times 4 is 2^64, which would
  // wrap to 0 in 64 bits and seem to fit.
  for (const int64_t count : {int64_t{3}, int64_t{-1}, int64_t{1} << 62}) {
    EXPECT_FALSE(ByteReader("12345678").CanHold(count, 4));
  }
  ByteReader reader("\xFF\xFF\xFF\x7Fxyz");
  std::string text;
  reader.LongString(text);
  EXPECT_FALSE(reader.Ok());
}

}  // namespace
}  // namespace zor
