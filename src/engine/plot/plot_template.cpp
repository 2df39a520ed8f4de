/*
 * Writes the look of a plot as commented lines of numbers, and applies such a text to another
 * plot. Both directions pass through one record of plain integers: saving fills it from a plot and
 * prints it, loading parses the whole text into it before the plot is touched. A single walker
 * fixes the order of the lines for writer and reader alike. Applying runs in a set order: the
 * frame must be in place before texts are sorted into those inside and outside it, and the axis
 * styles before the titles are centred.
 */
#include "engine/plot/plot_template.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <span>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// The setters skip exactly this value. Its neighbours -98 and -100 are ordinary numbers wherever
// negatives are accepted, as for tick lengths and angles.
constexpr int kUnchanged = -99;
constexpr int kLargestValue = 32767;  // documents store 16 bits
// This limit and the next two are the last indexes of the name lists below: 8 fonts, 8 styles, 17
// colours. A longer list needs its limit raised too, or loading cuts back or ignores the new
// numbers.
constexpr int kLastFont = 7;
constexpr int kLastStyle = 7;
constexpr int kLastColor = 16;
constexpr int kSmallestSymbol = 4;
constexpr int kLargestSymbol = 18;
constexpr std::string_view kComment = "\\\\";
// The order of the four values on the per-axis lines of the file, as the comments on those lines
// tell the user. Index 2 is the top axis and 3 the right one, which the label shifts rely on.
constexpr std::array kAxisOrder = {kBottomX, kLeftY, kTopX, kRightY};

// clang-format off
// Template files name colour 15 otherwise than macro lines do.
constexpr std::string_view kTemplateColorNames[] = {
    "Black", "Blue", "Red", "Green", "Purple", "Maroon", "Yellow", "Lime", "Olive", "Aqua", "Gray", "Fuchsia",
    "Navy", "Teal", "Silver", "LtGray", "White"};
constexpr std::string_view kFontNames[] = {
    "Arial", "Arial", "Times New Roman", "Courier New", "Symbol", "Century SchoolBk", "Bookman Old Style",
    "MS Sans Serif"};
// The index is a sum of bold 1, italic 2 and underline 4, so 5 is bold underline. StyleOfCodes
// builds its result on the same sums.
constexpr std::string_view kStyleNames[] = {
    "none", "bold", "italic", "bold italic", "underline", "bold underline", "italic underline",
    "bold italic underline"};
constexpr std::string_view kSymbolNames[] = {
    "none", "open circle", "open square", "open triangle (up)", "open butterfly (horz)", "open triangle (down)",
    "open butterfly (vert)", "open diamond", "filled circle", "filled square", "filled triangle (up)",
    "filled butterfly (horz)", "filled triangle (down)", "filled butterfly (vert)", "filled diamond", "x",
    "filled bar", "crosshatched bar", "diagonal bar (NE)", "diagonal bar (NW)", "rectangular fill bar",
    "open bar"};
// clang-format on

struct TextLook {
  int Font = 0;
  int Size = 0;
  int Style = 0;
  int Color = 0;
};

using Pair = std::array<int, 2>;
using PerAxis = std::array<int, 4>;    // in kAxisOrder
using CurveLook = std::array<int, 3>;  // line, symbol, colour

// After parsing, the fields hold the numbers as the file gave them, possibly -99 or outside the
// range of a setting. Ranges are checked only when the values are applied.
struct PlotTemplate {
  Pair WindowSize = {};
  Pair FrameOrigin = {};
  Pair FrameSize = {};
  PerAxis AutoScale = {};
  int ThickFrame = 0;
  int FrameColor = 0;
  int Background = 0;
  int GridStyle = 0;
  int GridColor = 0;
  int TickLength = 0;
  int MinorTickLength = 0;
  TextLook Axes;  // a negative size also centres the axis titles
  PerAxis Angles = {};
  // Only the top and right entries carry a shift. The first two are written as 0 and ignored on
  // loading.
  PerAxis Shifts = {};
  // Stays at this value in the template of a plot without curves, so that applying it leaves
  // symbol sizes alone.
  int SymbolSize = kUnchanged;
  TextLook Labels;
  TextLook Legends;
  // The count as the file states it. Curves can be shorter, because parsing stops at the number of
  // curves in the receiving plot.
  int CurveCount = 0;
  std::vector<CurveLook> Curves;
};

