#pragma once

// What the Format dialog changes.

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/equations/display_code.h"
#include "engine/results/results.h"

namespace zor {

struct VariableFormat {
  NumberFormatRec Number;
  DisplayFormat Display;
  std::string Units;
  bool IsKey = false;   // only a variable of the main program can be
  std::string Comment;  // of a key variable, with "|" between its lines
};

VariableFormat FormatOf(VariableRef variable);

// Gives one variable the format. The other selected variables take over what was changed in it; other locals
// take all but unchanged units.
void ApplyFormat(VariableRef edited, const VariableFormat& format,
                 const std::set<VariableRef>& selection = {});

// Takes back the last ApplyFormat, apart from the key marks. A second call brings it back.
void UndoFormat();

struct NamedVariable {
  VariableRef Variable;
  std::string Title;  // the name, after that of its module or routine
};

// The variable that a selection in the equation text names. Operators and brackets around it do not matter.
std::optional<NamedVariable> FindVariableInText(std::string_view selection, int position);

}  // namespace zor
