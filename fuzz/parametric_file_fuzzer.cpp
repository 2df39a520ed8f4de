// A .par file retrieved into a problem. A table that is accepted must be fit to show and to store again.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "engine/documents/startup.h"
#include "engine/tables/cells.h"
#include "engine/tables/column_format.h"
#include "engine/tables/parametric_file.h"

namespace zor {
namespace {

// Says Yes to every question, so that retrieving goes on without a user.
class AgreeableHost : public Host {
  Answer ShowMessage(const MessageRequest&) override { return Answer::Yes; }
};

// Retrieves the file, reads every header and cell as text, then stores the table and retrieves it
// again. A refused file must leave no current parametric table.
void Retrieve(const Path& file) {
  const bool accepted = RetrieveTable(file).has_value();
  const TableRec* table = CurrentTable(TableKind::Parametric);
  if (accepted != (table != nullptr)) std::abort();
  if (!accepted) return;
  for (int column = 1; column <= table->ColumnCount(); ++column) {
    ShownHeader(*table, column);
    for (int row = 1; row <= table->SumRow(); ++row) CellText(*table, row, column);
  }
  if (!StoreTable(file, *table, {}) || !RetrieveTable(file)) std::abort();
  const TableRec& again = *CurrentTable(TableKind::Parametric);
  if (again.Rows != table->Rows || again.ColumnCount() != table->ColumnCount()) std::abort();
}

}  // namespace
}  // namespace zor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zor;
  static AgreeableHost host;
  // The process number in the name keeps fuzzers running side by side from overwriting each
  // other's file.
  static const Path file =
      std::filesystem::temp_directory_path() / ("zor_fuzz_" + std::to_string(getpid()) + ".par");
  // Done for every input, because Retrieve counts on no parametric table being current before it
  // starts.
  InitGlobals(ExecutablePath().parent_path());
  SetHost(&host);
  if (ReplaceFile(file, {reinterpret_cast<const char*>(data), size}) == IOError::None) Retrieve(file);
  std::filesystem::remove(file);
  return 0;
}