// Calls line(values, comment) for each line between the version and the curves.
template <typename Visitor>
void ForEachFixedLine(PlotTemplate& look, Visitor line) {
  // Wraps a lone integer as a span of length 1, so the visitor handles single values and groups in
  // the same way.
  const auto one = [&](int& value, std::string_view comment) { line(std::span(&value, 1), comment); };
  // The order of these calls is the file format. The reader goes by position and ignores the
  // comments, so a line inserted or moved here makes existing templates load into the wrong
  // fields. The spans are writable because the parser fills the record through them.
  line(look.WindowSize, "plot window width and height");
  line(look.FrameOrigin, "left and top of plot rectangle");
  line(look.FrameSize, "plot rectangle width and height");
  line(look.AutoScale, "auto axis scaling; bottom, left, top, right (0=off, 1=on)");
  one(look.ThickFrame, "border thickness (0=thin, 1=thick)");
  one(look.FrameColor, "border color number  (See color list below)");
  one(look.Background, "plot window background color number  (See color list below)");
  one(look.GridStyle, "grid line type  (0=solid, 1 = dotted)");
  one(look.GridColor, "grid line color number (See color list below)");
  one(look.TickLength, "major tick size (default=5, can be <0 for ticks outside of the plot rectangle)");
  one(look.MinorTickLength, "minor tick size (default=3)");
  one(look.Axes.Font, "axis font number (See font list below)");
  one(look.Axes.Size, "axis font size number (default=16, use a negative number to center text wrt axis)");
  one(look.Axes.Style, "axis style number (see list below)");
  one(look.Axes.Color, "axis color number (See color list below)");
  line(look.Angles, "angle of axis text, bottom, left, top, right");
  line(look.Shifts, "reverseshift axis position, 0 is default position");
  one(look.SymbolSize, "symbol size (4 to 18)");
  one(look.Labels.Font, "Axis label text font number (See font list below)");
  one(look.Labels.Size, "Axis label size number (default = 14)");
  one(look.Labels.Style, "Axis label style number (See style number list below)");
  one(look.Labels.Color, "Axis label color number (See color list below)");
  one(look.Legends.Font, "Legend text font number (See font list below)");
  one(look.Legends.Size, "Legend size number (Default=12)");
  one(look.Legends.Style, "Legend style number (See style list below)");
  one(look.Legends.Color, "Legend color number (See color number below)");
  one(look.CurveCount, "number of template plot lines in template");
}

TextLook LookOf(const PlotTextRec& text) {
  return {text.FontIndex, text.FontSize, text.FontStyle, text.ColorIndex};
}

// The style that codes such as \b and \i at the start of a text give it.
int StyleOfCodes(std::string_view text) {
  // A code counts its position plus one: b gives 1, i gives 2 and - gives 4, matching the style
  // numbers. Moving a character changes the style it stands for.
  constexpr std::string_view kCodes = "bi?-";
  int style = 0;
  // Looks at the pairs at 0, 2 and 4, hence at most three codes. A text starting with \b\i gives 1
  // + 2 = 3, bold italic.
  for (size_t at = 0; at <= 4 && at + 1 < text.size(); at += 2) {
    if (text[at] == '\\' && Contains(kCodes, text[at + 1]))
      style += static_cast<int>(kCodes.find(text[at + 1])) + 1;
  }
  return style;
}

// The first text stands for all axis labels. A plot without texts falls back on the first entry of
// the text defaults in the options.
TextLook LabelLookOf(const MPRRec& plot) {
  if (plot.Texts.empty()) {
    const OptionsRec& options = g_settings.Options;
    return {options.PlotTextFont[0], options.PlotTextSize[0], options.PlotTextStyle[0],
            options.PlotTextColour[0]};
  }
  TextLook look = LookOf(plot.Texts.front());
  // A style of 0 may only mean that the style is written as codes inside the text, so those are
  // consulted before it is taken as plain.
  if (look.Style == 0) look.Style = StyleOfCodes(plot.Texts.front().Text);
  return look;
}

