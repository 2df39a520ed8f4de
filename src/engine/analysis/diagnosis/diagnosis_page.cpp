// The page that explains a set with too few or too many equations.

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>

#include "engine/analysis/diagnosis/debug_pages.h"
#include "engine/analysis/diagnosis/debug_style.h"
#include "engine/core/errors.h"
#include "engine/equations/titles.h"
#include "engine/language/compile_statistics.h"

namespace zor {
namespace {

using namespace debug_style;
using Equations = std::vector<const EquationRec*>;

// Unknowns minus equations: positive when equations are missing, negative when there are too many.
// For a module other than the main program the unknowns are worked out here. With 10 displayed
// variables, 1 integration slot, no imports, 3 inputs and 5 equations the result is 1.
int DegreesOfFreedom(const ModuleRec& module) {
  if (module.IsMain()) return module.UnknownCount - module.EquationCount;
  // The difference of the sizes becomes an int before the rest is subtracted, since an unsigned
  // result could not go below zero and Run chooses its page by the sign.
  return static_cast<int>(module.DisplayOrder.size() - module.IntegrationSlots.size()) -
         CountImportedVariables(module) - module.InputCount - module.EquationCount;
}

// Builds the page for one module. The Find methods only return equations; the List methods write
// the page and test whether it has lines yet, so the order of the calls in Run matters. Run moves
// the page out, so an object serves for one call.
class Diagnosis {
 public:
  explicit Diagnosis(const ModuleRec& module) : module_(module), blocks_(module.BlockCount + 1) {
    for (const auto& equation : module.Equations) {
      // Slot 0 stays empty, and an equation whose block is zero, negative or above BlockCount gets
      // no slot.
      if (equation->Block >= 1 && equation->Block <= module.BlockCount)
        blocks_[equation->Block].push_back(equation.get());
    }
  }

  Listing Run() {
    page_.ColumnWidths = {30};
    const int freedom = DegreesOfFreedom(module_);
    // Zero also leads to the search for undetermined variables, because a set whose counts agree
    // may still have a block without an equation.
    if (freedom < 0) {
      ListSuspects(-freedom);
    } else {
      ListUndetermined(freedom);
    }
    // Noted before the single uses are listed, as their lines would make the page look explained.
    const bool explained = !page_.Lines.empty();
    ListSingleUses();
    if (!explained) {
      BeginParagraph();
      page_.AddLine(MessageText(Msg::NoDebugInformation), kExplanation);
    }
    return std::move(page_);
  }

 private:
  const VariableRec& Variable(int number) const { return module_.Variables[number]; }

  void BeginParagraph() {
    if (!page_.Lines.empty()) page_.AddLine();
  }

  ListingLine& AddVariable(int number, TextRange place) {
    ListingLine& line = page_.AddLine(' ' + FixAtSigns(Variable(number).Name));
    // The subject keeps the name as stored; only the visible text has its '@' reference replaced.
    line.Subject = {.Is = LineSubject::Kind::Text, .Place = place, .Name = Variable(number).Name};
    return line;
  }

  // Blocking gives an unknown that has no equation a block of its own, which is therefore empty.
  int FirstBadBlock() const {
    // The search skips slot 0. If no block is empty the result is BlockCount + 1, so
    // FindUndetermined has no block left to search and its entries all stay null.
    const auto empty =
        std::find_if(blocks_.begin() + 1, blocks_.end(), [](const Equations& b) { return b.empty(); });
    return static_cast<int>(empty - blocks_.begin());
  }

  // For each variable that the sound blocks leave open, the first equation that needs it.
  Equations FindUndetermined(int first_bad_block) const {
    Equations needed_by(module_.VariableCount() + 1);
    std::vector<char> marked(needed_by.size());
    for (int block = 1; block < first_bad_block; ++block) {
      for (const int number : VariablesOfEquation(*blocks_[block].front())) marked[number] = true;
    }
    for (int block = first_bad_block; block <= module_.BlockCount; ++block) {
      for (const EquationRec* equation : blocks_[block]) {
        for (const int number : VariablesOfEquation(*equation)) {
          // The variable is marked in the same step that tests it, so a later equation cannot
          // replace the first one found.
          if (Variable(number).IsUnknown() && !std::exchange(marked[number], true))
            needed_by[number] = equation;
        }
      }
    }
    return needed_by;
  }

