#pragma once

#include <string_view>

namespace zor {

// Builds the Integral table for the text of an $INTEGRALTABLE directive, "t:0.1, x, y[1..3]", once the
// equations are compiled. An empty text does nothing. Most faults are shown as warnings and only cost the
// table or a column; Msg::Cancelled is left pending when the calculation is not to go on.
void DoIntegralTable(std::string_view text);

}  // namespace zor