PlotTemplate TemplateOf(const MPRRec& plot) {
  const PlotSettingsRec& settings = plot.Settings;
  // The file has room for one axis font only, and the bottom axis supplies it. Its size is negated
  // below, so a size of 16 is saved as -16 and loading the template also centres the axis titles.
  const AxisSettings& bottom = settings.Axes[kBottomX];
  PlotTemplate look{
      .WindowSize = {settings.WindowWidth, settings.WindowHeight},
      .FrameOrigin = {settings.Frame.Left, settings.Frame.Top},
      .FrameSize = {settings.Frame.Width(), settings.Frame.Height()},
      .ThickFrame = settings.ThickFrame,
      .FrameColor = settings.FrameColor,
      .Background = settings.WhiteBackground,
      .GridStyle = settings.GridStyle,
      .GridColor = settings.GridColor,
      .TickLength = settings.TickLength,
      .MinorTickLength = settings.MinorTickLength,
      .Axes = {bottom.AxisFontIndex, -bottom.AxisFontSize, bottom.AxisFontStyle, bottom.AxisColor},
      .Shifts = {0, 0, settings.X2LabelOffset, settings.Y2LabelOffset},
      .Labels = LabelLookOf(plot),
      .CurveCount = static_cast<int>(plot.Curves.size()),
  };
  // These two are stored per axis and have to be gathered in file order, which need not be the
  // order of the Axes array.
  for (size_t at = 0; at < kAxisOrder.size(); ++at) {
    look.AutoScale[at] = settings.Axes[kAxisOrder[at]].AutoScale;
    look.Angles[at] = settings.Axes[kAxisOrder[at]].AxisLabelAngle;
  }
  if (!plot.Curves.empty()) look.SymbolSize = plot.Curves.front().SymbolSize;
  look.Legends = look.Labels;
  // With fewer than three texts no legend is assumed, and its look is the label look two sizes
  // smaller: 14 for labels gives 12. From three texts on, the last one supplies the legend look
  // instead.
  look.Legends.Size -= 2;
  if (plot.Texts.size() >= 3) look.Legends = LookOf(plot.Texts.back());
  for (const PlotRec& curve : plot.Curves)
    look.Curves.push_back({curve.LineStyle, curve.SymbolKind, curve.ColorIndex});
  return look;
}

void AppendList(std::vector<std::string>& lines, std::string_view title,
                std::span<const std::string_view> names, std::string_view indent = " ") {
  lines.emplace_back(kComment);
  lines.push_back(fmt::format("{}------  {} Numbers ------", kComment, title));
  // The number printed is the array index, which is what the value lines of the template use.
  for (size_t at = 0; at < names.size(); ++at)
    lines.push_back(fmt::format("{}{}{}. {}", kComment, indent, at, names[at]));
}

// Fills the values from the front of a line and fails if one is not an integer within ±32767.
// Numbers beyond those asked for are ignored. On failure the earlier values are already
// overwritten, so the caller has to discard the record.
bool ReadNumbers(std::string_view line, std::span<int> values) {
  // The first backslash ends the data. Without a backslash, find gives npos and the whole line is
  // kept.
  line = line.substr(0, line.find('\\'));
  for (int& value : values) {
    line = TrimLeft(line);
    const std::string_view word = line.substr(0, line.find_first_of(" \t"));
    line.remove_prefix(word.size());
    const std::optional<int> number = ParsePlainInteger(word);
    if (!number || *number < -kLargestValue || *number > kLargestValue) return false;
    value = *number;
  }
  return true;
}

