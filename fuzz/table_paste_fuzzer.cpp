// Any text as the clipboard of a paste, and as a plot template.

#include <cstdint>
#include <cstdlib>

#include "engine/core/string_table.h"
#include "engine/documents/startup.h"
#include "engine/platform/files.h"
#include "engine/plot/plot_template.h"
#include "engine/tables/exchange.h"

namespace zor {
namespace {

// Hands the input over as clipboard text and agrees to every question the paste may ask.
class PastingHost : public Host {
 public:
  std::string Clipboard;

  Answer ShowMessage(const MessageRequest&) override { return Answer::Yes; }
  std::optional<std::string> ClipboardText() override { return Clipboard; }
};

PastingHost g_host;

// Pastes at the last cell of a 2 by 2 table, so text of more than one cell reaches past the edge.
// Afterwards every column must have as many cells as the table has rows, and a single Undo must
// restore the whole table.
void PasteAndUndo(PasteMode mode) {
  // The table of the previous call goes first, so each paste starts from the same state.
  DisposeTables(TableKind::Lookup);
  TableRec& table = AddTable(MakeTable(TableKind::Lookup, "Data", 2, 2));
  const TableRec before = table;
  Paste(table, 2, 2, mode);
  for (const TableColumnRec& column : table.Columns) {
    if (std::ssize(column.Cells) != table.SumRow()) std::abort();
  }
  Undo(TableKind::Lookup);
  if (!(table == before)) std::abort();
}

// A refused template must leave the plot untouched, with no part of it applied.
void ApplyAsTemplate(std::string_view text) {
  const MPRRec before{.Curves = std::vector<PlotRec>(2), .Texts = std::vector<PlotTextRec>(3)};
  MPRRec plot = before;
  if (!ApplyPlotTemplate(plot, text) && !(plot == before)) std::abort();
}

}  // namespace
}  // namespace zor

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zor::InitGlobals(zor::ExecutablePath().parent_path());
  zor::SetHost(&zor::g_host);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Initialization runs only once, so strings stored for one input are dropped here before the
  // next.
  zor::ResetStringTable();
  zor::g_host.Clipboard.assign(reinterpret_cast<const char*>(data), size);
  zor::PasteAndUndo(zor::PasteMode::Data);
  zor::PasteAndUndo(zor::PasteMode::NamesUnitsAndData);
  zor::ApplyAsTemplate(zor::g_host.Clipboard);
  return 0;
}
