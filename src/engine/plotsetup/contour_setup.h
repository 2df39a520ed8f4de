#pragma once

// The X-Y-Z plot's OK: the choices of its dialog, or of a macro line, become a contour-line or colour-band
// plot. The rows of three columns, or a block of a table read as a grid, are gathered, gridded and traced.

#include <functional>
#include <optional>
#include <string>

#include "engine/plot/plot_setup.h"
#include "engine/plotsetup/contour_tracing.h"

namespace zor {

enum class ContourType { Lines, Bands, Gradient, Surface };
enum class GriddingMethod { RadialBasis = 0, LocalQuadratic = 1 };

inline constexpr int kResolutionSteps = 101;  // of the resolution bar
inline constexpr int kMostContourLevels = 50;
inline constexpr int kMostBandLevels = 250;

struct ContourAxisChoices {
  // The limit boxes as typed.
  std::string Min;
  std::string Max;
  std::string Step;
  bool Log = false;
  bool Grid = false;
  NumberFormatRec Format = {NumberStyle::Auto, 3};
};

// The limit boxes that the user typed in since they were last proposed: a macro line records only those.
struct EditedLimits {
  bool XMin = false, XMax = false, XStep = false;
  bool YMin = false, YMax = false, YStep = false;
  bool ZMin = false, ZMax = false, ZStep = false;
};
struct ContourChoices {
  TableKind Kind = TableKind::Parametric;
  int TableNo = 0;  // as PlotSetup names it
  bool TableData2D = false;
  int FirstRow = 1;  // as typed: for the Arrays table, indices
  int LastRow = 1;
  int FirstColumn = 1;  // of 2-D table data
  int LastColumn = 1;
  int XColumn = 1;  // in the table, from 1
  int YColumn = 2;
  int ZColumn = 3;
  int ColorColumn = -1;  // of a 3-D plot: the column that colours the surface, -1 its height
  ContourAxisChoices X;
  ContourAxisChoices Y;
  std::string LevelMin;
  std::string LevelMax;
  std::string LevelStep;
  ContourType Type = ContourType::Lines;
  bool Label = true;  // labels on the lines, or the legend of the bands
  GriddingMethod Method = GriddingMethod::RadialBasis;
  int Resolution = 0;  // position of the resolution bar
  int Smoothing = 0;   // position of the smoothing bar, 0..5
  std::string Title;
  std::string Description;
  bool PrintDescription = false;
  EditedLimits Edited;
};

// The box to which a refusal sends the user back.
enum class ContourField {
  None,
  FirstRow,
  LastRow,
  LastColumn,
  XMin,
  XMax,
  YMin,
  YMax,
  LevelMin,
  LevelMax,
  LevelStep
};

struct ContourResult {
  bool Done = false;  // else the dialog stays open
  ContourField Refused = ContourField::None;
};

// Where the OK puts what it makes: a new plot, contour lines over a plot, or a band curve made again in its
// own plot.
enum class ContourMode { NewPlot, Overlay, Edit };

// One opening of the dialog, across its OKs.
struct ContourRun {
  ContourMode Mode = ContourMode::NewPlot;
  int Plot = 0;      // of an overlay or an edit
  size_t Curve = 0;  // the band curve being made again
  // Cleared once the user lets rows with blank cells go, so that the dialog asks no more.
  bool AskMissing = true;
  // Gets the per cent done and answers false to stop, as Abort does.
  std::function<bool(int percent)> Progress;
};

// Makes the plot of the choices. A failure shows its message and leaves no new plot, an overlaid plot as it
// was and an edited curve in place.
ContourResult MakeContourPlot(const ContourChoices& choices, ContourRun& run);
ContourResult MakeContourPlot(const ContourChoices& choices);

// The limits that the dialog proposes for an axis: neat ones for x and y, the data's own for the levels.
struct ContourProposal {
  Real Min = 0;
  Real Max = 0;
  int Divisions = 5;
  NumberFormatRec Format = {NumberStyle::Auto, 4};
  bool HasData = false;
};
enum class ContourAxis { X = 1, Y = 2, Z = 3 };
// Over every row of the column, or with column 0 of the whole table.
ContourProposal ProposeContourLimits(const PlotSetup& tables, int column, ContourAxis axis, bool log);

// The three boxes of a proposal, as the dialog shows them: minimum, maximum and interval.
struct ProposalTexts {
  std::string Min;
  std::string Max;
  std::string Step;
};
ProposalTexts ProposalBoxes(const ContourProposal& proposal, ContourAxis axis, NumberFormatRec format);

// The NEWCONTOURPLOT line of the choices.
std::string ContourMacroLine(const ContourChoices& choices, const PlotSetup& tables,
                             const EditedLimits& edited);

}  // namespace zor
