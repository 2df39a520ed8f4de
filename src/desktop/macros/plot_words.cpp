/*
 * Turns macro lines about plots into calls on the plot engine. Except for DeletePlot, whose
 * argument is a single number, a line is split into items of a name with an optional value. These
 * are checked in full before a plot is touched, so a misspelt keyword changes nothing. Refusals go
 * through Fail or its relatives, and the handler then returns early. Where a line names its plot
 * by number, 0 stands for g_plots.ShownPlot. The handlers end by calling ShowCommittedPlot, so the
 * window follows what was done.
 */
#include "desktop/macros/plot_words.h"

#include <fmt/format.h>

#include "desktop/macros/macro_words.h"
#include "desktop/plotsetup/plot_window_link.h"
#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/diagram/plot_buttons.h"
#include "engine/platform/text.h"
#include "engine/plot/colors.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"
#include "engine/plotsetup/modify_axis.h"
#include "engine/plotsetup/modify_plot.h"

namespace zor {
namespace {

// What a recorded NewPlot or OverlayPlot line says; the rest takes what the setup proposes.
struct PlotLine {
  // Set only by an overlay line, where 0 is later replaced by the shown plot.
  int PlotNo = 0;
  TableKind Kind = TableKind::Parametric;
  // Stays 0 for the Arrays table, whose keyword carries no number.
  int TableNo = 0;
  std::string X;
  std::string Y;
  // Row numbers as the line gives them; ReplayPlotLine shifts them by the setup's row offset.
  std::optional<std::pair<int, int>> Rows;
  int LineStyle = 1;
  // In a NewPlot line a value of kBarSymbolBase or more asks for a bar plot.
  int Symbol = 0;
  int Color = 0;
  bool Right = false;
};

// Splits a table's keyword into kind and number: "LOOK3" fails the PAR test, matches LOOK, and
// leaves "3", giving Lookup and 3. The line is written to only when both parts are good.
bool ReadTable(std::string_view text, PlotLine& line) {
  const auto numbered = [&](std::string_view prefix, TableKind kind) {
    if (!StartsWithNoCase(text, prefix)) return false;
    const std::optional<int> number = ParsePlainInteger(text.substr(prefix.size()));
    if (!number) return false;
    line.Kind = kind;
    line.TableNo = *number;
    return true;
  };
  // The whole text must match here, so "ARR1" is refused: no prefix below fits it either.
  if (EqualsNoCase(text, "ARR")) {
    line.Kind = TableKind::Arrays;
    return true;
  }
  return numbered("PAR", TableKind::Parametric) || numbered("LOOK", TableKind::Lookup) ||
         numbered("INT", TableKind::Integral);
}

// A colour is a number in NewPlot lines and a name in OverlayPlot lines; either is taken.
std::optional<int> ReadColor(std::string_view text) {
  // The number is tried first, so a colour name is looked up only for text that is not a plain
  // integer.
  if (const std::optional<int> number = ParsePlainInteger(text)) return number;
  return ColorByName(text);
}

// Reads the items into a PlotLine, or reports the first one it can't use and returns nothing. An
// overlay line must open with a bare plot number; a new plot's line has options from the first
// item on.
std::optional<PlotLine> ParsePlotLine(std::string_view word, std::string_view argument, bool overlay) {
  PlotLine line;
  const std::vector<MacroItem> items = SplitMacroItems(argument);
  const auto refuse = [](std::string_view item) -> std::optional<PlotLine> {
    Fail(Msg::UnknownPlotOption, item);
    return std::nullopt;
  };
  size_t at = 0;
  if (overlay) {
    // A first item with a value, such as "Table=PAR1", is an option and not a plot number, so the
    // whole line is refused.
    const std::optional<int> number =
        items.empty() || items[0].Value ? std::nullopt : ParsePlainInteger(items[0].Name);
    if (!number) return refuse(fmt::format("{} {}", word, argument));
    line.PlotNo = *number;
    at = 1;
  }
  bool has_table = false;
  for (; at < items.size(); ++at) {
    const MacroItem& item = items[at];
    // An item without a value reads as empty text. A bare "X" or "Y" therefore gets through the
    // loop and is caught by the check for empty names after it.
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
      line.Rows = ParsePlainRange(value);
      known = line.Rows.has_value();
    } else if (EqualsNoCase(item.Name, "Line")) {
      known = number(line.LineStyle);
    } else if (EqualsNoCase(item.Name, "Symbol")) {
      known = number(line.Symbol);
    } else if (EqualsNoCase(item.Name, "Color")) {
      const std::optional<int> color = ReadColor(value);
      known = color.has_value();
      // The 0 is never plotted: with no colour read, known is false and the line is refused below.
      line.Color = color.value_or(0);
    } else if (EqualsNoCase(item.Name, "RIGHT") && !item.Value) {
      // RIGHT must stand alone; "RIGHT=1" drops to the last branch and is refused.
      line.Right = true;
    } else {
      known = false;
    }
    // One unknown item refuses the whole line. The message repeats it as written, with its value
    // if it had one.
    if (!known) return refuse(item.Value ? item.Name + "=" + value : item.Name);
  }
  // Table, X and Y have no defaults, so a line without one of them is refused as a whole.
  if (!has_table) return refuse(std::string(argument));
  if (line.X.empty() || line.Y.empty()) return refuse(std::string(argument));
  return line;
}

// Makes the curve of one recorded line, as the setup would with the line's choices.
bool ReplayPlotLine(std::string_view word, std::string_view argument, bool overlay) {
  std::optional<PlotLine> line = ParsePlotLine(word, argument, overlay);
  if (!line) return false;
  MeasureStandardFont();
  if (overlay) {
    // Resolved before the lookup, so the message below names the plot that was really looked for.
    if (line->PlotNo == 0) line->PlotNo = g_plots.ShownPlot;
    if (!PlotOf(line->PlotNo))
      return FailWithText(fmt::format("There is no plot {} to overlay.", line->PlotNo));
  }
  // An overlay joins a plot that already exists, so its symbol number never selects a bar plot and
  // is passed on unchanged.
  const bool bar = !overlay && line->Symbol >= kBarSymbolBase;
  PlotSetup setup = overlay ? PlotSetup::ForOverlay(line->PlotNo) : PlotSetup::ForNewPlot(bar);
  // From here on a failure must leave through give_up. For a new plot it disposes of the plot the
  // setup was working on; an overlay's plot was there before and must stay. It hands back the
  // result it is given, so reporting and clearing up fit in one return.
  const auto give_up = [&](bool result) {
    if (!overlay) DisposePlot(setup.CurvePlot);
    // If no plot is shown after the disposal, the number kept in the setup is taken again, held to
    // PlotCount() so that it can't point past the end of the list.
    if (!overlay && g_plots.ShownPlot == 0) g_plots.ShownPlot = std::min(setup.ShownPlot, PlotCount());
    return result;
  };
  setup.SetTable(line->Kind, line->TableNo);
  if (!setup.Table()) return give_up(Fail(Msg::PlotTableMissing, TableKindWord(line->Kind)));
  const std::optional<ColumnEntry> x = setup.ColumnByName(line->X);
  if (!x) return give_up(Fail(Msg::NotInTable, line->X, TableKindWord(line->Kind)));
  const std::optional<ColumnEntry> y = setup.ColumnByName(line->Y);
  if (!y) return give_up(Fail(Msg::NotInTable, line->Y, TableKindWord(line->Kind)));

  // The proposal fills in all the choices and the line then overrides some. Line style, symbol and
  // colour are overwritten even when the line omits them, with PlotLine's defaults; the rows only
  // when given.
  PlotChoices choices = ProposeChoices(setup, x->Column, {y->Column});
  if (line->Rows) {
    // The choices count rows without the offset: with a RowOffset() of 4, rows 5 to 14 become 1 to
    // 10.
    choices.FirstRow = line->Rows->first - setup.RowOffset();
    choices.LastRow = line->Rows->second - setup.RowOffset();
  }
  choices.LineStyle = line->LineStyle;
  // Takes off the base that marked the plot as a bar plot, so kBarSymbolBase + 3 becomes symbol 3.
  choices.Symbol = bar ? line->Symbol - kBarSymbolBase : line->Symbol;
  choices.Color = line->Color;
  if (line->Right) {
    // The new proposal replaces the whole Y axis choice, so the side has to be set after it.
    choices.Y = ProposeAxis(setup, {y->Column});
    choices.Y.SideShown = true;
    choices.Y.Side = kSecondarySide;
  }
  const CommitResult result = CommitPlot(setup, choices);
  if (!result.Done) {
    // An error already reported by CommitPlot is more exact, so the general message is used only
    // when there is none.
    if (!Failed())
      FailWithText(fmt::format("The plot of {} against {} could not be made.", line->Y, line->X));
    return give_up(false);
  }
  // The plot is kept from here on, which is why this path does not go through give_up.
  ShowCommittedPlot(setup.CurvePlot, setup.ShownPlot);
  return true;
}

// Takes a single plot number, where 0 deletes the shown plot.
void DeletePlotCommand(std::string_view argument) {
  const std::optional<int> number = ParsePlainInteger(Trim(argument));
  if (!number) return void(FailUnrecognized("DeletePlot " + std::string(argument)));
  const int plot_no = *number == 0 ? g_plots.ShownPlot : *number;
  if (!PlotOf(plot_no)) return void(FailWithText(fmt::format("There is no plot {} to delete.", *number)));
  DeletePlotWithButtons(plot_no);
  // ShownPlot is read again after the deletion, since the number from before may no longer fit.
  ShowCommittedPlot(g_plots.ShownPlot);
}

// A ModifyAxis line says all that the dialog showed: what it leaves out was off. A refused entry puts the
// plot back and names the keyword.
struct AxisLine {
  // Without a Plot item the line applies to the shown plot.
  std::optional<int> PlotNo;
  bool AutoScale = false;
  // Limits stay as text because the form's boxes hold text. The editor judges them later, and a
  // refused one can be quoted back.
  std::optional<std::string> Min, Max, Interval;
  std::optional<std::string> Size;
  std::optional<std::pair<bool, bool>> Style;  // bold, italic
  std::optional<int> Color;
  // Three states: Linear sets false, Log sets true, and with neither the axis keeps the scale it
  // has in the form's defaults.
  std::optional<bool> Log;
  bool LogTicks = false;
  bool Grid = false;
  // Unlike Grid, this is on when the line does not mention it.
  bool ShowScale = true;
  std::optional<std::pair<char, int>> Format;
};

// "None" is a real answer, neither bold nor italic, and differs from the empty result, which makes
// the caller refuse the item.
std::optional<std::pair<bool, bool>> ReadFontStyle(std::string_view text) {
  if (EqualsNoCase(text, "None")) return std::pair{false, false};
  if (EqualsNoCase(text, "Bold")) return std::pair{true, false};
  if (EqualsNoCase(text, "Italic")) return std::pair{false, true};
  if (EqualsNoCase(text, "BoldItalic")) return std::pair{true, true};
  return std::nullopt;
}

// Takes one letter and one digit: "f3" gives 'F' and 3, while "F10" is refused for its length.
std::optional<std::pair<char, int>> ReadScaleFormat(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  // The cast matters because toupper is undefined for a negative char.
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter != 'A' && letter != 'E' && letter != 'F') return std::nullopt;
  if (!std::isdigit(static_cast<unsigned char>(text[1]))) return std::nullopt;
  return std::pair{letter, text[1] - '0'};
}

