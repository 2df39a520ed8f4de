// write_nasa_dat TABLE OUTPUT
//
// The table has a line of column names, then a row for each temperature interval of each gas, in rising
// order: name, molar mass, the interval's two ends in K, a1 to a7, b1 and b2. A name that holds a comma is in
// double quotes, and lines that begin with # are remarks.

#include <fmt/format.h>

#include <charconv>
#include <optional>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "engine/properties/correlations/ideal_gas/nasa_record.h"

namespace zor {
namespace {

constexpr size_t kNumbersInRow = 12;

// As a gas with that one interval.
std::optional<NasaRecord> ParseRow(std::string_view row) {
  const size_t comma = row.find(',', row.starts_with('"') ? row.find('"', 1) : 0);
  if (comma == row.npos) return {};
  std::vector<double> n;
  for (const std::string& field : Split(row.substr(comma + 1), ',')) {
    const std::string_view text = Trim(field);
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, n.emplace_back());
    if (error != std::errc() || stop != end) return {};
  }
  const std::string name = RemoveAll(Trim(row.substr(0, comma)), '"');
  if (n.size() != kNumbersInRow || name.empty() || name.size() > kLongestNasaName) return {};
  const NasaInterval interval{
      n[2], {-2, -1, 0, 1, 2, 3, 4}, {n[3], n[4], n[5], n[6], n[7], n[8], n[9]}, n[10], n[11]};
  return NasaRecord{name, 1, n[0], n[1], {interval}};
}

bool AddRow(std::vector<NasaRecord>& gases, const NasaRecord& row) {
  if (gases.empty() || gases.back().Name != row.Name) {
    gases.push_back(row);
    return std::ssize(gases) <= kMaxNasaRecords;
  }
  NasaRecord& gas = gases.back();
  if (gas.IntervalCount == kMaxNasaIntervals || gas.Intervals[gas.IntervalCount - 1].THigh != row.TLow)
    return false;
  gas.Intervals[gas.IntervalCount++] = row.Intervals[0];
  return true;
}

int Complain(std::string_view where, std::string_view what) {
  fmt::print(stderr, "{}: {}\n", where, what);
  return 1;
}

int WriteNasaFile(const char* table, const char* output) {
  const FileText text = ReadFileText(table);
  if (!text) return Complain(table, "cannot be read");
  std::vector<NasaRecord> gases;
  int number = 0;
  for (const std::string& line : SplitLines(text.Text)) {
    ++number;
    if (Trim(line).empty() || line.starts_with('#') || line.starts_with("name,")) continue;
    const std::string where = fmt::format("{}:{}", table, number);
    const std::optional<NasaRecord> row = ParseRow(line);
    if (!row) return Complain(where, "expected a name of up to 20 characters and 12 numbers");
    if (!AddRow(gases, *row))
      return Complain(where, "up to 1262 gases fit, with up to 3 adjoining intervals");
  }
  ByteWriter writer;
  for (const NasaRecord& gas : gases) Transfer(writer, gas);
  return ReplaceFile(output, writer.Bytes()) == IOError::None ? 0 : Complain(output, "cannot be written");
}

}  // namespace
}  // namespace zor

int main(int count, char** arguments) {
  if (count != 3) return zor::Complain("usage", "write_nasa_dat TABLE OUTPUT");
  return zor::WriteNasaFile(arguments[1], arguments[2]);
}
