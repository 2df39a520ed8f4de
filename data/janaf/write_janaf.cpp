// write_janaf TABLE OUTPUT: turns the table of species into the file that the JANAF procedure reads.

#include <fmt/format.h>

#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "engine/solver/outside/janaf_record.h"

namespace zor {
namespace {

// A name may hold commas, and is then in double quotes.
JanafRecord ParseRow(const std::string& row) {
  const bool quoted = row.starts_with('"');
  const size_t name_end = quoted ? row.find('"', 1) + 1 : row.find(',');
  const std::vector<std::string> fields = Split(row.substr(name_end + 1), ',');
  auto next = [&fields, field = 0]() mutable { return std::stod(fields.at(field++)); };

  JanafRecord record{.Name = RemoveAll(row.substr(0, name_end), '"'), .Tmin = next(), .Tmax = next()};
  for (double& coefficient : record.High) coefficient = next();
  for (double& coefficient : record.Low) coefficient = next();
  return record;
}

bool WriteJanafFile(const Path& table_path, const Path& output) {
  const std::vector<std::string> rows = SplitLines(ReadFileText(table_path).Text);
  ByteWriter file;
  for (size_t row = 1; row < rows.size(); ++row) Transfer(file, ParseRow(rows[row]));
  file.Int32(0);
  return !rows.empty() && ReplaceFile(output, file.Bytes()) == IOError::None;
}

}  // namespace
}  // namespace zor

int main(int argc, char** argv) {
  if (argc == 3 && zor::WriteJanafFile(argv[1], argv[2])) return 0;
  fmt::print(stderr, "write_janaf: the table could not be read or the file not written\n");
  return 1;
}
