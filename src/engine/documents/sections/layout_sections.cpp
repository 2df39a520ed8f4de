/*
 * Writes and reads a document's window places, its active window, the options of a table run and
 * the custom colours. Both directions pass through WindowRecord and TransferRecord, so the byte
 * order stands in one place. Writing fills the records from the global layout, settings, tables
 * and plots; reading gives each record to TakeRecord, which puts the values back and translates
 * those of older versions. Up to the plots, the slot of a record is its ChildWindowTag. Plots and
 * the Parametric table must be in place before the layout is read, since its records are checked
 * against them.
 */
#include <algorithm>
#include <limits>

#include "engine/core/settings.h"
#include "engine/documents/sections/sections.h"
#include "engine/documents/window_layout.h"
#include "engine/language/reading_inputs.h"
#include "engine/plot/plot.h"
#include "engine/tables/table_block.h"

namespace zor {
namespace {

// The bytes that TransferRecord moves: 8 for the edges, 1 for the flag, 4 for ValueA and 2 each
// for Position, the reserved pair and ValueB. A change to that function has to change this number
// too.
constexpr size_t kWindowRecordSize = 19;
constexpr int kPlotSlot = static_cast<int>(ChildWindowTag::Plot);
constexpr int kEarliestRecordCount = 18;
constexpr int kLastOlderPlotSlot = 19;

// From this version on the plots are tabs of one window, where each had had its own.
constexpr FormatVersion kPlotTabsVersion = 5507;

// Rectangles are stored as screen positions under a main window that fills the screen.
constexpr int kWorkspaceLeft = 4;
constexpr int kWorkspaceTop = 42;
constexpr int kLargestIgnoredSize = 50;

constexpr int kUpdateGuessesBit = 1;
constexpr int kStopOnErrorBit = 2;
constexpr int kDiagramInputBit = 4;

// What ValueA and ValueB hold depends on the window, so RecordOf and TakeRecord must agree on it.
// The default bounds are 20 by 20, which TakePlacement ignores as too small, so a window written
// without bounds comes back without them.
struct WindowRecord {
  SmallRectRec Bounds = {20, 20, 40, 40};
  bool Shown = false;
  int32_t ValueA = 0;
  int Position = 0;
  int ValueB = 0;
};

template <class Stream>
void TransferRecord(Stream& stream, Stored<Stream, WindowRecord>& record) {
  stream.Int16(record.Bounds.Left);
  stream.Int16(record.Bounds.Top);
  stream.Int16(record.Bounds.Right);
  stream.Int16(record.Bounds.Bottom);
  stream.Byte(record.Shown);
  stream.Int32(record.ValueA);
  stream.Int16(record.Position);
  stream.Reserved(2);
  stream.Int16(record.ValueB);
}

SmallRectRec MovedTo(const SmallRectRec& bounds, int left, int top) {
  return {left, top, left + bounds.Width(), top + bounds.Height()};
}

// Longer tables rely on the run range in their own record.
bool RunsFitRecord(const TableRec& table) { return table.Rows <= std::numeric_limits<int16_t>::max(); }

// A plot without points does not come back, and so has no number in the file.
std::vector<const MPRRec*> StoredPlots() {
  std::vector<const MPRRec*> plots;
  for (const MPRRec& plot : g_plots.PlotList) {
    const auto has_points = [](const PlotRec& curve) { return curve.NPoints() > 0; };
    if (std::any_of(plot.Curves.begin(), plot.Curves.end(), has_points)) plots.push_back(&plot);
  }
  return plots;
}

// Turns the number of the shown plot in PlotList into its number among the stored ones. With three
// plots of which the second has no points, ShownPlot 3 is stored as 2. If the shown plot is itself
// left out, the first takes its place.
int StoredShownPlot(const std::vector<const MPRRec*>& plots) {
  const auto shown = std::find_if(plots.begin(), plots.end(), [](const MPRRec* plot) {
    return plot - g_plots.PlotList.data() + 1 == g_plots.ShownPlot;
  });
  return shown == plots.end() ? 1 : static_cast<int>(shown - plots.begin()) + 1;
}

void StoreRunSettings(WindowRecord& record) {
  const TableRec* table = CurrentTable(TableKind::Parametric);
  if (!table || !IsStorable(*table)) return;
  // The first run goes into the low 16 bits and the last into the high ones. Runs 2 to 10 give 2 +
  // 10 * 65536 = 655362, which TakeRunSettings splits into 2 and 10 again.
  if (RunsFitRecord(*table)) record.ValueA = table->FirstRun | table->LastRun << 16;
  record.ValueB = (g_tables.UpdateGuesses ? kUpdateGuessesBit : 0) |
                  (g_tables.StopIfErrorOccurs ? kStopOnErrorBit : 0) |
                  (g_reading_inputs.UseDiagramInputs ? kDiagramInputBit : 0);
}

// Without a Parametric table nothing is taken, not even the flags. Before 5155 the file had only a
// first run, kept in ValueB, and the last run is then the last row.
void TakeRunSettings(const ReadContext& context, const WindowRecord& record) {
  TableRec* table = CurrentTable(TableKind::Parametric);
  if (!table) return;
  if (RunsFitRecord(*table)) {
    const int first = context.Before(5155) ? record.ValueB : static_cast<int16_t>(record.ValueA);
    const int last = context.Before(5155) ? table->Rows : record.ValueA >> 16;
    // A first run outside the table becomes 1. The last run is checked against the corrected first
    // one, so this order matters: in a table of 10 rows, 0 and 50 become 1 and 10.
    table->FirstRun = first >= 1 && first <= table->Rows ? first : 1;
    table->LastRun = last >= table->FirstRun && last <= table->Rows ? last : table->Rows;
  }
  g_tables.UpdateGuesses = (record.ValueB & kUpdateGuessesBit) != 0;
  g_tables.StopIfErrorOccurs = (record.ValueB & kStopOnErrorBit) != 0 || context.Before(6745);
  g_reading_inputs.UseDiagramInputs = (record.ValueB & kDiagramInputBit) != 0;
}

WindowRecord RecordOf(ChildWindowTag tag) {
  const WindowPlacement& window = g_layout.Of(tag);
  WindowRecord record;
  if (const std::optional<SmallRectRec>& bounds = window.Bounds) {
    record.Bounds = MovedTo(*bounds, bounds->Left + kWorkspaceLeft, bounds->Top + kWorkspaceTop);
  }
  // A window on a second screen comes back on the first.
  if (const int screen = g_layout.ScreenWidth; screen > 0 && screen < record.Bounds.Left) {
    // On a screen 1920 wide, a window from 2004 to 2604 moves to 84 to 684.
    record.Bounds.Left -= screen;
    if (screen < record.Bounds.Right) record.Bounds.Right -= screen;
  }
  // A document holds no solution for these two to show.
  if (tag != ChildWindowTag::Solution && tag != ChildWindowTag::Residuals) record.Position = window.Position;
  // TakePlacement looks at this flag only in files before 6086; for later ones Position alone
  // tells whether and in which order a window is shown.
  record.Shown = record.Position > 0 && tag != ChildWindowTag::FormattedEquations;

  if (tag == ChildWindowTag::Equations) record.ValueB = g_settings.Options.ConditionNumberLimit;
  if (tag == ChildWindowTag::Parametric) StoreRunSettings(record);
  if (tag == ChildWindowTag::Diagram) record.ValueA = g_layout.DiagramSetting;
  return record;
}

// The present format has one plot record even when there are no plots, as its count is fixed at
// kPlotSlot. The older one has a record for each stored plot, all with the same corner but each
// with its own size.
void WritePlotRecords(WriteContext& context, const std::vector<const MPRRec*>& plots) {
  WindowRecord record = plots.empty() ? WindowRecord() : RecordOf(ChildWindowTag::Plot);
  if (!context.OlderFormat) {
    if (!plots.empty()) record.ValueB = StoredShownPlot(plots);
    return TransferRecord(context.File, record);
  }
  for (const MPRRec* plot : plots) {
    record.Bounds.Right = record.Bounds.Left + plot->Settings.WindowWidth;
    record.Bounds.Bottom = record.Bounds.Top + plot->Settings.WindowHeight;
    TransferRecord(context.File, record);
  }
}

// The sign carries the maximized state, so a maximized window with tag 5 is stored as -5. A window
// that the file has no place for is replaced by Equations.
int StoredActiveWindow(const WriteContext& context, bool has_plots) {
  const ChildWindowTag tag = g_layout.Active;
  const bool has_record = tag >= ChildWindowTag::Equations && tag < ChildWindowTag::Plot;
  const bool storable = has_record || (tag == ChildWindowTag::Plot && has_plots) ||
                        (tag == ChildWindowTag::Report && !context.OlderFormat);
  const int number = static_cast<int>(storable ? tag : ChildWindowTag::Equations);
  return g_layout.Maximized ? -number : number;
}

// From a height of 50 on, the tab strip is added to the window. Below that the frame is set from
// the bounds instead: a record 40 wide and 30 high gives a frame of 240 by 180.
void TakeOlderPlotSize(PlotSettingsRec& settings, const SmallRectRec& bounds) {
  settings.WindowWidth = bounds.Width();
  settings.WindowHeight = bounds.Height();
  if (bounds.Height() >= kLargestIgnoredSize) {
    settings.WindowHeight += kPlotTabHeight + 10;
  } else {
    settings.Frame.Right = settings.Frame.Left + bounds.Width() + 200;
    settings.Frame.Bottom = settings.Frame.Top + bounds.Height() + 150;
  }
}

void TakePlacement(const ReadContext& context, ChildWindowTag tag, const WindowRecord& record) {
  SmallRectRec bounds = record.Bounds;
  if (context.Before(kPlotTabsVersion) &&
      (tag == ChildWindowTag::Parametric || tag == ChildWindowTag::Lookup)) {
    constexpr int kRoomForTabs = 21;
    bounds.Right += kRoomForTabs;
    bounds.Bottom += kRoomForTabs;
  }
  WindowPlacement& window = g_layout.Of(tag);
  // Assigning the whole placement also clears earlier bounds, so a record too small to use leaves
  // none behind. Files before 6086 only say whether a window is shown; all shown ones get 2 here,
  // and TakeActiveWindow then raises the active one to 1.
  window = {.Position = context.Before(6086) && record.Shown ? 2 : std::max(record.Position, 0)};
  if (bounds.Width() > kLargestIgnoredSize && bounds.Height() > kLargestIgnoredSize) {
    // Undoes the shift made by RecordOf: a left edge of 104 becomes 100. One of 2 would become -2
    // and is held at 0, with the width unchanged.
    window.Bounds =
        MovedTo(bounds, std::max(bounds.Left - kWorkspaceLeft, 0), std::max(bounds.Top - kWorkspaceTop, 0));
  }
}

void ShowPlot(int number) {
  if (number >= 1 && number <= std::ssize(g_plots.PlotList)) g_plots.ShownPlot = number;
}

void TakeRecord(const ReadContext& context, int slot, const WindowRecord& record) {
  // Zero or less for the windows before the plots, 1 for the record at kPlotSlot.
  const int plot = slot - kPlotSlot + 1;
  if (plot > std::ssize(g_plots.PlotList)) return;
  if (plot >= 1 && slot <= kLastOlderPlotSlot && context.Before(kPlotTabsVersion)) {
    TakeOlderPlotSize(g_plots.PlotList[plot - 1].Settings, record.Bounds);
  }
  // In older files the record at kPlotSlot serves twice, for the size of the first plot and for
  // the place of the plot window. Those behind it give only a size.
  if (slot > kPlotSlot) return;

  const auto tag = static_cast<ChildWindowTag>(slot);
  TakePlacement(context, tag, record);
  if (tag == ChildWindowTag::Equations && context.From(7027)) {
    g_settings.Options.ConditionNumberLimit = record.ValueB >= 4 && record.ValueB <= 35 ? record.ValueB : 7;
  }
  if (tag == ChildWindowTag::Parametric) TakeRunSettings(context, record);
  if (tag == ChildWindowTag::Diagram) g_layout.DiagramSetting = record.ValueA;
  if (tag == ChildWindowTag::Plot && context.From(kPlotTabsVersion)) ShowPlot(record.ValueB);
}

// Older files name a single plot as the active window. Its number is turned into the shown plot
// and the common plot window.
void TakeActiveWindow(const ReadContext& context, int stored) {
  int number = std::abs(stored);
  if (context.Before(kPlotTabsVersion) && number >= kPlotSlot && number <= kLastOlderPlotSlot) {
    ShowPlot(number - kPlotSlot + 1);
    number = kPlotSlot;
  }
  const bool known = number >= 1 && number <= kDocumentWindowCount;
  g_layout.Active = known ? static_cast<ChildWindowTag>(number) : ChildWindowTag::Equations;
  g_layout.Maximized = stored < 0;

  // Old documents do not order their windows, beyond naming the active one.
  int& position = g_layout.Of(g_layout.Active).Position;
  if (g_layout.Maximized || (context.Before(6086) && position > 0)) position = 1;
}

}  // namespace

void WriteWindowLayoutSection(WriteContext& context) {
  const std::vector<const MPRRec*> plots = StoredPlots();
  // Must equal the number of records written below, as the reader finds the active window's number
  // by counting them off.
  context.File.Int16(context.OlderFormat ? kPlotSlot - 1 + plots.size() : kPlotSlot);
  for (int slot = 1; slot < kPlotSlot; ++slot) {
    TransferRecord(context.File, RecordOf(static_cast<ChildWindowTag>(slot)));
  }
  WritePlotRecords(context, plots);
  context.File.Int16(StoredActiveWindow(context, !plots.empty()));
}

void ReadWindowLayoutSection(ReadContext& context) {
  ByteReader& file = context.File;
  // The earliest files have no count, so it must not be read from them; the number of records is
  // fixed by version.
  const int count = context.Before(3200)   ? kEarliestRecordCount
                    : context.Before(3900) ? kPlotSlot
                                           : file.ReadInt16();
  if (!file.CanHold(count, kWindowRecordSize)) return;
  // Records that TakeRecord has no use for are still read, to arrive at the active window's number
  // behind them.
  for (int slot = 1; slot <= count; ++slot) {
    WindowRecord record;
    TransferRecord(file, record);
    TakeRecord(context, slot, record);
  }
  TakeActiveWindow(context, file.ReadInt16());
}

void WriteCustomColorsSection(WriteContext& context) {
  context.File.Int32(g_custom_colors.size());
  for (const std::string& color : g_custom_colors) WriteSizedText(context.File, color);
}

void ReadCustomColorsSection(ReadContext& context) {
  const int count = context.File.ReadInt32();
  // A count of zero leaves the present colours as they are. The size check comes before the vector
  // is made, so a damaged count cannot ask for a huge one.
  if (count == 0 || !context.File.CanHold(count, sizeof(int32_t))) return;
  std::vector<std::string> colors(count);
  for (std::string& color : colors) color = ReadSizedText(context.File);
  // The colours are replaced only when the whole list was read, never by part of it.
  if (context.File.Ok()) g_custom_colors = std::move(colors);
}

}  // namespace zor
