// Every reader of tables in files. A table that is accepted must be whole, and must survive the binary form.

#include <cstdint>
#include <cstdlib>

#include "engine/core/errors.h"
#include "engine/core/string_table.h"
#include "engine/documents/startup.h"
#include "engine/tables/files/binary_lookup.h"
#include "engine/tables/files/delimited_text.h"
#include "engine/tables/files/format_file.h"
#include "engine/tables/files/strict_readers.h"

namespace zor {
namespace {

// Agrees to turn every doubtful column into strings, so that the reading goes on.
class AgreeableHost : public Host {
  Answer ShowMessage(const MessageRequest&) override { return Answer::Yes; }
};

void Verify(const std::optional<TableRec>& table) {
  if (table.has_value() == Failed()) std::abort();
  ClearError();
  if (!table) return;
  for (const TableColumnRec& column : table->Columns) {
    if (std::ssize(column.Cells) != table->SumRow()) std::abort();
  }
  const std::optional<TableRec> again = ReadBinaryLookup(BinaryLookupImage(*table));
  if (!Failed() && (again->Rows != table->Rows || again->ColumnCount() != table->ColumnCount())) std::abort();
  if (FailedWith(Msg::LookupReadError)) std::abort();
  ClearError();
}

void ReadEveryWay(std::string_view input) {
  for (const char* name : {"a.lkt", "a.txt", "a.csv"}) Verify(ParseLookupFile(name, input));
  Verify(ReadDelimitedText("a.txt", input, {.AllowStrings = true}));

  // A format file, a zero byte, and the data that it describes.
  const size_t split = input.find('\0');
  const std::optional<FormatSpecification> format = ReadFormatSpecification(input.substr(0, split), "a.fmt");
  ClearError();
  if (!format) return;
  const std::string_view data = input.substr(split + 1);
  Verify(format->Fields.empty() ? ReadDelimitedText("a.dat", data, format->Layout)
                                : ReadFixedColumns(data, *format));
}

}  // namespace
}  // namespace zor

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static zor::AgreeableHost host;
  zor::InitGlobals(zor::ExecutablePath().parent_path());
  zor::SetHost(&host);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zor::ResetStringTable();
  zor::ReadEveryWay({reinterpret_cast<const char*>(data), size});
  return 0;
}
