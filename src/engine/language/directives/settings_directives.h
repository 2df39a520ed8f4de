#pragma once

#include "engine/core/settings.h"
#include "engine/language/directives/directive.h"

// Directives that change the problem's settings. The settings outlive the compile.

namespace zor {

void StopCriteriaDirective(const Directive& directive);
void UnitSystemDirective(const Directive& directive);
void IntegralAutoStepDirective(const Directive& directive);
void TabStopsDirective(const Directive& directive);
void ApplyReferenceDirective(const Directive& directive);

// Carries out one word of $UNITSYSTEM, given in capitals. An unknown word changes nothing.
void ApplyUnitWord(std::string_view word, UnitSystemRec& units);

// A reference state holds only while its $REFERENCE stays in the text. A compile calls the first of these
// before it reads the text, and the second afterwards, which asks for another pass if a state has lapsed.
void UnconfirmReferenceStates();
void DropUnconfirmedReferenceStates();

}  // namespace zor