// Empty for anything but ON or OFF, so that the caller can tell a bad word from OFF.
std::optional<bool> ReadOnOff(std::string_view text) {
  if (EqualsNoCase(text, "ON")) return true;
  if (EqualsNoCase(text, "OFF")) return false;
  return std::nullopt;
}

// Starts at the second item, since the first is the axis name that ModifyAxisCommand reads. Bare
// flags are tested first, then the keywords that need a value. When a keyword is repeated, the
// last one counts.
std::optional<AxisLine> ParseAxisLine(const std::vector<MacroItem>& items) {
  AxisLine line;
  for (size_t at = 1; at < items.size(); ++at) {
    const MacroItem& item = items[at];
    const std::string value = item.Value.value_or("");
    // Min, Max, Int and Size leave this as it is, so whatever text they carry passes here and is
    // judged by the editor's Accept.
    bool known = item.Value.has_value();
    const auto flag = [&](std::string_view name) { return !item.Value && EqualsNoCase(item.Name, name); };
    if (flag("AutoScale")) {
      line.AutoScale = known = true;
    } else if (flag("Linear") || flag("Log")) {
      line.Log = EqualsNoCase(item.Name, "Log");
      known = true;
    } else if (flag("Ticks239")) {
      line.LogTicks = known = true;
    } else if (!item.Value) {
      // Stops bare words that are not flags, so the branches below can rely on there being a
      // value.
      known = false;
    } else if (EqualsNoCase(item.Name, "Plot")) {
      line.PlotNo = ParsePlainInteger(value);
      known = line.PlotNo.has_value();
    } else if (EqualsNoCase(item.Name, "Min")) {
      line.Min = value;
    } else if (EqualsNoCase(item.Name, "Max")) {
      line.Max = value;
    } else if (EqualsNoCase(item.Name, "Int")) {
      line.Interval = value;
    } else if (EqualsNoCase(item.Name, "Size")) {
      line.Size = value;
    } else if (EqualsNoCase(item.Name, "Style")) {
      line.Style = ReadFontStyle(value);
      known = line.Style.has_value();
    } else if (EqualsNoCase(item.Name, "Color")) {
      line.Color = ReadColor(value);
      known = line.Color.has_value();
    } else if (EqualsNoCase(item.Name, "Grids")) {
      const std::optional<bool> on = ReadOnOff(value);
      // The fallback has no effect, as an unreadable word also clears known and the line is
      // refused.
      line.Grid = on.value_or(false);
      known = on.has_value();
    } else if (EqualsNoCase(item.Name, "ShowScale")) {
      const std::optional<bool> on = ReadOnOff(value);
      line.ShowScale = on.value_or(true);
      known = on.has_value();
    } else if (EqualsNoCase(item.Name, "Format")) {
      line.Format = ReadScaleFormat(value);
      known = line.Format.has_value();
    } else {
      known = false;
    }
    if (!known) {
      Fail(Msg::UnknownPlotOption, item.Value ? item.Name + "=" + value : item.Name);
      return std::nullopt;
    }
  }
  return line;
}

