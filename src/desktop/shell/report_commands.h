#pragma once

// The commands of the Formatted Equations window and the LaTeX/PDF report.

namespace zor {

void FormattedEquations1Click();
void CreateLaTEXreport1Click();

void AddReportWords();

}  // namespace zor
