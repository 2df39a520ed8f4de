// NEWCONTOURPLOT lines, as the X-Y-Z Plot Setup records them:
//   NEWCONTOURPLOT  TABLE=LOOK1  X=x  Y=y  Z=z  TYPE=ColorBands  LEGEND=YES  RESOLUTION=0  ZINT=0.25
// Limits that the line leaves out are proposed as the dialog would; a line without Z= reads the whole
// table as a grid of heights.

#include <fmt/format.h>

#include "desktop/macros/macro_words.h"
#include "desktop/macros/plot_words.h"
#include "desktop/plotsetup/contour_setup_dialog.h"
#include "desktop/plotsetup/plot_window_link.h"
#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/platform/text.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"

namespace zor {
namespace {

// The place of a named column in the lists, from 1; 0 when there is none.
int ListPlace(const std::vector<ColumnEntry>& columns, std::string_view name) {
  // Case is ignored and the first match wins, so with columns T, P and h the name "p" gives 2.
  for (size_t k = 0; k < columns.size(); ++k) {
    if (EqualsNoCase(columns[k].Name, name)) return static_cast<int>(k) + 1;
  }
  return 0;
}

// A table named by its tab, in quotes.
std::optional<TableChoice> TableByTabName(std::string_view name) {
  // The size test keeps front() and back() away from an empty name, and keeps a lone quote from
  // counting as both ends. Only a matching pair is taken off: 'Runs' becomes Runs, while "Runs'
  // stays as it is and will hardly match a tab.
  if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
    name = name.substr(1, name.size() - 2);
  // Parametric tables are searched first, so one of them wins over a lookup table with the same
  // tab name.
  for (const TableKind kind : {TableKind::Parametric, TableKind::Lookup}) {
    const Numbered<TableRec>& tables = TablesOf(kind).Tables;
    for (int n = 1; n <= tables.Count(); ++n) {
      if (EqualsNoCase(tables[n].TableName, name)) return TableChoice{kind, n};
    }
  }
  return std::nullopt;
}

// Overwrites all three limits of the axis with proposed texts, so it has to run before the limits
// written on the line are applied. Column 0 is passed when the heights fill the whole table.
void Propose(const PlotSetup& tables, ContourAxisChoices& axis, int column, ContourAxis which) {
  const ContourProposal proposal = ProposeContourLimits(tables, column, which, false);
  const ProposalTexts texts = ProposalBoxes(proposal, which, {NumberStyle::Auto, 3});
  axis.Min = texts.Min;
  axis.Max = texts.Max;
  axis.Step = texts.Step;
}

// A 3-D plot's line carries "TYPE=" with nothing after it, which the item reader would join with the next
// item: the empty type is written out as an empty quoted word.
std::string MarkEmptyType(std::string_view argument) {
  std::string text(argument);
  for (size_t at = 0; at + 5 <= text.size(); ++at) {
    // TYPE= counts only at the start of the text or after a blank, so that the end of a longer key
    // is not mistaken for it.
    if ((at > 0 && text[at - 1] != ' ' && text[at - 1] != '\t') || !EqualsNoCase(text.substr(at, 5), "TYPE="))
      continue;
    const size_t next = text.find_first_not_of(" \t", at + 5);
    const size_t end = next == std::string::npos ? text.size() : text.find_first_of(" \t", next);
    // A following word that holds '=' is the next item, so the type was empty: "TYPE= LEGEND=YES"
    // becomes TYPE="" LEGEND=YES, while "TYPE= Gradient" is left alone. The npos test comes first
    // because substr would throw on that position.
    if (next == std::string::npos || text.substr(next, end - next).find('=') != std::string::npos)
      text.insert(at + 5, "\"\"");
    break;
  }
  return text;
}

// Works in a fixed order: read every item, find the table, find the columns, propose limits, lay
// the written limits over them, then make the plot. Each problem leaves a pending error and
// returns before anything is plotted.
void NewContourPlotCommand(std::string_view argument) {
  const std::vector<MacroItem> items = SplitMacroItems(MarkEmptyType(argument));
  std::optional<TableChoice> table;
  std::string x_name, y_name;
  // Kept optional because leaving Z out selects the grid form, whereas an empty "Z=" counts as
  // given and later fails as a column that is not in the table.
  std::optional<std::string> z_name;
  ContourChoices choices;
  // No item of the line sets the gridding method, so the remembered one is used.
  choices.Method = RememberedGriddingMethod();
  std::vector<std::pair<std::string, std::string>> limits;
  for (const MacroItem& item : items) {
    const std::string value = item.Value.value_or("");
    const std::string& key = item.Name;
    bool known = true;
    if (EqualsNoCase(key, "TABLE")) {
      // The value is read as a table choice first and tried as a tab name only when that fails.
      table = ReadTableChoice(value);
      if (!table) table = TableByTabName(value);
      known = table.has_value();
    } else if (EqualsNoCase(key, "X")) {
      x_name = value;
    } else if (EqualsNoCase(key, "Y")) {
      y_name = value;
    } else if (EqualsNoCase(key, "Z")) {
      z_name = value;
    } else if (EqualsNoCase(key, "TYPE")) {
      // A 3-D plot records an empty type.
      if (value.empty() || value == "\"\"") {
        choices.Type = ContourType::Surface;
      } else if (EqualsNoCase(value, "ISOMETRIC")) {
        choices.Type = ContourType::Lines;
      } else if (StartsWithNoCase(value, "COLOR")) {
        choices.Type = ContourType::Bands;
      } else if (EqualsNoCase(value, "GRADIENT")) {
        choices.Type = ContourType::Gradient;
      } else {
        known = false;
      }
    } else if (EqualsNoCase(key, "LEGEND")) {
      known = EqualsNoCase(value, "YES") || EqualsNoCase(value, "NO");
      choices.Label = EqualsNoCase(value, "YES");
    } else if (EqualsNoCase(key, "RESOLUTION")) {
      const std::optional<int> position = ParsePlainInteger(value);
      // A position that is no integer or lies outside 0 to kResolutionSteps is refused, not
      // clamped.
      known = position && *position >= 0 && *position <= kResolutionSteps;
      choices.Resolution = position.value_or(0);
    } else if (key.size() == 4 && (key[0] == 'X' || key[0] == 'Y' || key[0] == 'Z' || key[0] == 'x' ||
                                   key[0] == 'y' || key[0] == 'z')) {
      // Held back until the proposals are in, which would otherwise overwrite them. Any
      // four-character key that begins with X, Y or Z gets this far; one such as XFOO is refused
      // in the loop over the limits below.
      limits.emplace_back(key, value);
    } else {
      known = false;
    }
    if (!known) return void(Fail(Msg::UnknownPlotOption, item.Value ? key + "=" + value : key));
  }
  // TABLE= is the one item that no form of the line can do without.
  if (!table) return void(Fail(Msg::UnknownPlotOption, std::string(argument)));

  PlotSetup tables;
  tables.SetTable(table->Kind, table->Number);
  // A parametric or lookup table must also be found by its number; for the other kinds it is
  // enough that the setup has a table.
  const bool numbered = table->Kind == TableKind::Parametric || table->Kind == TableKind::Lookup;
  if (!tables.Table() || (numbered && !ChosenTable(*table)))
    return void(Fail(Msg::PlotTableMissing, TableKindWord(table->Kind)));
  const std::vector<ColumnEntry> columns = tables.Columns();
  const std::string kind_word(TableKindWord(table->Kind));
  choices.Kind = table->Kind;
  choices.TableNo = tables.TableNo();
  choices.TableData2D = !z_name.has_value();
  for (auto [name, place] : {std::pair{&x_name, &choices.XColumn}, std::pair{&y_name, &choices.YColumn}}) {
    *place = ListPlace(columns, *name);
    // In the grid form the X and Y names need not be columns, and a place of 0 is accepted.
    if (*place == 0 && !choices.TableData2D) return void(Fail(Msg::NotInTable, *name, kind_word));
  }
  const int rows = tables.TableRows();
  // Row numbers are shifted by the table's offset: 10 rows with an offset of 1 run from 0 to 9,
  // and with no offset from 1 to 10.
  choices.FirstRow = 1 - tables.RowOffset();
  choices.LastRow = rows - tables.RowOffset();
  if (choices.TableData2D) {
    const int count = static_cast<int>(columns.size());
    // The grid form counts plain positions from 1, so the shifted row numbers set above are
    // replaced.
    choices.FirstRow = 1;
    choices.LastRow = rows;
    choices.FirstColumn = 1;
    choices.LastColumn = count;
    // The step is a tenth of the count in whole numbers, but at least 1: 25 columns give 2, and 7
    // columns give 1 where the division gives 0.
    choices.X = {.Min = "1", .Max = std::to_string(count), .Step = std::to_string(std::max(count / 10, 1))};
    choices.Y = {.Min = "1", .Max = std::to_string(rows), .Step = std::to_string(std::max(rows / 10, 1))};
    ContourAxisChoices z;
    Propose(tables, z, 0, ContourAxis::Z);
    choices.LevelMin = z.Min;
    choices.LevelMax = z.Max;
    choices.LevelStep = z.Step;
  } else {
    choices.ZColumn = ListPlace(columns, *z_name);
    if (choices.ZColumn == 0) return void(Fail(Msg::NotInTable, *z_name, kind_word));
    Propose(tables, choices.X, choices.XColumn, ContourAxis::X);
    Propose(tables, choices.Y, choices.YColumn, ContourAxis::Y);
    ContourAxisChoices z;
    Propose(tables, z, choices.ZColumn, ContourAxis::Z);
    choices.LevelMin = z.Min;
    choices.LevelMax = z.Max;
    choices.LevelStep = z.Step;
  }
  // Written limits replace the proposals one by one, so "ZINT=0.25" alone keeps the proposed ZMIN
  // and ZMAX. When a key is repeated, the last one counts.
  for (const auto& [key, text] : limits) {
    const std::string upper = ToUpper(key);
    std::string* targets[] = {&choices.X.Min,    &choices.X.Max,    &choices.X.Step,
                              &choices.Y.Min,    &choices.Y.Max,    &choices.Y.Step,
                              &choices.LevelMin, &choices.LevelMax, &choices.LevelStep};
    // Runs parallel to targets above: the same index must mean the same limit in both, so change
    // them together.
    const char* names[] = {"XMIN", "XMAX", "XINT", "YMIN", "YMAX", "YINT", "ZMIN", "ZMAX", "ZINT"};
    bool found = false;
    for (size_t k = 0; k < std::size(names); ++k) {
      if (upper == names[k]) {
        *targets[k] = text;
        found = true;
      }
    }
    if (!found) return void(Fail(Msg::UnknownPlotOption, key + "=" + text));
  }
  choices.Title = fmt::format("Plot {}", PlotCount() + 1);
  MeasureStandardFont();
  // Both are read before the plot is made: the count shows afterwards whether a plot was added,
  // and the plot shown before is handed on to ShowCommittedPlot.
  const int shown_before = g_plots.ShownPlot;
  const int count_before = PlotCount();
  const ContourResult result = MakeContourPlot(choices);
  if (!result.Done) {
    // A more exact error that is already pending is kept; the general message only fills in when
    // there is none.
    if (!Failed()) FailWithText("The X-Y-Z plot could not be made.");
    return;
  }
  // Choices are remembered only after success. The table number goes in counted from 0, so table 3
  // is passed as 2, and a number of 0 is held at 0.
  RememberContourChoices(choices, std::max(table->Number - 1, 0));
  if (PlotCount() > count_before) ShowCommittedPlot(PlotCount(), shown_before);
}

}  // namespace

void AddContourPlotWords() { AddMacroWord({"NEWCONTOURPLOT", NewContourPlotCommand}); }

}  // namespace zor
