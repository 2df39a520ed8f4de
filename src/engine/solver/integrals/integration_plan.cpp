/*
 * Decides in which order and nesting a set's integrations run, and which blocks must be solved
 * again at each step. Each slot becomes a candidate with the blocks that hold its terms or use its
 * variable; overlapping candidates are nested, separate ones follow one another. The varying
 * blocks come last, because they depend on the final block ranges. Block numbers and the module's
 * structure must be in place beforehand. The plan points into the module's slots and terms, so
 * these must not be moved while it is in use.
 */
#include "engine/solver/integrals/integration_plan.h"

#include <algorithm>
#include <climits>

#include "engine/core/errors.h"
#include "engine/solver/equation_structure.h"
#include "engine/solver/integrals/integral_table.h"

namespace zor {
namespace {

// Both ends belong to the range. The initial values make an empty range that overlaps nothing, and
// the first Include sets both ends.
struct BlockRange {
  int First = INT_MAX;
  int Last = 0;

  void Include(int block) {
    First = std::min(First, block);
    Last = std::max(Last, block);
  }
  bool Overlaps(const BlockRange& other) const { return First <= other.Last && other.First <= Last; }
};

// OfTerms spans the blocks with the integral's calls. OfUsers contains it and adds the blocks
// whose equations use the variable and, with a table, those up to the last output variable.
struct Candidate {
  IntegrationSlotRec* Slot = nullptr;
  std::vector<IntegralTermRec*> Terms;
  BlockRange OfTerms;
  BlockRange OfUsers;
};

// Calls, tables and INTEGRALVALUE can answer differently although their arguments stay the same.
bool HasHiddenInputs(const EquationRec& equation) {
  bool found = false;
  ForEachToken(equation, [&](Token token, int) {
    // The comparisons rely on the order of the Token values: a token added from Integral onwards,
    // or between Interpolate and LookupRow, counts as hidden input too.
    found |= token == Token::CallRoutine || token == Token::TwoArguments || token >= Token::Integral ||
             (token >= Token::Interpolate && token <= Token::LookupRow);
  });
  return found;
}

class Planner {
 public:
  explicit Planner(ModuleRec& module) : module_(module), dependencies_(module) {}

  std::vector<Candidate> FindCandidates() {
    std::vector<Candidate> candidates;
    for (IntegrationSlotRec& slot : module_.IntegrationSlots) candidates.push_back({&slot});
    for (const auto& equation : module_.Equations) {
      // Equations that are solved directly or lie outside the numbered blocks do not affect the
      // plan.
      if (equation->SolvedDirectly || equation->Block < 1 || equation->Block > module_.BlockCount) continue;
      const std::span<const int> variables = dependencies_.VariablesOf(*equation);
      for (Candidate& candidate : candidates) Note(candidate, *equation, variables);
    }
    std::erase_if(candidates, [](const Candidate& candidate) { return candidate.Terms.empty(); });
    for (Candidate& candidate : candidates) {
      if (!IntegralTableOf(*candidate.Slot)) continue;
      for (int number : candidate.Slot->OutputVariables) {
        const VariableRec& output = module_.Variables[number];
        // The table shows these variables at each step, so the integration must reach the block
        // that solves the last of them.
        if (output.IsUnknown()) candidate.OfUsers.Last = std::max(candidate.OfUsers.Last, output.BlockIndex);
      }
    }
    return candidates;
  }

  // Of integrations whose blocks overlap, the one whose integral is needed last goes outside.
  static std::vector<Integration> Nest(std::vector<Candidate> candidates) {
    std::vector<Integration> plan;
    while (!candidates.empty()) {
      BlockRange range;
      std::vector<Candidate> group = TakeFirstGroup(candidates, range);
      const auto outer =
          std::max_element(group.begin(), group.end(), [](const Candidate& a, const Candidate& b) {
            // The last block with a term decides, and the last block with a user breaks a tie.
            return std::pair(a.OfTerms.Last, a.OfUsers.Last) < std::pair(b.OfTerms.Last, b.OfUsers.Last);
          });
      // The outer integration covers the blocks of its whole group, not just its own. Its terms
      // are moved out before the group drops it and the rest is nested inside.
      plan.push_back({outer->Slot, std::move(outer->Terms), range.Last});
      group.erase(outer);
      plan.back().Inner = Nest(std::move(group));
    }
    return plan;
  }

