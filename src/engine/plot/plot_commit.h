#pragma once

// The plot setup's OK: the user's choices become curves, titles, legends and labels of the plot, and each
// curve a macro line. The dialog reads its controls into PlotChoices; a macro line fills them itself.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/plot/plot_setup.h"

namespace zor {

struct AxisChoices {
  // The limit boxes as typed: a number, or the name of a variable that the limit follows.
  std::string Min;
  std::string Max;
  std::string Step;
  bool StepShown = true;  // hidden on a logarithmic axis
  bool Locked = false;    // the limits are the plot's, and the boxes only show them
  bool Log = false;
  bool Grid = false;
  NumberFormatRec Format = {NumberStyle::Auto, 3};
  bool SideShown = false;  // the upper and right axes are offered only on an overlay
  int Side = kPrimarySide;
};

// The labels of a string x axis.
struct StringLabelChoices {
  bool Shown = false;
  bool Enabled = false;
  int FontIndex = 0;
  int FontSize = 12;
  int FontStyle = 0;
  TextOrientation Orientation = TextOrientation::Horizontal;  // AtAngle is 45 degrees
};

inline constexpr int kAutoStyle = -1;      // the symbol or colour counts up from curve to curve
inline constexpr int kBarSymbolBase = 16;  // a curve's symbol 16 + n is bar pattern n

struct PlotChoices {
  std::string Title;
  std::string Description;
  bool PrintDescription = false;

  int FirstRow = 1;  // as typed: for the Arrays table, indices
  int LastRow = 1;
  int XColumn = 1;            // in the table, from 1
  std::vector<int> YColumns;  // in list order
  AxisChoices X;
  AxisChoices Y;
  StringLabelChoices Labels;

  bool Spline = false;
  bool SplineAllowed = false;
  bool AutoUpdate = true;
  bool Legend = false;
  bool ErrorBars = false;
  int LineStyle = 1;
  int Symbol = 0;  // or kAutoStyle; for a bar plot, the bar pattern
  int Color = 0;   // or kAutoStyle
};

// The box to which a refusal sends the user back.
enum class CommitField { None, FirstRow, LastRow, XMin, XMax, XStep, YMin, YMax, YStep };

// The two questions of a commit: a common title for several y columns, and how many string labels to skip.
// Without an answer, the proposal stands.
struct CommitQuestions {
  std::function<std::optional<std::string>(const std::string& proposal)> AskYTitle;
  std::function<std::optional<int>(int proposal)> AskLabelSkip;
};

struct CommitResult {
  bool Done = false;  // else the dialog stays open
  CommitField Refused = CommitField::None;
};

CommitResult CommitPlot(PlotSetup& setup, const PlotChoices& choices, const CommitQuestions& questions = {});

// "PAR1", "LOOK2", "ARR" or "INT1": how macro lines name a table.
std::string MacroTableName(TableKind kind, int table_no);

struct TableChoice {
  TableKind Kind = TableKind::Parametric;
  int Number = 1;
};
inline std::string TableChoiceName(TableChoice choice) { return MacroTableName(choice.Kind, choice.Number); }
std::optional<TableChoice> ReadTableChoice(std::string_view name);
TableRec* ChosenTable(TableChoice choice);  // null when there is no such table

}  // namespace zor

namespace zor {

// What the setup offers before the user changes anything: the proposed rows, linear axes with the
// proposed limits in the automatic style, and on an overlay the axes of the plot. The replay of a macro
// line starts from these, as does a test.
PlotChoices ProposeChoices(const PlotSetup& setup, int x_column, std::vector<int> y_columns);

// A new axis for the columns, with the limits that the setup proposes for them.
AxisChoices ProposeAxis(const PlotSetup& setup, const std::vector<int>& columns);

// A limit as its box shows it, so that reading the box gives the value back.
std::string LimitText(Real value);

}  // namespace zor
