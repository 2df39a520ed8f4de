#include "desktop/shell/report_commands.h"

#include <optional>

#include "desktop/macros/macro_words.h"
#include "desktop/reports/formatted_form.h"
#include "desktop/reports/latex_dialog.h"
#include "desktop/shell/calculation.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/equations/equation_form.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/documents/document.h"
#include "engine/equations/problem.h"
#include "engine/language/reading_inputs.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// Looking at the equations never loses the values of the last solve.
bool CompileKeepingValues() {
  const bool solved = g_problem.SolutionValid;
  const ScopedValue keep_values(g_reading_inputs.KeepValuesOnCompile, true);
  const bool compiled = CheckBeforeCommand(/*solve_direct=*/false);
  g_problem.SolutionValid = compiled && solved;
  return compiled;
}

// The report is made from the program's state. While it is made, a copy of the work beside the document
// keeps it safe, as the autosave copy does; the report takes its copy away again, unless it was the autosave
// copy already. A folder that cannot be written, such as that of the examples of a shared install, gets no
// copy, and the report goes on without one.
class SafetyCopy {
 public:
  SafetyCopy() {
    if (g_document.Path.empty()) return;
    const Path copy = BackupPath(g_document.Path);
    if (!IsFolderWritable(copy.parent_path())) return;
    std::error_code ignored;
    const bool autosaved = exists(copy, ignored);
    if (SaveDocument(copy, {.AutoSave = true}) && !autosaved) made_ = copy;
    ClearError();
  }
  ~SafetyCopy() {
    std::error_code ignored;
    if (!made_.empty()) remove(made_, ignored);
  }
  SafetyCopy(const SafetyCopy&) = delete;
  SafetyCopy& operator=(const SafetyCopy&) = delete;

 private:
  Path made_;
};

bool PrepareReport(std::optional<SafetyCopy>& copy) {
  const bool compiled = CompileKeepingValues();
  if (compiled) copy.emplace();
  RestartEquationsUndo();
  return compiled;
}

// "LaTeXReport Equations Parametric='Table 1' FILE='model.tex' PDF": the window words of PRINT.
bool LatexReportCommand(std::string_view argument) {
  LatexRequest request{.Command = LatexCommandSetting()};
  for (const MacroItem& item : SplitMacroItems(argument)) {
    if (EqualsNoCase(item.Name, "FILE") && !item.Value.value_or("").empty()) {
      request.Tex = WithDefaultExtension(MacroPath(*item.Value), ".tex");
      continue;
    }
    if (EqualsNoCase(item.Name, "PDF") && !item.Value) {
      request.MakePdf = true;
      continue;
    }
    const auto window = std::ranges::find_if(
        kLatexWindows, [&](const LatexWindow& entry) { return EqualsNoCase(entry.MacroName, item.Name); });
    if (window == kLatexWindows.end()) return FailUnrecognized("LaTeXReport " + item.Name);
    const QStringList tabs = ReportableTabs(window->Tag);
    const size_t before = request.Parts.size();
    for (int tab = 0; tab < tabs.size(); ++tab) {
      if (!item.Value || EqualsNoCase(ToEngineText(tabs[tab]), *item.Value)) {
        request.Parts.push_back({window->Tag, tab});
      }
    }
    if (request.Parts.size() == before) {
      return FailWithText(fmt::format("{} has nothing to report.", item.Value.value_or(item.Name)));
    }
  }
  if (request.Parts.empty()) return FailWithText("LaTeXReport needs the names of the parts to report.");
  if (request.Tex.empty()) {
    if (g_document.Path.empty())
      return FailWithText("LaTeXReport needs FILE= for a document without a name.");
    request.Tex = Path(g_document.Path).replace_extension(".tex");
  }
  std::optional<SafetyCopy> copy;
  return PrepareReport(copy) && CreateLatexReport(request);
}

}  // namespace

void FormattedEquations1Click() {
  const bool compiled = CompileKeepingValues();
  RestartEquationsUndo();
  if (!compiled) return;
  if (auto* window = FindChild<TFormattedForm>()) {
    window->MarkForRebuild();
    window->BringToFront();
  }
  MacroMemoAdd("ShowWindow Formatted");
}

void CreateLaTEXreport1Click() {
  std::optional<SafetyCopy> copy;
  if (PrepareReport(copy)) TMakeLatexDlg().ShowModal();
}

void AddReportWords() { AddMacroWord({"LaTeXReport", LatexReportCommand}); }

}  // namespace zor
