#pragma once

#include <optional>
#include <string>

#include "engine/units/check/walk.h"

namespace zor {

struct TextEdit {
  TextRange Range;
  std::string Replacement;
};

// The edit of the equation text that converts the right term to the units of the left, or else the left to
// those of the right. Nothing unless the term stands in the statement exactly once, as it was rebuilt.
std::optional<TextEdit> InsertConvertCall(const EquationRec& equation, const FactorMismatch& mismatch);

}  // namespace zor
