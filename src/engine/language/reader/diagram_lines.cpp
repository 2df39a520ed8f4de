/*
 * Turns the state of the diagram's controls into statements for the main program.
 * BuildDiagramLines gathers them through Collect in a fixed order: buttons, check boxes, radio
 * groups, then input items. A numeric input becomes a statement and is also noted in Values, which
 * RestoreDiagramValues later writes back to the variables; a string input sets its variable
 * directly and adds no statement. Building therefore changes the main module's variables and the
 * diagram's items as well as returning a result.
 */
#include "engine/language/reader/diagram_lines.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/diagram/diagram.h"
#include "engine/diagram/text_item.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/reader/statement_scanner.h"
#include "engine/language/reading_inputs.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// A variable at 1 hides its control and one at 0 shows it; exactly 0.9 still shows it.
constexpr Real kHiddenAbove = 0.9L;

using Lines = std::deque<DiagramLine>;

bool IsHiddenBy(int hide_var) {
  return HasMainValue(hide_var) && MainModule().Variables[hide_var].Value > kHiddenAbove;
}

// What hides a control comes first, so that the control's own statement can be left out.
void AddDiagramLine(Lines& lines, std::string text, int hide_var = 0) {
  // The place is chosen before the text is moved out. Each such line goes to the very front, so
  // two of them, A and then B, end up as B, A, ahead of the rest.
  const auto place = ContainsNoCase(text, ".HIDE") ? lines.begin() : lines.end();
  lines.insert(place, {{.Text = std::move(text), .Origin = StatementOrigin::Diagram}, hide_var});
}

std::vector<std::string> StatementsOf(std::string text) {
  std::vector<std::string> statements;
  for (StatementScanner scanner(std::move(text)); !scanner.AtEnd();) {
    if (Statement next = scanner.NextStatement(); !next.Text.empty())
      statements.push_back(std::move(next.Text));
  }
  return statements;
}

void AddChoice(Lines& lines, const std::string& statements) {
  for (std::string& text : StatementsOf(statements)) AddDiagramLine(lines, std::move(text));
}

// During a diagram update only the controls marked ExecuteOnChange add their statements; in any
// other reading all of them do.
bool TakesPart(const ChoiceControl& control) {
  return control.ExecuteOnChange || !g_reading_inputs.DiagramUpdate;
}

// The file name goes between quotes into a statement, so a quote or a line break in it would end the string
// and let the rest compile as statements or directives.
bool IsSafeTarget(std::string_view target) { return target.find_first_of("'\r\n") == target.npos; }

// Buttons that open a file give its name to a string variable.
bool AddButton(Lines& lines, const PlotButtonRec& button) {
  std::string name;
  if (button.Action == ButtonAction::LoadInputs) {
    if (const VariableRec* variable = MainModule().Variables.Find(button.ActionOption)) name = variable->Name;
  } else if (button.Action == ButtonAction::Link &&
             button.ActionOption == static_cast<int>(LinkKind::LookupFile)) {
    // One character is kept back for the "$", so the name stays within kMaxNameLength. A caption "
    // Steel data " gives Steel_data$.
    name = ReplaceAll(Trim(button.Caption), " ", "_").substr(0, kMaxNameLength - 1) + "$";
  }
  // Buttons with other actions, or whose variable is not found, add nothing, and that is no
  // failure.
  if (name.empty()) return true;
  std::string line = fmt::format("{}='{}'", name, button.Target);
  if (!IsSafeTarget(button.Target))
    return FailWithText(fmt::format("{}: {}", MessageText(Msg::DiagramInputError), line));
  AddDiagramLine(lines, std::move(line));
  return true;
}

// In "Steel // k=45; rho=?", the last part asks for an input of its own and is no statement.
void TakeChosenEntry(Lines& lines, DiagramTextRec& item) {
  const DropDownRec& list = *item.DropDown;
  // With no valid choice the item keeps the text it had.
  if (list.DropIndex < 0 || list.DropIndex >= std::ssize(list.Entries)) return;
  item.Text = list.Entries[list.DropIndex];
  item.Value = FindOrAddName(item.Text);

  const size_t mark = item.Text.find("//");
  if (mark == item.Text.npos) return;
  for (std::string& text : StatementsOf(item.Text.substr(mark + 2))) {
    // Spaces are dropped for the test only, so "rho = ?" is left out as well.
    if (Contains(RemoveSpaces(text), "=?")) continue;
    lines.push_back({{.Text = std::move(text), .Origin = StatementOrigin::Diagram}});
  }
}

