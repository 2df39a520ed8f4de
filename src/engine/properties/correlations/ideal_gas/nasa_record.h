#pragma once

// One gas of NASA.DAT, which is a row of such records and nothing else. The polynomials are those of McBride,
// Zehe and Gordon, NASA/TP-2002-211556.

#include <array>
#include <string>

#include "engine/platform/bytes.h"

namespace zor {

inline constexpr size_t kNasaRecordSize = 497;
inline constexpr size_t kLongestNasaName = 20;
inline constexpr int kMaxNasaIntervals = 3;
// Records after this one are never found.
inline constexpr int kMaxNasaRecords = 1262;

struct NasaInterval {
  double THigh = 0;  // K
  // cp/R is the sum of a T^exponent.
  std::array<double, 7> Exponents = {};
  std::array<double, 7> a = {};
  double b1 = 0;  // the constant of H/R
  double b2 = 0;  // the constant of S/R
};

struct NasaRecord {
  std::string Name;
  int IntervalCount = 0;
  double MolarMass = 0;
  double TLow = 0;  // K
  std::array<NasaInterval, kMaxNasaIntervals> Intervals;
};

template <class Stream>
void Transfer(Stream& stream, Stored<Stream, NasaRecord>& record) {
  stream.ShortString(record.Name, kLongestNasaName);
  stream.Int32(record.IntervalCount);
  stream.Double(record.MolarMass);
  stream.Reserved(8);
  stream.Double(record.TLow);
  stream.Reserved(16);
  for (auto& interval : record.Intervals) stream.Double(interval.THigh);
  for (auto& interval : record.Intervals) {
    for (auto& exponent : interval.Exponents) stream.Double(exponent);
    stream.Reserved(8);
  }
  for (auto& interval : record.Intervals) {
    for (auto& coefficient : interval.a) stream.Double(coefficient);
  }
  for (auto& interval : record.Intervals) {
    stream.Double(interval.b1);
    stream.Double(interval.b2);
  }
}

}  // namespace zor