// Lines for more curves than the plot has are not read.
std::optional<PlotTemplate> ParseTemplate(std::string_view text, int curve_count) {
  const std::vector<std::string> lines = SplitLines(text);
  // Skips the version line without looking at it.
  size_t next = 1;
  bool ok = true;
  const auto read = [&](std::span<int> values, std::string_view = {}) {
    // Once a line is missing or bad, ok stays false and later calls read nothing, so one test at
    // the end covers the whole text.
    ok = ok && next < lines.size() && ReadNumbers(lines[next++], values);
  };
  PlotTemplate look;
  ForEachFixedLine(look, read);
  // The count was filled by the walk just above. A file with 5 curves read for a plot with 3 gives
  // 3 entries; -99 gives none. The terminator and the name lists behind the curves are not looked
  // at.
  look.Curves.resize(std::clamp(look.CurveCount, 0, curve_count));
  for (CurveLook& curve : look.Curves) read(curve);
  return ok ? std::optional(look) : std::nullopt;
}

template <typename Setting>
void SetWithin(Setting& setting, int value, int lowest, int highest = kLargestValue) {
  // A value out of range is dropped, not clamped: the setting keeps what it had. Callers that want
  // clamping do it before the call.
  if (value != kUnchanged && value >= lowest && value <= highest) setting = static_cast<Setting>(value);
}

// For settings where negatives are meaningful. The marker -99 still leaves them alone.
void SetAny(int& setting, int value) { SetWithin(setting, value, -kLargestValue); }

// Texts keep their places relative to the frame: inside it in proportion, outside it at their distance.
int FollowFrame(int position, int old_low, int old_high, int low, int high) {
  // With an old frame of 100 to 300 and a new one of 50 to 450, position 80 lies outside and
  // becomes 30, 320 becomes 470, and 200 in the middle becomes 50 + 100 * 400 / 200 = 250.
  if (position <= old_low) return position + low - old_low;
  if (position >= old_high) return position + high - old_high;
  // Reached only for positions strictly between the old edges, so the divisor is positive even
  // when a frame of no width comes in. The product is taken in 64 bits to keep it from
  // overflowing.
  return low + static_cast<int>(int64_t{position - old_low} * (high - low) / (old_high - old_low));
}

void MoveText(PlotTextRec& text, int dx, int dy) {
  SmallRectRec& bounds = text.Bounds;
  // The right edge can hold a marker instead of a coordinate. Adding a distance to it would turn
  // an unmeasured text into one with false bounds, so only the left and top move then.
  const bool measured = bounds.Right != kUnmeasuredPlotText;
  bounds = {bounds.Left + dx, bounds.Top + dy, bounds.Right + (measured ? dx : 0),
            bounds.Bottom + (measured ? dy : 0)};
}

void ApplyFrame(MPRRec& plot, const PlotTemplate& look) {
  PlotSettingsRec& settings = plot.Settings;
  SetWithin(settings.WindowWidth, look.WindowSize[0], 1);
  SetWithin(settings.WindowHeight, look.WindowSize[1], 1);

  // This must be a copy: the frame is changed in place below, while the texts still need the old
  // edges to work out their new places.
  const SmallRectRec old = settings.Frame;
  SmallRectRec& frame = settings.Frame;
  SetAny(frame.Left, look.FrameOrigin[0]);
  SetAny(frame.Top, look.FrameOrigin[1]);
  // Set from the new left edge, so that a template which moves only the origin keeps the size. A
  // size of -99, 0 or less means the old one.
  frame.Right = frame.Left + (look.FrameSize[0] > 0 ? look.FrameSize[0] : old.Width());
  frame.Bottom = frame.Top + (look.FrameSize[1] > 0 ? look.FrameSize[1] : old.Height());
  for (PlotTextRec& text : plot.Texts) {
    const SmallRectRec at = text.Bounds;
    // FollowFrame gives the new place of the upper left corner; the difference moves the text as a
    // whole, without stretching it.
    MoveText(text, FollowFrame(at.Left, old.Left, old.Right, frame.Left, frame.Right) - at.Left,
             FollowFrame(at.Top, old.Top, old.Bottom, frame.Top, frame.Bottom) - at.Top);
  }

  SetWithin(settings.ThickFrame, look.ThickFrame, 0);
  SetWithin(settings.FrameColor, look.FrameColor, 0);
  SetWithin(settings.WhiteBackground, look.Background, 0);
  SetWithin(settings.GridStyle, look.GridStyle, 0, 1);
  SetWithin(settings.GridColor, look.GridColor, 0);
  SetAny(settings.TickLength, look.TickLength);
  SetAny(settings.MinorTickLength, look.MinorTickLength);
}

