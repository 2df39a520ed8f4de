/*
 * Writes the variables of the main program and the choices of a diagram's controls as lines of
 * text, and reads the choices back. Both directions share the two marks, and both follow the order
 * of the control lists, so a file fits only a diagram whose controls stand in the same order.
 * Variable lines are passed over on reading here.
 */
#include "engine/analysis/variable_info/diagram_inputs.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/analysis/variable_info/variable_block.h"
#include "engine/core/number_format.h"
#include "engine/core/number_parse.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kRadioMark = "//RG";
constexpr std::string_view kCheckMark = "//CB";

std::string GuessField(const VariableRec& variable) {
  // A string variable is written as its present text in quotes, not as its guess.
  if (variable.IsString) return '\'' + NameByValue(variable.Value) + '\'';
  return FormatValueUngrouped(kLimitFormat, variable.Guess);
}

std::string VariableLine(const VariableRec& variable) {
  // Style letter and digits share one field without a tab, so the clamp keeps the digits to a
  // single character.
  return fmt::format("{}\t{}\t{}\t{}\t{}{}\t{}\t{}", variable.UpperName, GuessField(variable),
                     FormatValueUngrouped(kLimitFormat, variable.LowerLimit),
                     FormatValueUngrouped(kLimitFormat, variable.UpperLimit),
                     DisplayLetterOf(variable.Format.Style), std::clamp(variable.Format.Digits, 0, 9),
                     variable.ShowInSolution, variable.Units);
}

// Whether the line is "<mark><n>=...": a document named RG.ZOR writes "//RG.ZOR", which is none.
bool IsChoiceLine(std::string_view line, std::string_view mark) {
  if (!StartsWithNoCase(line, mark)) return false;
  const std::string_view rest = line.substr(mark.size());
  const size_t equals = rest.find('=');
  // "//RG2=1" leaves "2=1" with equals at 1, and "2" is all digits. "//RG=1" is refused because
  // equals is 0. The npos test must precede the iterator arithmetic.
  return equals != 0 && equals != rest.npos &&
         std::all_of(rest.begin(), rest.begin() + equals, [](char c) { return c >= '0' && c <= '9'; });
}

// The integer after "=", if it is one.
std::optional<int> ChoiceOf(std::string_view line) {
  return ParsePlainInteger(Trim(line.substr(line.find('=') + 1)));
}

}  // namespace

std::vector<std::string> DiagramInputLines(const DiagramRec& diagram, std::string_view document_name) {
  std::vector<std::string> variables;
  const ModuleRec& main = MainModule();
  for (int number = 1; number <= main.Variables.Count(); ++number) {
    const VariableRec& variable = main.Variables[number];
    if (!IsInternalName(variable.Name)) variables.push_back(VariableLine(variable));
  }
  // Whole lines are compared, each starting with its name. Sorting happens before the lines are
  // joined, so the document's name stays first and the choices last.
  std::stable_sort(variables.begin(), variables.end(),
                   [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });

  std::vector<std::string> lines;
  if (FindNoCase(document_name, ".ZOR") != std::string_view::npos)
    lines.push_back("//" + ToUpper(document_name));
  lines.insert(lines.end(), variables.begin(), variables.end());
  int n = 0;
  for (const RadioGroupRec& group : diagram.RadioGroupList)
    lines.push_back(fmt::format("{}{}={}", kRadioMark, ++n, group.ChosenIndex));
  n = 0;
  for (const CheckBoxRec& box : diagram.CheckBoxList)
    lines.push_back(fmt::format("{}{}={}", kCheckMark, ++n, box.Checked ? 1 : 0));
  return lines;
}

void ApplyDiagramChoices(DiagramRec& diagram, std::string_view text) {
  size_t radio = 0;
  size_t check = 0;
  for (std::string_view line : SplitLines(text)) {
    line = Trim(line);
    if (IsChoiceLine(line, kRadioMark)) {
      // Lines beyond the last group are ignored.
      if (radio >= diagram.RadioGroupList.size()) continue;
      // The count of lines picks the group, not the number in the line. It moves on before the
      // value is read, so an unreadable value still uses up its group's place.
      RadioGroupRec& group = diagram.RadioGroupList[radio++];
      const std::optional<int> chosen = ChoiceOf(line);
      // For three buttons, -1 to 2 are accepted. The signed std::ssize is needed for the
      // comparison with -1.
      if (chosen && *chosen >= -1 && *chosen < std::ssize(group.Buttons)) group.ChosenIndex = *chosen;
    } else if (IsChoiceLine(line, kCheckMark)) {
      if (check >= diagram.CheckBoxList.size()) continue;
      CheckBoxRec& box = diagram.CheckBoxList[check++];
      // Any integer from 1 up ticks the box, while 0 and below clear it.
      if (const std::optional<int> state = ChoiceOf(line)) box.Checked = *state >= 1;
    }
  }
}

}  // namespace zor
