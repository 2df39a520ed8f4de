#pragma once

#include <array>
#include <string>

#include "engine/platform/bytes.h"

namespace zor {

// One species of JANAF.DLP. The file's last four bytes give the offset of the first record.
struct JanafRecord {
  std::string Name;  // in upper case
  double Tmin = 0;   // K
  double Tmax = 0;
  std::array<double, 7> High = {};  // from 1000 K
  std::array<double, 7> Low = {};
};

inline constexpr size_t kJanafRecordSize = 149;

template <class Stream>
void Transfer(Stream& stream, Stored<Stream, JanafRecord>& record) {
  stream.ShortString(record.Name, 20);
  stream.Double(record.Tmin);
  stream.Double(record.Tmax);
  for (auto& coefficient : record.High) stream.Double(coefficient);
  for (auto& coefficient : record.Low) stream.Double(coefficient);
}

}  // namespace zor