void ApplyAxes(PlotSettingsRec& settings, const PlotTemplate& look) {
  for (size_t at = 0; at < kAxisOrder.size(); ++at) {
    AxisSettings& axis = settings.Axes[kAxisOrder[at]];
    SetWithin(axis.AutoScale, look.AutoScale[at], 0, 1);
    SetWithin(axis.AxisFontIndex, look.Axes.Font, 0);
    // The sign only asks for centred titles, which ApplyPlotTemplate handles, so -16 sets size 16.
    // The marker has to be tested first, or it would become size 99.
    if (look.Axes.Size != kUnchanged) axis.AxisFontSize = std::abs(look.Axes.Size);
    SetWithin(axis.AxisFontStyle, look.Axes.Style, 0, kLastStyle);
    SetWithin(axis.AxisColor, look.Axes.Color, 0, kLastColor);
    SetAny(axis.AxisLabelAngle, look.Angles[at]);
  }
  // The labels of the bottom and left axes cannot be shifted.
  SetAny(settings.X2LabelOffset, look.Shifts[2]);
  SetAny(settings.Y2LabelOffset, look.Shifts[3]);
}

void ApplyTexts(MPRRec& plot, const PlotTemplate& look) {
  const SmallRectRec& frame = plot.Settings.Frame;
  for (PlotTextRec& text : plot.Texts) {
    const SmallRectRec& at = text.Bounds;
    // Judged by the upper left corner against the new frame, with the right and bottom edges
    // counted as outside. Inside texts take the legend look, the others the label look.
    const bool inside =
        at.Left >= frame.Left && at.Left < frame.Right && at.Top >= frame.Top && at.Top < frame.Bottom;
    const TextLook& wanted = inside ? look.Legends : look.Labels;
    // A font number above the list is cut to its last entry, 12 to 7 for instance. The marker -99
    // passes through min unchanged and is then skipped by the setter.
    SetWithin(text.FontIndex, std::min(wanted.Font, kLastFont), 0);
    SetWithin(text.FontSize, wanted.Size, 0);
    // Outside the frame the lowest accepted style is 1, so a label style of 0 keeps the style the
    // text has. Inside, 0 clears it.
    SetWithin(text.FontStyle, inside ? wanted.Style : std::min(wanted.Style, kLastStyle), inside ? 0 : 1);
    SetWithin(text.ColorIndex, std::min(wanted.Color, kLastColor), 0);
  }
}

void DropBoldCodes(std::string& text) {
  constexpr std::string_view kBold = "\\b";
  // Both ends must carry the code, each with its own characters. The length test keeps a lone \b
  // from matching as start and end at once, which would make the length below wrap around.
  if (text.size() < 2 * kBold.size() || !text.starts_with(kBold) || !text.ends_with(kBold)) return;
  text = text.substr(kBold.size(), text.size() - 2 * kBold.size());
}

// Takes the first text as the x title and the second as the y title, so it does nothing for fewer
// than two. It needs the axis styles and the frame already applied.
void CentreAxisTitles(MPRRec& plot) {
  if (plot.Texts.size() < 2) return;
  PlotTextRec& x_title = plot.Texts[0];
  PlotTextRec& y_title = plot.Texts[1];
  if (plot.Settings.Axes[kBottomX].AxisFontStyle == 0) DropBoldCodes(x_title.Text);
  if (plot.Settings.Axes[kLeftY].AxisFontStyle == 0) DropBoldCodes(y_title.Text);

  const SmallRectRec& frame = plot.Settings.Frame;
  if (x_title.Orientation == TextOrientation::Horizontal && x_title.Bounds.Right != kUnmeasuredPlotText) {
    // Half the difference of the two sums brings the centres together. In a frame of 100 to 500, a
    // title at 200 to 280 moves by (600 - 480) / 2 = 60 to 260 to 340.
    MoveText(x_title, (frame.Left + frame.Right - x_title.Bounds.Left - x_title.Bounds.Right) / 2, 0);
  }
  if (y_title.Orientation == TextOrientation::Vertical && y_title.Bounds.Right != kUnmeasuredPlotText) {
    MoveText(y_title, 0, (frame.Top + frame.Bottom - y_title.Bounds.Top - y_title.Bounds.Bottom) / 2);
  }
}

