#pragma once

// The commands about the variables of the whole problem: their information, guesses, limits and units.

namespace zor {

void VariableInformation1Click();
void UpdateGuesses1Click();
void ResetGuesses1Click();
void ResetLimits1Click();
void CheckUnitsClick();

// VARINFO, UpdateGuesses and ResetGuesses.
void AddVariableMacroWords();

}  // namespace zor
