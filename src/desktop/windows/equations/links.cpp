/*
 * Follows a clicked link. One without the program's own prefix goes to OpenLink; the words of any
 * other are upper-cased and searched first for a window to bring forward, then for a command to
 * run. Both searches stop at the first entry that matches and can be used, so the tables' order
 * matters.
 */
#include "desktop/windows/equations/links.h"

#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/links.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"

namespace zor {
namespace {

using Tag = ChildWindowTag;

constexpr QStringView kOwnPrefix = u"\\\\ZOR_";

constexpr std::pair<const char*, Tag> kWindowWords[] = {
    {"PARAMETRIC", Tag::Parametric},
    {"LOOKUP", Tag::Lookup},
    {"ARRAY", Tag::Arrays},
    {"INTEGRAL", Tag::Integral},
    {"FORMAT", Tag::FormattedEquations},
    {"SOLUTION", Tag::Solution},
    {"REPORT", Tag::Report},
    {"CALCULATOR", Tag::Calculator},
    {"PLOT", Tag::Plot},
    {"DIAGRAM", Tag::Diagram},
};

struct CommandWord {
  const char* Word;
  Command Id;
  bool NeedsTable = false;
};

// Words are matched by containment, so a longer word must stand before the one it contains:
// SOLVETABLE before SOLVE.
constexpr CommandWord kCommandWords[] = {
    {"SOLVETABLE", Command::SolveTable, true},
    {"SOLVE", Command::Solve},
    {"MINMAXTABLE", Command::MinMaxTable, true},
    {"MINMAX", Command::MinMax},
};

void ShowNamedWindow(const QString& words) {
  for (const auto& [word, tag] : kWindowWords) {
    if (!words.contains(word)) continue;
    if (tag == Tag::Calculator) return Commands().Run(Command::Calculator);
    if (!HasWindow(tag)) continue;
    TGForm& window = *FindChild(tag);
    // PLOT2 gives 2 and selects the tab at index 1. A bare PLOT gives 0, which leaves the current
    // tab alone.
    const int plot = tag == Tag::Plot ? words.section(word, 1).toInt() : 0;
    if (plot >= 1 && plot <= window.TabCaptions().size()) window.SelectTab(plot - 1);
    return window.BringToFront();
  }
}

void RunNamedCommand(const QString& words) {
  for (const CommandWord& entry : kCommandWords) {
    if (words.contains(entry.Word) && (!entry.NeedsTable || HasWindow(Tag::Parametric)))
      return Commands().Run(entry.Id);
  }
}

}  // namespace

void RichEditUrlClick(const QString& link) {
  if (!link.contains(kOwnPrefix, Qt::CaseInsensitive)) return OpenLink(link);
  const QString words = link.mid(kOwnPrefix.size()).toUpper();
  ShowNamedWindow(words);
  RunNamedCommand(words);
}

}  // namespace zor