  void FindVaryingBlocks(std::vector<Integration>& plan, int first) {
    for (Integration& integration : plan) {
      FindVaryingBlocks(integration, first);
      FindVaryingBlocks(integration.Inner, first);
      // The next integration starts after this one's blocks, whereas the inner ones start at the
      // same block as the outer.
      first = integration.LastBlock + 1;
    }
  }

 private:
  static void Note(Candidate& candidate, EquationRec& equation, std::span<const int> variables) {
    const int variable = candidate.Slot->Variable;
    if (std::find(variables.begin(), variables.end(), variable) != variables.end())
      candidate.OfUsers.Include(equation.Block);
    for (IntegralTermRec& term : equation.IntegralTerms) {
      if (term.TableBased || term.Variable != variable) continue;
      candidate.Terms.push_back(&term);
      candidate.OfTerms.Include(equation.Block);
      // An equation with a term is a user even if the variable is not among the ones found for it.
      candidate.OfUsers.Include(equation.Block);
    }
  }

  // Removes the candidate that starts first and all that are linked to it by overlaps, keeping their order.
  static std::vector<Candidate> TakeFirstGroup(std::vector<Candidate>& candidates, BlockRange& range) {
    range =
        std::min_element(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
          return a.OfUsers.First < b.OfUsers.First;
        })->OfUsers;
    const auto overlaps = [&](const Candidate& candidate) { return candidate.OfUsers.Overlaps(range); };
    // Repeated until the end stops growing, since a late candidate can link an earlier one. With
    // 1-3, 5-8 and 3-5 in this order, the first pass reaches 5 and the second 8. The start needs
    // no update, as it is already the lowest.
    for (int last = 0; last != range.Last;) {
      last = range.Last;
      for (const Candidate& candidate : candidates) {
        if (overlaps(candidate)) range.Include(candidate.OfUsers.Last);
      }
    }
    std::vector<Candidate> group;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(group), overlaps);
    std::erase_if(candidates, overlaps);
    return group;
  }

  void FindVaryingBlocks(Integration& integration, int first) {
    // Indexed by variable number, with room for the number that equals the count.
    std::vector<char> varies(module_.VariableCount() + 1);
    varies[integration.Slot->Variable] = true;
    const auto may_vary = [&](EquationRec* equation) {
      // What cannot be judged by its variables is taken to vary.
      if (!equation || HasHiddenInputs(*equation)) return true;
      const std::span<const int> variables = dependencies_.VariablesOf(*equation);
      return std::any_of(variables.begin(), variables.end(), [&](int number) { return varies[number]; });
    };
    // Going upwards lets a change spread: if block 2 uses the integration variable and solves y, a
    // block 4 that uses only y varies as well. A block that depends on neither is not solved again
    // at each step.
    for (int number = first; number <= integration.LastBlock; ++number) {
      const EquationBlock& block = module_.Structure->Block(number);
      if (std::none_of(block.Equations.begin(), block.Equations.end(), may_vary)) continue;
      integration.VaryingBlocks.push_back(number);
      // A block is solved as a whole, so all its variables may change.
      for (int variable : block.Variables) varies[variable] = true;
    }
  }

  ModuleRec& module_;
  DependencyFinder dependencies_;
};

// A variable with two or more terms is refused if a term of another integration lies within the
// span of their blocks.
bool CheckOverlaps(const std::vector<Candidate>& candidates) {
  for (const Candidate& repeated : candidates) {
    if (repeated.Terms.size() < 2) continue;
    for (const Candidate& other : candidates) {
      if (&other != &repeated && other.OfTerms.Overlaps(repeated.OfTerms))
        return Fail(Msg::IntegrationVariableRepeated);
    }
  }
  return true;
}

}  // namespace

std::optional<std::vector<Integration>> PlanIntegrations(ModuleRec& module) {
  Planner planner(module);
  std::vector<Candidate> candidates = planner.FindCandidates();
  // No value means failure; an empty plan means that there is nothing to integrate.
  if (!CheckOverlaps(candidates)) return {};
  std::vector<Integration> plan = Planner::Nest(std::move(candidates));
  // With a table, everything that follows the integral is followed along it too.
  if (!plan.empty() && IntegralTableOf(*plan.back().Slot)) plan.back().LastBlock = module.BlockCount;
  planner.FindVaryingBlocks(plan, 1);
  return plan;
}

}  // namespace zor
