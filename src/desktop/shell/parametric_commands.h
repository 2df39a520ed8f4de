#pragma once

// The commands that solve, fill, store and retrieve Parametric tables.

namespace zor {

void SolveTable1Click();
void AlterValues1Click();
void StoreParametricTable1Click();
void RetrieveParametricTable1Click();

}  // namespace zor
