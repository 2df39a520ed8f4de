#pragma once

// What one tab of the Solution window says. A page is all copies, so it outlives the next compile.

#include <string>
#include <vector>

#include "engine/equations/display_code.h"
#include "engine/results/listing.h"

namespace zor {

struct SolutionEntry {
  VariableRef Variable;
  std::string Name;
  std::string Value;
  std::string Units;  // in brackets
  DisplayFormat Format;
  bool UnitsAuto = false;
  bool IsComplex = false;  // a kPolarSign in Value stands for the angle sign
  std::string Comment;     // of a key variable
};

struct EntryGroup {
  std::string Heading;
  std::vector<SolutionEntry> Entries;
};

// A calculated variable, and what each measured one contributes to its uncertainty.
struct UncertaintyBlock {
  struct Contribution {
    SolutionEntry Measured;
    std::string Derivative;
    std::string Share;
  };

  SolutionEntry Calculated;  // may be hidden
  std::vector<Contribution> Contributions;
};

struct SolutionNote {
  enum class Kind {
    Title,
    Settings,
    Success,
    UnitProblems,  // the Check Units button belongs beside it
    SuggestedUnits,
    Warnings,  // continues the line before it, and leads to the list of warnings
    Remark,
    Doubt,
  };

  Kind Is = Kind::Remark;
  std::string Text;
  bool AfterBlankLine = false;
};

struct SolutionPage {
  std::vector<SolutionNote> Header;
  std::vector<EntryGroup> Groups;
  std::vector<UncertaintyBlock> Uncertainties;
  std::vector<SolutionNote> Footer;
  bool SingleColumn = false;
  bool OfLocals = false;  // a routine's or a Subprogram's, whose unit check is its own
};

enum class PageUse { Screen, Print, Picture };

// After PrepareSolution.
SolutionPage BuildSolutionPage(const SolutionTab& tab, PageUse use = PageUse::Screen);

}  // namespace zor