// Fills the axis editor's form from the line and submits it as one change. The line is parsed
// before the editor is opened, so a bad keyword needs no undoing.
void ModifyAxisCommand(std::string_view argument) {
  const std::vector<MacroItem> items = SplitMacroItems(argument);
  const std::string axis_name = items.empty() ? std::string() : items[0].Name;
  const std::optional<PlotAxis> axis =
      items.empty() || items[0].Value ? std::nullopt : AxisByMacroName(axis_name);
  if (!axis) return void(FailWithText("Unrecognized AXIS=" + axis_name));
  const std::optional<AxisLine> line = ParseAxisLine(items);
  if (!line) return;
  const int plot_no = line->PlotNo.value_or(g_plots.ShownPlot);
  std::optional<AxisEditor> editor = AxisEditor::Open(plot_no, *axis);
  if (!editor) return void(Fail(Msg::UnknownPlotOption, fmt::format("Plot={}", plot_no)));
  // The plot is chosen before the axis is read, so that what follows works on it.
  ShowCommittedPlot(plot_no, g_plots.ShownPlot);
  // Starting from the axis's own values means that an optional entry the line omits stays as it
  // was.
  std::optional<AxisForm> form = editor->Defaults();
  if (!form) return void(Fail(Msg::UnknownPlotOption, "AXIS=" + axis_name));

  // Marks a box as edited only when the line gave it a value, so an untouched limit keeps its
  // default and its flag.
  const auto limit = [](const std::optional<std::string>& text, std::string& box, bool& edited) {
    if (!text) return;
    box = *text;
    edited = true;
  };
  limit(line->Min, form->Min, form->MinEdited);
  limit(line->Max, form->Max, form->MaxEdited);
  // The interval has no edited flag in use here; this variable only takes the one that limit
  // writes.
  bool unused = false;
  limit(line->Interval, form->Interval, unused);
  // AutoScale wins over limits in the same line. "Min=0 Max=10" without it turns automatic scaling
  // off, and a line with none of these leaves the setting alone.
  if (line->AutoScale) {
    form->AutoScale = true;
  } else if (line->Min || line->Max || line->Interval) {
    form->AutoScale = false;
  }
  if (line->Size) form->Size = *line->Size;
  if (line->Style) std::tie(form->Bold, form->Italic) = *line->Style;
  if (line->Color) form->Color = *line->Color;
  if (line->Log) form->Log = *line->Log;
  // These three are set even when the line omits them, so a missing Grids item turns the grid off.
  form->LogTicks = line->LogTicks;
  form->Grid = line->Grid;
  form->ShowScale = line->ShowScale;
  if (line->Format) std::tie(form->StyleLetter, form->Digits) = *line->Format;

  // The callback returns true without asking anyone, so the macro does not stop for an answer.
  const AxisField refused = editor->Accept(*form, [](const std::string&, std::string_view) { return true; });
  if (refused != AxisField::None) {
    // Cancelled before the error is reported; the form is a separate copy, so its texts can still
    // be quoted below.
    editor->Cancel();
    const auto keyword = [&](std::string_view name, const std::string& text) {
      return fmt::format("{}={}", name, text);
    };
    switch (refused) {
      case AxisField::Min:
        Fail(Msg::UnknownPlotOption, keyword("Min", form->Min));
        break;
      case AxisField::Max:
        Fail(Msg::UnknownPlotOption, keyword("Max", form->Max));
        break;
      case AxisField::Interval:
        Fail(Msg::UnknownPlotOption, keyword("Int", form->Interval));
        break;
      case AxisField::Size:
        Fail(Msg::UnknownPlotOption, keyword("Size", form->Size));
        break;
      // The other fields have no case of their own, so the message names the axis.
      default:
        Fail(Msg::UnknownPlotOption, "AXIS=" + axis_name);
        break;
    }
  }
  // Reached after a refusal as well, so that the window shows the plot as Cancel left it.
  ShowCommittedPlot(plot_no);
}

