/*
 * Puts printing at the disposal of the menu and of macros. PRINT turns its words into a PrintPlan
 * and hands that to the printer or to a PDF file, while PRINTSETUP changes the shared printer and
 * the orientation in g_layout. The set-up dialog changes the same state, and while a macro is
 * being recorded it writes that state back as a PRINTSETUP line. Both macro words are registered
 * by AddPrintWords.
 */
#include "desktop/shell/printing/print_commands.h"

#include <fmt/format.h>

#include <QBoxLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include "desktop/macros/macro_words.h"
#include "desktop/shell/calculation.h"
#include "desktop/shell/printing/print_dialog.h"
#include "desktop/shell/printing/printer_panel.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/documents/window_layout.h"
#include "engine/equations/problem.h"
#include "engine/language/reading_inputs.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

using Tag = ChildWindowTag;

constexpr size_t kLongestRecordedLine = 255;

// Tables print their variables' names and units, which only a compile knows.
void CompileForPrinting() {
  if (TheHost().IsWindowShown(Tag::Residuals) || TheHost().IsWindowShown(Tag::Solution)) return;
  // Read before the compile, because the flag is assigned again below. The values count as solved
  // afterwards only if they did before and the check succeeds.
  const bool solved = g_problem.SolutionValid;
  const ScopedValue keep_values(g_reading_inputs.KeepValuesOnCompile, true);
  g_problem.SolutionValid = CheckBeforeCommand(/*solve_direct=*/false) && solved;
  // A failed compile does not stop the command: its error is dropped, and Print1Click opens the
  // dialog all the same.
  ClearError();
}

bool PrintSetupCommand(std::string_view argument) {
  if (argument.empty()) return FailUnrecognized("PRINTSETUP");
  // Each item takes effect as it is read, so those before a refused one stay in force.
  for (const MacroItem& item : SplitMacroItems(argument)) {
    const std::string name = ToUpper(item.Name);
    const std::string value = item.Value.value_or("");
    // A value that is no number becomes 0, which the range test for COPIES refuses along with
    // 1000.
    const int copies = ParsePlainInteger(value).value_or(0);
    if (name == "PRINTER") {
      if (!ChoosePrinter(ToQString(value))) return Fail(Msg::NotFound, "The printer " + value);
    } else if (name == "ORIENTATION" &&
               (EqualsNoCase(value, "LANDSCAPE") || EqualsNoCase(value, "PORTRAIT"))) {
      g_layout.Landscape = EqualsNoCase(value, "LANDSCAPE");
    } else if (name == "COPIES" && copies >= 1 && copies <= kMaxCopies) {
      ThePrinter().setCopyCount(copies);
    } else {
      return FailUnrecognized(fmt::format("PRINTSETUP {}", argument));
    }
  }
  return true;
}

// "Lookup" means all its tabs, and "Lookup='Steel'" one of them.
bool AddToPlan(const MacroItem& item, PrintPlan& plan) {
  for (const PrintableWindow& window : kPrintableWindows) {
    if (!EqualsNoCase(item.Name, window.MacroName)) continue;
    const QStringList tabs = PrintableTabs(FindChild(window.Tag));
    const size_t before = plan.Items.size();
    // With the tabs Steel and Air, "Lookup" adds tabs 0 and 1, and "Lookup='Air'" adds only tab 1.
    for (int tab = 0; tab < tabs.size(); ++tab) {
      if (!item.Value || EqualsNoCase(ToEngineText(tabs[tab]), *item.Value))
        plan.Items.push_back({window.Tag, tab});
    }
    // An unchanged size means that the window has no printable tab, or none with the caption asked
    // for.
    return plan.Items.size() > before ||
           FailWithText(fmt::format("{} has nothing to print.", item.Value.value_or(item.Name)));
  }
  return FailUnrecognized("PRINT " + item.Name);
}

bool PrintCommand(std::string_view argument) {
  PrintPlan plan;
  Path file;
  for (const MacroItem& item : SplitMacroItems(argument)) {
    // FILE without a value falls through to AddToPlan, which knows no window of that name and
    // refuses it.
    if (EqualsNoCase(item.Name, "FILE") && !item.Value.value_or("").empty()) {
      file = WithDefaultExtension(MacroPath(*item.Value), ".pdf");
    } else if (EqualsNoCase(item.Name, "PAGEBREAKS") && !item.Value) {
      plan.PageBreaks = true;
    } else if (!AddToPlan(item, plan)) {
      return false;
    }
  }
  if (plan.Items.empty()) return FailWithText("PRINT needs the names of the windows to print.");

  const PrintRoutine print = [&](PrintJob& job) { plan.Print(job); };
  // Only a job for the printer is given the number of copies; the PDF file takes just the page
  // layout.
  if (file.empty()) return RunPrintJob(print, ThePrinter().copyCount());
  return PrintToPdfFile(file, ThePrinter().pageLayout(), print);
}

class PrinterSetupDialog : public TDlgForm {
 public:
  PrinterSetupDialog() : TDlgForm("Print Setup") { Body()->addWidget(panel_); }

 protected:
  bool Apply() override {
    panel_->Take();
    return true;
  }

 private:
  PrinterPanel* panel_ = new PrinterPanel;
};

}  // namespace

void Print1Click() {
  // Comes before the dialog, since both its preview and its printing need the names and units.
  CompileForPrinting();
  TPrintDlg().ShowModal();
}

std::string PrintSetupMacroLine(std::string_view printer, bool landscape, int copies) {
  std::string line = fmt::format("PRINTSETUP  PRINTER='{}'  ORIENTATION={}  COPIES={}", printer,
                                 landscape ? "LANDSCAPE" : "PORTRAIT", copies);
  // The cut takes the end of the line, so a long printer name costs COPIES first. With PORTRAIT
  // and one copy the rest takes 54 characters, which leaves 201 for the name.
  if (line.size() > kLongestRecordedLine) line.resize(kLongestRecordedLine);
  return line;
}

void PrintSetup1Click() {
  PrinterSetupDialog().ShowModal();
  if (!g_mode.MacroRecording) return;
  // PRINTSETUP refuses a COPIES below 1, so the recorded line could not be played back with one.
  if (ThePrinter().copyCount() < 1) ThePrinter().setCopyCount(1);
  MacroMemoAdd(
      PrintSetupMacroLine(ToEngineText(CurrentPrinterName()), g_layout.Landscape, ThePrinter().copyCount()));
}

void AddPrintWords() {
  AddMacroWord({"Print", PrintCommand});
  AddMacroWord({"PrintSetup", PrintSetupCommand});
}

}  // namespace zor
