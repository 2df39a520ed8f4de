#pragma once

#include <string>
#include <string_view>

namespace zor {

void Print1Click();
void PrintSetup1Click();

// The macro line that repeats a print set-up, cut to the 255 characters that a recorded line holds.
std::string PrintSetupMacroLine(std::string_view printer, bool landscape, int copies);

// PRINT and PRINTSETUP.
void AddPrintWords();

}  // namespace zor