  void ListUndetermined(int missing) {
    const int first_bad_block = FirstBadBlock();
    const Equations needed_by = FindUndetermined(first_bad_block);
    // Walking DisplayOrder puts the variables in display order. The header waits for the first
    // hit, so a search that finds nothing leaves the page empty and Run can say that there is no
    // information.
    for (const int number : module_.DisplayOrder) {
      const EquationRec* equation = needed_by[number];
      if (!equation) continue;
      if (page_.Lines.empty()) AddMissingHeader(missing, first_bad_block);
      ListingLine& line = AddVariable(number, equation->Range());
      if (missing > 0) line.Add(fmt::format("\t {}", equation->Block));
    }
  }

  void AddMissingHeader(int missing, int first_bad_block) {
    const std::string lack =
        missing == 0 ? BlockTitle(module_) + " is missing equations that may involve "
        : missing == 1
            ? "Your problem definition is missing one equation that likely involves"
            : fmt::format("Your problem definition is missing {} equations that likely involve", missing);
    page_.AddLine(lack + " one or more of the following variables.", kExplanation);
    page_.AddLine(MessageText(Msg::ClickVariableToJumpHint), kExplanation)
        .Add("Residuals", kLink)
        .Add(" may also help ", kExplanation);
    // With blocks 1 to 3 filled and block 4 empty, first_bad_block is 4 and the text says "after
    // block 3".
    page_.AddLine(
        fmt::format("identify the problem.  The problem seems to occur after block {}.", first_bad_block - 1),
        kExplanation);
    page_.AddLine();
    ListingLine& titles = page_.AddLine(MessageText(Msg::DebugHeadingVariable), kTitle);
    if (missing > 0) titles.Add("\t").Add(MessageText(Msg::DebugHeadingBlock), kTitle);
  }

  void ListSingleUses() {
    // Counts appearances, not equations: a variable pushed twice by one equation has two uses and
    // is not listed.
    std::vector<int> uses(module_.VariableCount() + 1);
    std::vector<TextRange> place(uses.size());
    const auto count = [&](int number, TextRange range) {
      ++uses[number];
      // A later use overwrites the place, but only variables with exactly one use are listed, and
      // for them this is the only place.
      place[number] = range;
    };
    // Being an argument is a use in itself, so an argument that appears once in the equations
    // reaches two and is not listed.
    for (const int number : module_.ArgumentVariables)
      count(number, WholeLinesAt({module_.TextStart, module_.TextStart}));
    for (const auto& equation : module_.Equations) {
      ForEachToken(*equation, [&](Token token, int operand) {
        if (token == Token::PushVariable || token == Token::PushImaginaryPart)
          count(operand, equation->Range());
      });
      for (const IntegralTermRec& term : equation->IntegralTerms) count(term.Variable, equation->Range());
    }
    bool any = false;
    for (const int number : module_.DisplayOrder) {
      if (uses[number] != 1) continue;
      if (!std::exchange(any, true)) {
        BeginParagraph();
        page_.AddLine(MessageText(Msg::VariablesAppearOnce), kExplanation);
        page_.AddLine(MessageText(Msg::DebugHeadingVariable), kTitle);
      }
      AddVariable(number, place[number]);
    }
  }

  Equations FindRepeated() const {
    Equations repeated;
    // The two parts of a complex equation have one text.
    std::set<std::pair<int, std::string_view>> seen;
    // The first copy goes into the set and only later ones are returned: for the texts A, B, A
    // that is the third equation.
    for (const auto& equation : module_.Equations) {
      if (!seen.emplace(equation->PartSelector, equation->Text).second) repeated.push_back(equation.get());
    }
    return repeated;
  }