void ApplyCurves(std::vector<PlotRec>& curves, const PlotTemplate& look) {
  for (size_t at = 0; at < curves.size(); ++at) {
    PlotRec& curve = curves[at];
    // Applies to all curves, also those the template has no line for, which is why the test below
    // continues instead of leaving the loop. Sizes are clamped here: 2 becomes 4 and 30 becomes
    // 18.
    if (look.SymbolSize > 0) curve.SymbolSize = std::clamp(look.SymbolSize, kSmallestSymbol, kLargestSymbol);
    if (at >= look.Curves.size()) continue;
    SetWithin(curve.LineStyle, look.Curves[at][0], 0);
    SetWithin(curve.SymbolKind, look.Curves[at][1], 0);
    SetWithin(curve.ColorIndex, look.Curves[at][2], 0);
  }
}

}  // namespace

std::string PlotTemplateText(const MPRRec& plot) {
  std::vector<std::string> lines = {
      // The version takes the place of the values, then the comment follows as on every line.
      fmt::format("V1      {}version number for .ept file - do not change", kComment)};
  const auto write = [&](std::span<const int> values, std::string_view comment) {
    lines.push_back(fmt::format("{}  {}{}", fmt::join(values, " "), kComment, comment));
  };
  PlotTemplate look = TemplateOf(plot);
  // The same walk as in ParseTemplate, which keeps the two in step.
  ForEachFixedLine(look, write);
  for (size_t at = 0; at < look.Curves.size(); ++at) {
    write(look.Curves[at],
          fmt::format(" LineNo, SymbolNo, ColorNo for plot line {}  (See lists below)", at + 1));
  }
  write(std::array{-999}, "terminator");

  AppendList(lines, "Color", kTemplateColorNames);
  AppendList(lines, "Font", kFontNames);
  AppendList(lines, "Style", kStyleNames, "");
  AppendList(lines, "Symbol", kSymbolNames);
  lines.emplace_back(kComment);
  lines.push_back(fmt::format(
      "{}Enter -99 in any field if you do not wish to change that plot characteristic", kComment));
  return JoinLines(lines);
}

bool ApplyPlotTemplate(MPRRec& plot, std::string_view text) {
  const std::optional<PlotTemplate> look = ParseTemplate(text, static_cast<int>(plot.Curves.size()));
  if (!look) return false;
  ApplyFrame(plot, *look);
  ApplyAxes(plot.Settings, *look);
  ApplyTexts(plot, *look);
  // The marker is negative as well and must not count as a wish for centred titles.
  if (look->Axes.Size < 0 && look->Axes.Size != kUnchanged) CentreAxisTitles(plot);
  ApplyCurves(plot.Curves, *look);
  MarkDocumentChanged();
  return true;
}

bool SaveTemplate(const MPRRec& plot, const std::filesystem::path& file) {
  return ReplaceFile(file, PlotTemplateText(plot)) == IOError::None ||
         Fail(Msg::CannotWrite, TextFromPath(file));
}

bool LoadTemplate(MPRRec& plot, const std::filesystem::path& file) {
  const FileText contents = ReadFileText(file);
  if (!contents) return FailWithText(IOErrorText(contents.Error));
  // An unreadable file has already returned above with the error of the read, so this message is
  // only for text that fails to parse.
  return ApplyPlotTemplate(plot, contents.Text) ||
         FailWithText(TextFromPath(file) + " is not a plot template.");
}

}  // namespace zor
