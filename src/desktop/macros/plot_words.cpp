#include "desktop/macros/plot_words.h"

#include <fmt/format.h>

#include "desktop/macros/macro_words.h"
#include "desktop/plotsetup/plot_window_link.h"
#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/diagram/plot_buttons.h"
#include "engine/platform/text.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"

namespace zor {
namespace {

// What a recorded NewPlot or OverlayPlot line says; the rest takes what the setup proposes.
struct PlotLine {
  int PlotNo = 0;
  TableKind Kind = TableKind::Parametric;
  int TableNo = 0;
  std::string X;
  std::string Y;
  std::optional<std::pair<int, int>> Rows;
  int LineStyle = 1;
  int Symbol = 0;
  int Color = 0;
  bool Right = false;
};

bool ReadTable(std::string_view text, PlotLine& line) {
  const auto numbered = [&](std::string_view prefix, TableKind kind) {
    if (!StartsWithNoCase(text, prefix)) return false;
    const std::optional<int> number = ParsePlainInteger(text.substr(prefix.size()));
    if (!number) return false;
    line.Kind = kind;
    line.TableNo = *number;
    return true;
  };
  if (EqualsNoCase(text, "ARR")) {
    line.Kind = TableKind::Arrays;
    return true;
  }
  return numbered("PAR", TableKind::Parametric) || numbered("LOOK", TableKind::Lookup) ||
         numbered("INT", TableKind::Integral);
}

std::optional<std::pair<int, int>> ReadRows(std::string_view text) {
  const size_t dots = text.find("..");
  if (dots == text.npos) return std::nullopt;
  const std::optional<int> first = ParsePlainInteger(Trim(text.substr(0, dots)));
  const std::optional<int> last = ParsePlainInteger(Trim(text.substr(dots + 2)));
  if (!first || !last) return std::nullopt;
  return std::pair{*first, *last};
}

// A colour is a number in NewPlot lines and a name in OverlayPlot lines; either is taken.
std::optional<int> ReadColor(std::string_view text) {
  if (const std::optional<int> number = ParsePlainInteger(text)) return number;
  return ColorByName(text);
}

std::optional<PlotLine> ParsePlotLine(std::string_view word, std::string_view argument, bool overlay) {
  PlotLine line;
  const std::vector<MacroItem> items = SplitMacroItems(argument);
  const auto refuse = [](std::string_view item) -> std::optional<PlotLine> {
    Fail(Msg::UnknownPlotOption, item);
    return std::nullopt;
  };
  size_t at = 0;
  if (overlay) {
    const std::optional<int> number =
        items.empty() || items[0].Value ? std::nullopt : ParsePlainInteger(items[0].Name);
    if (!number) return refuse(fmt::format("{} {}", word, argument));
    line.PlotNo = *number;
    at = 1;
  }
  bool has_table = false;
  for (; at < items.size(); ++at) {
    const MacroItem& item = items[at];
    const std::string value = item.Value.value_or("");
    const auto number = [&](int& into) {
      const std::optional<int> parsed = ParsePlainInteger(value);
      if (parsed) into = *parsed;
      return parsed.has_value();
    };
    bool known = true;
    if (EqualsNoCase(item.Name, "Table")) {
      known = has_table = ReadTable(value, line);
    } else if (EqualsNoCase(item.Name, "X")) {
      line.X = value;
    } else if (EqualsNoCase(item.Name, "Y")) {
      line.Y = value;
    } else if (EqualsNoCase(item.Name, "Rows")) {
      line.Rows = ReadRows(value);
      known = line.Rows.has_value();
    } else if (EqualsNoCase(item.Name, "Line")) {
      known = number(line.LineStyle);
    } else if (EqualsNoCase(item.Name, "Symbol")) {
      known = number(line.Symbol);
    } else if (EqualsNoCase(item.Name, "Color")) {
      const std::optional<int> color = ReadColor(value);
      known = color.has_value();
      line.Color = color.value_or(0);
    } else if (EqualsNoCase(item.Name, "RIGHT") && !item.Value) {
      line.Right = true;
    } else {
      known = false;
    }
    if (!known) return refuse(item.Value ? item.Name + "=" + value : item.Name);
  }
  if (!has_table) return refuse(std::string(argument));
  if (line.X.empty() || line.Y.empty()) return refuse(std::string(argument));
  return line;
}

std::string KindWord(TableKind kind) {
  std::string name(TableKindName(kind));
  return name.substr(0, name.find(' '));
}

// Makes the curve of one recorded line, as the setup would with the line's choices.
bool ReplayPlotLine(std::string_view word, std::string_view argument, bool overlay) {
  std::optional<PlotLine> line = ParsePlotLine(word, argument, overlay);
  if (!line) return false;
  MeasureStandardFont();
  if (overlay) {
    if (line->PlotNo == 0) line->PlotNo = g_plots.ShownPlot;
    if (!PlotOf(line->PlotNo))
      return FailWithText(fmt::format("There is no plot {} to overlay.", line->PlotNo));
  }
  const bool bar = !overlay && line->Symbol >= kBarSymbolBase;
  PlotSetup setup = overlay ? PlotSetup::ForOverlay(line->PlotNo) : PlotSetup::ForNewPlot(bar);
  const auto give_up = [&](bool result) {
    if (!overlay) DisposePlot(setup.CurvePlot);
    if (!overlay && g_plots.ShownPlot == 0) g_plots.ShownPlot = std::min(setup.ShownPlot, PlotCount());
    return result;
  };
  setup.SetTable(line->Kind, line->TableNo);
  if (!setup.Table()) return give_up(Fail(Msg::PlotTableMissing, KindWord(line->Kind)));
  const std::optional<ColumnEntry> x = setup.ColumnByName(line->X);
  if (!x) return give_up(Fail(Msg::NotInTable, line->X, KindWord(line->Kind)));
  const std::optional<ColumnEntry> y = setup.ColumnByName(line->Y);
  if (!y) return give_up(Fail(Msg::NotInTable, line->Y, KindWord(line->Kind)));

  PlotChoices choices = ProposeChoices(setup, x->Column, {y->Column});
  if (line->Rows) {
    choices.FirstRow = line->Rows->first - setup.RowOffset();
    choices.LastRow = line->Rows->second - setup.RowOffset();
  }
  choices.LineStyle = line->LineStyle;
  choices.Symbol = bar ? line->Symbol - kBarSymbolBase : line->Symbol;
  choices.Color = line->Color;
  if (line->Right) {
    choices.Y = ProposeAxis(setup, {y->Column});
    choices.Y.SideShown = true;
    choices.Y.Side = kSecondarySide;
  }
  const CommitResult result = CommitPlot(setup, choices);
  if (!result.Done) {
    if (!Failed())
      FailWithText(fmt::format("The plot of {} against {} could not be made.", line->Y, line->X));
    return give_up(false);
  }
  ShowCommittedPlot(setup.CurvePlot, setup.ShownPlot);
  return true;
}

void DeletePlotCommand(std::string_view argument) {
  const std::optional<int> number = ParsePlainInteger(Trim(argument));
  if (!number) return void(FailUnrecognized("DeletePlot " + std::string(argument)));
  const int plot_no = *number == 0 ? g_plots.ShownPlot : *number;
  if (!PlotOf(plot_no)) return void(FailWithText(fmt::format("There is no plot {} to delete.", *number)));
  DeletePlotWithButtons(plot_no);
  ShowCommittedPlot(g_plots.ShownPlot);
}

}  // namespace

void AddPlotWords() {
  AddMacroWord({"NewPlot", [](std::string_view argument) { ReplayPlotLine("NewPlot", argument, false); }});
  AddMacroWord(
      {"OverlayPlot", [](std::string_view argument) { ReplayPlotLine("OverlayPlot", argument, true); }});
  AddMacroWord({"DeletePlot", DeletePlotCommand});
}

}  // namespace zor
