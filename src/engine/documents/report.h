#pragma once

#include <string>
#include <vector>

namespace zor {

// What the user has written in the Report window: rich text in which "#2q" stands for the value and units of
// q, as the Report shows them after each calculation.
struct ReportState {
  std::string RichText;
  std::vector<int> Variables;  // of the main program, that the codes name; a purging save keeps them
};
inline ReportState g_report;

// A code of the Report and of a diagram's formatted text: "#", a kind from 1 to 5, and a variable's name.
enum class CodeKind { Value = 1, ValueAndUnits = 2, Equation = 3, Units = 4, Name = 5 };

struct ReportCode {
  CodeKind Kind = CodeKind::Value;
  size_t Start = 0;  // of the "#"
  size_t End = 0;    // one past the name
  std::string Name;  // as written, without a "." that ends a sentence after it
  bool FullStop = false;
  int Variable = 0;  // in the main program; 0 when there is none of that name
};

// A formatted text of the diagram reads a name of one letter fewer than a variable may have.
inline constexpr size_t kDiagramCodeNameLength = 29;

// The codes of a text, in order, with names of at most `max_name` letters. A code whose name is no variable
// is listed with Variable 0.
std::vector<ReportCode> FindReportCodes(std::string_view text, size_t max_name);

// Rebuilds g_report.Variables from g_report.RichText.
void CollectReportVariables();

}  // namespace zor
