#pragma once

namespace zor {

void Print1Click();
void PrintSetup1Click();

// PRINT and PRINTSETUP.
void AddPrintWords();

}  // namespace zor