// "ModifyPlot 2 Width=15 cm Height=10 cm": the size of the plot's frame, all that the dialog records.
void ModifyPlotCommand(std::string_view argument) {
  const std::vector<MacroItem> items = SplitMacroItems(argument);
  // The plot number must come first and bare; 0 means the shown plot.
  const std::optional<int> number =
      items.empty() || items[0].Value ? std::nullopt : ParsePlainInteger(items[0].Name);
  if (!number) return void(FailUnrecognized("ModifyPlot " + std::string(argument)));
  const int plot_no = *number == 0 ? g_plots.ShownPlot : *number;
  MPRRec* plot = PlotOf(plot_no);
  if (!plot) return void(Fail(Msg::UnknownPlotOption, fmt::format("Plot={}", *number)));
  struct Size {
    // The entry as written, unit included, for use in messages: "Width=15 cm".
    std::string Keyword;
    std::optional<Real> Value;
    SizeUnit Unit = SizeUnit::Inches;
  };
  std::optional<Size> width;
  std::optional<Size> height;
  // A size may be followed by a bare unit, which is taken together with it. In "2 Width=15 cm
  // Height=10 cm" the loop reads Width=15 at item 1, takes "cm" at item 2, and goes on with
  // Height=10 at item 3. Without a unit, inches apply.
  for (size_t at = 1; at < items.size(); ++at) {
    const MacroItem& item = items[at];
    const bool is_width = EqualsNoCase(item.Name, "Width");
    if (!item.Value || (!is_width && !EqualsNoCase(item.Name, "Height")))
      return void(Fail(Msg::UnknownPlotOption, item.Value ? item.Name + "=" + *item.Value : item.Name));
    Size size{item.Name + "=" + *item.Value, TextToNumber(*item.Value)};
    if (at + 1 < items.size() && !items[at + 1].Value) {
      const std::optional<SizeUnit> unit = SizeUnitByName(items[at + 1].Name);
      if (!unit) return void(Fail(Msg::UnknownPlotOption, items[at + 1].Name));
      size.Unit = *unit;
      // Moves past the unit; otherwise the next round would refuse it as an unknown option.
      size.Keyword += " " + items[++at].Name;
    }
    (is_width ? width : height) = size;
  }
  // Both sizes are required. A value that is not a number is quoted as written, a missing size by
  // its keyword alone.
  if (!width || !width->Value) return void(Fail(Msg::UnknownPlotOption, width ? width->Keyword : "Width"));
  if (!height || !height->Value)
    return void(Fail(Msg::UnknownPlotOption, height ? height->Keyword : "Height"));
  // Each size is converted with its own unit, so width and height may be given in different ones.
  const Real width_inches = InchesOf(*width->Value, width->Unit);
  switch (SetFrameSize(*plot, width_inches, InchesOf(*height->Value, height->Unit), SizeUnit::Inches)) {
    case SizeRefusal::Width:
      return void(Fail(Msg::UnknownPlotOption, width->Keyword));
    case SizeRefusal::Height:
      return void(Fail(Msg::UnknownPlotOption, height->Keyword));
    case SizeRefusal::None:
      break;
  }
  // Passed only when the new size was accepted, so a refused line does not mark the document as
  // changed.
  MarkDocumentChanged();
  ShowCommittedPlot(plot_no, g_plots.ShownPlot);
}

}  // namespace

// The two lambdas drop ReplayPlotLine's result, because each of its failures has been reported by
// the time it returns.
void AddPlotWords() {
  AddMacroWord({"NewPlot", [](std::string_view argument) { ReplayPlotLine("NewPlot", argument, false); }});
  AddMacroWord(
      {"OverlayPlot", [](std::string_view argument) { ReplayPlotLine("OverlayPlot", argument, true); }});
  AddMacroWord({"DeletePlot", DeletePlotCommand});
  AddMacroWord({"ModifyAxis", ModifyAxisCommand});
  AddMacroWord({"ModifyPlot", ModifyPlotCommand});
  AddPropertyPlotWords();
  AddContourPlotWords();
}

}  // namespace zor
