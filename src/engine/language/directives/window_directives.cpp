/*
 * Carries out the two directives that name a window to show or to hide. Both put the text after
 * the keyword in upper case and go down one table of names until a row fits; the order of the rows
 * therefore settles a text that fits several. Showing only notes the choice in
 * g_directives.Windows, while hiding also asks the host to act at once and skips windows that
 * cannot be hidden.
 */
#include "engine/language/directives/window_directives.h"

#include "engine/core/host.h"
#include "engine/language/directives/directive_state.h"
#include "engine/platform/text.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

struct WindowName {
  std::string_view Keyword;
  ChildWindowTag Tag;
  bool HasTabs = false;
};

// The first that a text contains decides, so "FORMATTED EQUATIONS" names the Equations window.
constexpr WindowName kWindowNames[] = {
    {"SOLUTION", ChildWindowTag::Solution, true},
    {"PARAMETRIC", ChildWindowTag::Parametric, true},
    {"ARRAYS", ChildWindowTag::Arrays},
    {"INTEGRAL", ChildWindowTag::Integral},
    {"DIAGRAM", ChildWindowTag::Diagram, true},
    {"PLOT", ChildWindowTag::Plot, true},
    {"LOOKUP", ChildWindowTag::Lookup, true},
    {"EQUATION", ChildWindowTag::Equations},
    {"FORMAT", ChildWindowTag::FormattedEquations},
    {"RESIDUALS", ChildWindowTag::Residuals},
    {"REPORT", ChildWindowTag::Report},
    {"CALCULATOR", ChildWindowTag::Calculator},
    {"NONE", ChildWindowTag::None},
};

// The Solution keyword counts only at the start of the text, the others anywhere in it. "PLOT
// SOLUTION" thus fails the first row and goes on to match Plot.
bool Names(std::string_view text, const WindowName& window) {
  if (window.Tag == ChildWindowTag::Solution) return text.starts_with(window.Keyword);
  return Contains(text, window.Keyword);
}

// A window that may not exist is passed over, for a later name in the text to be tried.
bool CanBeHidden(ChildWindowTag tag) {
  switch (tag) {
    case ChildWindowTag::Calculator:
    case ChildWindowTag::None:
      return false;
    case ChildWindowTag::Plot:
    case ChildWindowTag::FormattedEquations:
    case ChildWindowTag::Residuals:
    case ChildWindowTag::Report:
      return TheHost().WindowExists(tag);
    default:
      break;
  }
  // Tags without a table kind pass, and so does the Parametric window even when it has no table.
  // Any other table window needs a current table of its kind.
  const std::optional<TableKind> kind = TagToTableKind(tag);
  return !kind || kind == TableKind::Parametric || CurrentTable(*kind);
}

}  // namespace

void ShowWindowDirective(const Directive& directive) {
  WindowChoices& choices = g_directives.Windows;
  // A tab name from an earlier directive must not stay with a window chosen now, above all one
  // without tabs.
  choices.ShowWindowTabName.clear();
  const std::string text = ToUpper(directive.AfterKeyword());
  for (const WindowName& window : kWindowNames) {
    if (!Names(text, window)) continue;
    choices.ShowWindowChoice = window.Tag;
    choices.ShowNoWindow = window.Tag == ChildWindowTag::None;
    // "SOLUTION MAIN" leaves "MAIN" as the tab name, in upper case like the rest of the text.
    if (window.HasTabs)
      choices.ShowWindowTabName = Trim(std::string_view(text).substr(window.Keyword.size()));
    return;
  }
}

void HideWindowDirective(const Directive& directive) {
  const std::string text = ToUpper(directive.AfterKeyword());
  for (const WindowName& window : kWindowNames) {
    if (!Names(text, window) || !CanBeHidden(window.Tag)) continue;
    g_directives.Windows.HideWindowFlags.insert(window.Tag);
    TheHost().HideWindow(window.Tag);
    return;
  }
}

}  // namespace zor