bool AddInput(DiagramInputs& inputs, DiagramTextRec& item) {
  ModuleRec& main = MainModule();
  VariableRec* variable = main.Variables.Find(item.VarNo);
  if (!variable || !IsShownInRunMode(item)) return true;
  if (variable->IsKnown()) return Fail(Msg::AlreadySpecified, variable->Name);
  // This must precede the string branch, which stores the item's text: the chosen entry replaces
  // that text here.
  if (item.DropDown) TakeChosenEntry(inputs.Lines, item);

  if (variable->IsString) {
    AddToAppearanceOrder(main, item.VarNo);
    RemoveFromAppearanceOrder(main, item.VarNo);
    // A string variable holds the number of its text in the string table, not the text.
    variable->Value = item.Value = FindOrAddName(item.Text);
    variable->State = kStateKnown;
    variable->InputFlag = true;
    ++inputs.StringInputCount;
  } else if (variable->SavedValue != kNoValue && variable->SavedValue != kNotSet) {
    // The equations get the number that the user sees.
    const std::string value = FormatNumberUngrouped(variable->Format, variable->SavedValue);
    AddDiagramLine(inputs.Lines, variable->Name + "=" + value, item.HideVar);
    // Values keeps the unrounded number: with a format of two decimals, 3.14159 is written as
    // x=3.14 but restored as 3.14159.
    inputs.Values.push_back({item.VarNo, variable->SavedValue, item.HideVar});
  }
  return true;
}

// The first failure ends the collecting and leaves what was gathered so far in place; only the
// error that was set tells of it.
void Collect(DiagramInputs& inputs) {
  for (const PlotButtonRec& button : g_diagram.ButtonList) {
    if (!AddButton(inputs.Lines, button)) return;
  }
  for (const CheckBoxRec& box : g_diagram.CheckBoxList) {
    if (TakesPart(box))
      AddChoice(inputs.Lines, box.Checked ? box.CheckedStatements : box.UncheckedStatements);
  }
  for (const RadioGroupRec& group : g_diagram.RadioGroupList) {
    if (!TakesPart(group)) continue;
    // A group with nothing chosen adds nothing, and the others still do.
    if (group.ChosenIndex < 0 || group.ChosenIndex >= std::ssize(group.Buttons)) continue;
    AddChoice(inputs.Lines, group.Buttons[group.ChosenIndex].Statements);
  }
  for (DiagramTextRec& item : g_diagram.TextList) {
    if (item.Kind == TextItemKind::Input && !AddInput(inputs, item)) return;
  }
}

}  // namespace

bool DiagramLine::IsHidden() const { return IsHiddenBy(HideVar); }

DiagramInputs BuildDiagramLines() {
  DiagramInputs inputs;
  if (!g_reading_inputs.UseDiagramInputs || !TheHost().IsWindowShown(ChildWindowTag::Diagram)) return inputs;
  // Counted apart from Collect, so inputs that are skipped there, such as one with no value yet,
  // are included.
  inputs.ItemCount = static_cast<int>(
      std::count_if(g_diagram.TextList.begin(), g_diagram.TextList.end(),
                    [](const DiagramTextRec& item) { return item.Kind == TextItemKind::Input; }));
  Collect(inputs);
  return inputs;
}

void RestoreDiagramValues(const std::vector<DiagramValue>& values) {
  for (const DiagramValue& input : values) {
    VariableRec* variable = MainModule().Variables.Find(input.Variable);
    // SavedValue is set too because AddInput reads the user's number from there at the next
    // reading. Whether the input is hidden is judged by the values at the time of this call, not
    // those at collecting.
    if (variable && !IsHiddenBy(input.HideVar)) variable->Value = variable->SavedValue = input.Value;
  }
}

}  // namespace zor
