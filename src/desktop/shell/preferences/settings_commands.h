#pragma once

namespace zor {

void UnitSystem1Click();
void StopCriteria1Click();
void Preferences1Click();
void DefaultInfo1Click();

// UNITS, StopCrit and DEFVARINFO.
void AddSettingsWords();

}  // namespace zor
