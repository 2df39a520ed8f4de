#include "engine/units/check/suggestion_order.h"

#include <algorithm>

#include "engine/units/unit_text.h"

namespace zor {
namespace {

// The variables of one equation that have no units.
struct Wants {
  int Supplied = 0;       // one that is a whole side of it, and so would take the units of the other side
  std::vector<int> Used;  // the rest
};

Wants WantsOf(const EquationRec& equation, const ModuleRec& module) {
  std::vector<int> wanting;  // by token; 0 for any other than such a variable
  ForEachToken(equation, [&](Token token, int operand) {
    const bool wants = token == Token::PushVariable && module.Variables[operand].Units.empty();
    wanting.push_back(wants ? operand : 0);
  });
  if (wanting.size() < 3) return {};

  // The program is postfix: the left side, the right side, the equal sign.
  const std::string_view left = std::string_view(equation.Text).substr(0, equation.Text.find('='));
  const bool left_is_name = !HasOuterOperator(left, "+-*/^(");
  Wants wants{.Supplied = left_is_name && wanting.front() ? wanting.front() : wanting[wanting.size() - 2]};
  std::erase_if(wanting, [&](int variable) { return variable == 0 || variable == wants.Supplied; });
  wants.Used = std::move(wanting);
  return wants;
}

}  // namespace

std::vector<EquationRec*> SuggestionOrder(const ModuleRec& module) {
  std::vector<Wants> wants;
  std::vector<std::vector<size_t>> suppliers(module.VariableCount() + 1);
  for (const auto& equation : module.Equations) {
    wants.push_back(WantsOf(*equation, module));
    suppliers[wants.back().Supplied].push_back(wants.size() - 1);
  }
  for (std::vector<size_t>& list : suppliers) std::reverse(list.begin(), list.end());

  // Depth first, without recursion: a chain may be thousands of equations long.
  std::vector<EquationRec*> order;
  std::vector<bool> reached(wants.size());
  std::vector<size_t> path;
  const auto reach = [&](size_t equation) {
    if (!reached[equation]) path.push_back(equation);
    reached[equation] = true;
  };
  for (size_t first = 0; first < wants.size(); ++first) {
    for (reach(first); !path.empty();) {
      std::vector<int>& used = wants[path.back()].Used;
      if (used.empty()) {
        order.push_back(module.Equations[path.back()].get());
        path.pop_back();
      } else if (std::vector<size_t>& waiting = suppliers[used.back()]; waiting.empty()) {
        used.pop_back();
      } else {
        reach(waiting.back());
        waiting.pop_back();
      }
    }
  }
  return order;
}

}  // namespace zor
