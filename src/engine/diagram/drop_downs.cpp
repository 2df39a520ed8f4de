/*
 * Keeps the entries of a drop-down list in step with its list file and carries out the directives
 * an entry holds behind "//". Refreshing compares the stored file date with the present one and
 * reads only on a difference. Directives switch items of one window between input and output,
 * finding them through the variables of the main module.
 */
#include "engine/diagram/drop_downs.h"

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/number_format.h"
#include "engine/core/separators.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kDirectivesMark = "//";
constexpr std::string_view kAskMark = "=?";

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (c != ' ' && c != '\t') kept += c;
  }
  return kept;
}

}  // namespace

std::vector<std::string> ListFileEntries(std::string_view text) {
  std::vector<std::string> entries;
  for (std::string& line : SplitLines(text)) {
    if (line.empty()) continue;
    // The length test keeps a line of one lone quote as it is. A line of two quotes becomes an
    // empty entry, because empty lines were skipped before the quotes came off.
    if (line.size() > 1 && line.front() == '\'' && line.back() == '\'')
      line = line.substr(1, line.size() - 2);
    entries.push_back(std::move(line));
  }
  return entries;
}

void RefreshListFile(DiagramTextRec& item) {
  if (!item.DropDown || item.DropDown->ListFile.empty()) return;
  DropDownRec& list = *item.DropDown;
  const std::optional<Path> file = LocateFile(list.ListFile);
  // With the name cleared, later calls return at the first test.
  if (!file) return list.ListFile.clear();
  const double date = GetFileDateTime(*file);
  // Any difference counts, so a file replaced by an older one is read too.
  if (date == list.ListFileDate) return;
  const FileText read = ReadFileText(*file);
  if (!read) return void(FailWithText(IOErrorText(read.Error) + " " + list.ListFile));
  list.Entries = ListFileEntries(read.Text);
  // Stored only after a successful reading, so a file that could not be read is tried again at the
  // next call.
  list.ListFileDate = date;
  if (list.DropIndex >= std::ssize(list.Entries)) list.DropIndex = 0;
}

bool ApplyEntryDirectives(DiagramRec& diagram, int window_no, std::string_view entry, bool on) {
  const size_t mark = entry.find(kDirectivesMark);
  if (mark == entry.npos) return false;
  const char separator = g_separators.StatementSeparator;
  // With ';' as the separator, "Pipe//T1 = ?; X=?" yields the names T1 and X. Blanks are dropped
  // first, so that "= ?" matches the mark too; parts without the mark are passed over.
  for (std::string_view part : Split(entry.substr(mark + kDirectivesMark.size()), separator)) {
    const std::string directive = WithoutBlanks(part);
    const size_t ask = directive.find(kAskMark);
    if (ask == directive.npos) continue;
    const std::string name = ToUpper(directive.substr(0, ask));
    const ModuleRec& main = MainModule();
    for (DiagramTextRec& item : diagram.TextList) {
      if (item.WindowNo != window_no || !main.Variables.Has(item.VarNo)) continue;
      const VariableRec& variable = main.Variables[item.VarNo];
      if (variable.UpperName != name) continue;
      if (on && item.Kind == TextItemKind::Output) {
        // A variable that no calculation has given a value yet offers its guess.
        const Real value = HasMainValue(item.VarNo) ? variable.Value : variable.Guess;
        item.Kind = TextItemKind::Input;
        item.Text = FormatNumberUngrouped(variable.Format, value);
        item.Value = value;
      } else if (!on && item.Kind == TextItemKind::Input) {
        item.Kind = TextItemKind::Output;
      }
      // The text or its role may have changed, so the old size no longer holds and the item is
      // marked as unmeasured.
      item.Bounds.Right = item.Bounds.Bottom = kUnmeasuredDiagramText;
      break;
    }
  }
  return true;
}

}  // namespace zor
