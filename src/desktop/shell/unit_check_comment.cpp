/*
 * Carries a list of unchecked equations from a comment into the equations themselves:
 * TakeNoUnitCheckComment reads and removes the comment, and FixNoUnitCheckInfo later clears
 * CheckUnits on the equations it named.
 */
#include "desktop/shell/unit_check_comment.h"

#include "engine/core/number_parse.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kOpening = "{$NC$";

// Matches the number with LineNumber, just in modules that are in use, active and not from a
// library.
EquationRec* FindEquation(int number) {
  for (const auto& module : g_problem.ModuleList) {
    if (module->FromLibrary || !module->InUse || !module->Active) continue;
    for (const auto& equation : module->Equations) {
      if (equation->LineNumber == number) return equation.get();
    }
  }
  return nullptr;
}

}  // namespace

std::vector<int> TakeNoUnitCheckComment() {
  const std::string& text = g_source.Text;
  const size_t start = text.find(kOpening);
  // Without the opening, start is npos and this search finds nothing either, so the one test of
  // end covers both cases.
  const size_t end = text.find('}', start);
  std::vector<int> numbers;
  if (end == text.npos) return numbers;
  // With "{$NC$3 7 }" at 0, first is 5 and end is 9: "3 7 " gives 3 and 7, and the range 0 to 10
  // takes the brace out too.
  const size_t first = start + kOpening.size();
  for (const std::string& word : Split(text.substr(first, end - first), ' ')) {
    if (const std::optional<int> number = StrToIntGrouped(word)) numbers.push_back(*number);
  }
  EditEquationText({static_cast<int>(start), static_cast<int>(end + 1)}, "");
  return numbers;
}

void FixNoUnitCheckInfo(const std::vector<int>& numbers) {
  for (const int number : numbers) {
    EquationRec* equation = FindEquation(number);
    if (!equation) return;
    equation->CheckUnits = false;
    UncheckEquation(equation->Text);
  }
}

}  // namespace zor