  // True when all the variables have a BlockIndex below the equation's block, so earlier blocks
  // have settled them. An equation in block 4 with variables of blocks 1 and 3 qualifies, and so
  // does one with no variables.
  bool DeterminesNothing(const EquationRec& equation) const {
    const std::vector<int> numbers = VariablesOfEquation(equation);
    return std::none_of(numbers.begin(), numbers.end(),
                        [&](int number) { return Variable(number).BlockIndex >= equation.Block; });
  }

  // The equations that are left with nothing to determine, then those that share an unknown with them.
  Equations FindLeftOver() const {
    Equations suspects;
    Equations others;
    std::vector<char> involved(module_.VariableCount() + 1);
    // In the main program only the first equation with block 0 counts as left over, since the
    // exchange clears the flag. In other modules none does.
    bool wants_unblocked = module_.IsMain();
    for (const auto& equation : module_.Equations) {
      const bool left_over = equation->Block == 0 ? std::exchange(wants_unblocked, false)
                                                  : equation->Block > 0 && DeterminesNothing(*equation);
      (left_over ? suspects : others).push_back(equation.get());
      if (!left_over) continue;
      for (const int number : VariablesOfEquation(*equation)) {
        // Strings and known values do not count; otherwise equations that share no more than a
        // constant would join the list.
        involved[number] = !Variable(number).IsString && !Variable(number).IsKnown();
      }
    }
    // Without a left-over equation nothing is involved, so the result is empty and ListSuspects
    // goes on to its next search.
    std::copy_if(
        others.begin(), others.end(), std::back_inserter(suspects), [&](const EquationRec* equation) {
          const std::vector<int> numbers = VariablesOfEquation(*equation);
          return std::any_of(numbers.begin(), numbers.end(), [&](int number) { return involved[number]; });
        });
    return suspects;
  }

  Equations FindUnbalancedBlock() const {
    // Kept from block to block, so a variable counts only for the first block in which it is found
    // open.
    std::vector<char> taken(module_.VariableCount() + 1);
    for (int block = 1; block <= module_.BlockCount; ++block) {
      size_t count = 0;
      for (const EquationRec* equation : blocks_[block]) {
        for (const int number : VariablesOfEquation(*equation)) {
          const bool open = !Variable(number).IsString && Variable(number).BlockIndex >= block;
          if (open && !std::exchange(taken[number], true)) ++count;
        }
      }
      // A balanced block brings in as many new unknowns as it has equations. One with 3 equations
      // and 2 new unknowns is returned whole, and the search stops there.
      if (count != blocks_[block].size()) return blocks_[block];
    }
    return {};
  }

  void ListSuspects(int excess) {
    // Each search runs only if the ones before it found nothing, so their results are not mixed on
    // the page.
    Equations suspects = FindRepeated();
    if (suspects.empty()) suspects = FindLeftOver();
    if (suspects.empty()) suspects = FindUnbalancedBlock();

    page_.AddLine(fmt::format("Your problem definition contains {} too many equations.  The ", excess),
                  kExplanation);
    // The sentence begun above ends in one of two ways. With suspects it runs over two lines;
    // without them the link follows directly on the first line.
    if (!suspects.empty()) {
      page_.Lines.back().Add("redundant equation(s) may appear in the list", kExplanation);
      page_.AddLine("below.  Click on the equation to jump to its location.  The ", kExplanation);
    }
    page_.Lines.back().Add("Residuals", kLink).Add(" may help to identify the problem.", kExplanation);
    if (!suspects.empty()) page_.AddLine();
    for (const EquationRec* equation : suspects) {
      page_.AddLine(ShownText(*equation)).Subject = {.Is = LineSubject::Kind::Text,
                                                     .Place = equation->Range()};
    }
  }

  // Held by reference, and blocks_ points at its equations, so the module must outlive this
  // object.
  const ModuleRec& module_;
  std::vector<Equations> blocks_;  // by block number
  Listing page_;
};

}  // namespace

Listing ListDiagnosis(const ModuleRec& module) { return Diagnosis(module).Run(); }

}  // namespace zor
