/*
 * Saves the list of plots and loads it again. A plot is a count of curve records, the curves with
 * their arrays, the texts, the objects and the settings; a plot without curves is the count alone.
 * PlotWriter and PlotReader walk these parts in the same order, so a change to one needs its match
 * in the other. The reader upgrades records as it goes and stops at the first sign of damage, and
 * a fresh reader serves each plot.
 */
#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/substances.h"
#include "engine/documents/drawing/plot_layout.h"
#include "engine/documents/drawing/plot_upgrade.h"
#include "engine/documents/drawing/sections.h"
#include "engine/platform/encoding.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

// The LegendLine of the record that carries a plot's title and the variables bound to its axes.
constexpr int kTitleMarker = -99;
constexpr size_t kMaxTextLength = 255;
// Only the first 180 of these bytes are decoded; the rest are read to reach the arrays behind
// them.
constexpr size_t kEarliestCurveSize = 509;

bool IsFrom(const PlotRec& curve, TableKind kind) { return curve.Source == static_cast<int>(kind); }

// Runs are counted by the snapshots of column 1. Without a table or that column there are none.
int IntegralRunCount() {
  const TableRec* table = CurrentTable(TableKind::Integral);
  return table && table->HasColumn(1) ? static_cast<int>(table->Column(1).RunSnapshots.size()) : 0;
}

// The curve's TableNo, or 0 when there is no such table.
int ExistingTableNo(const PlotRec& curve) {
  int count = IsFrom(curve, TableKind::Integral) ? IntegralRunCount() : 0;
  for (const TableKind kind : {TableKind::Parametric, TableKind::Lookup}) {
    if (IsFrom(curve, kind)) count = TablesOf(kind).Tables.Count();
  }
  // Numbers start at 1, so one equal to the count is still valid. With two tables, 2 stays and 3
  // becomes 0. Other sources have a count of 0 and so always end at 0.
  return curve.TableNo >= 0 && curve.TableNo <= count ? curve.TableNo : 0;
}

// The fields of the title record that hold the twelve AxisLimitVars.
std::array<int*, 12> LimitVarFields(PlotTextRec& title) {
  // The title record needs no rectangles or font of its own, so these fields carry variable
  // numbers. Their order is part of the file format, and the pointers are valid only as long as
  // `title` is.
  SmallRectRec& first = title.Bounds;
  SmallRectRec& second = title.SavedBounds;
  return {&first.Left,       &first.Top,      &first.Right,     &first.Bottom,
          &second.Left,      &second.Top,     &second.Right,    &second.Bottom,
          &title.ColorIndex, &title.FontSize, &title.FontIndex, &title.FontStyle};
}

// Three limits per axis: slot 7 is limit 1 of axis 2.
int& LimitVar(std::array<AxisSettings, kPlotAxisCount>& axes, size_t slot) {
  return axes[slot / 3].AxisLimitVars[slot % 3];
}

class PlotWriter {
 public:
  explicit PlotWriter(WriteContext& context) : file_(context.File), older_(context.OlderFormat) {}

  // Curves without points are left out. If none remain, a count of 0 is all that is written, and
  // the plot's texts, objects and settings are not stored.
  void WritePlot(const MPRRec& plot) {
    std::vector<StoredCurve> curves;
    int records = 0;
    for (const PlotRec& curve : plot.Curves) {
      if (curve.NPoints() == 0) continue;
      const StoredCurve& stored = curves.emplace_back(StoredFormOf(curve));
      // Error records count as well, because the reader subtracts them: a curve with upper and
      // lower errors makes 3.
      records += 1 + Either(stored.HasUpperErrors) + Either(stored.HasLowerErrors);
    }
    file_.Int16(records);
    if (curves.empty()) return;

    for (const StoredCurve& curve : curves) WriteCurve(curve);
    WriteTexts(plot);
    WriteObjects(plot.Objects);
    if (!older_) file_.Int32(kPlotSettingsSize.Current);
    file_.Raw(Encode(plot.Settings), kPlotSettingsSize.In(older_));
  }

 private:
  static bool Either(std::array<bool, 2> flags) { return flags[0] || flags[1]; }

  // Decides which error arrays go to the file. Upper errors need both a kind and values; lower
  // errors are left out of the older format. The point count is capped here, and all arrays of the
  // curve are then written to that length.
  StoredCurve StoredFormOf(const PlotRec& curve) const {
    const auto has_upper = [](const CurveAxis& axis) {
      return axis.Upper.Kind != ErrorKind::None && !axis.Upper.Errors.empty();
    };
    const auto has_lower = [this](const CurveAxis& axis) { return !older_ && !axis.Lower.Errors.empty(); };
    StoredCurve stored{curve,
                       std::min(curve.NPoints(), kMaxCurvePoints),
                       {has_upper(curve.X), has_upper(curve.Y)},
                       {has_lower(curve.X), has_lower(curve.Y)}};
    stored.Curve.TableNo = ExistingTableNo(curve);
    return stored;
  }

  // Writes exactly `count` values, since the reader takes that many. Three errors for five points
  // are followed by two zeros, and surplus values are cut.
  void WriteArray(const std::vector<Real>& values, int count) {
    for (int point = 0; point < count; ++point)
      file_.Extended(point < std::ssize(values) ? values[point] : 0);
  }

  void WriteCurve(const StoredCurve& stored) {
    const size_t size = kCurveSize.In(older_);
    const PlotRec& curve = stored.Curve;
    if (!older_) file_.Int32(size);
    file_.Raw(Encode(stored), size);
    WriteArray(curve.X.Values, stored.NPoints);
    WriteArray(curve.Y.Values, stored.NPoints);

    if (Either(stored.HasUpperErrors)) {
      // For a parametric source no size precedes the upper error record, in either format.
      // ReadCurve passes the same condition on, and the two must agree.
      if (!IsFrom(curve, TableKind::Parametric)) file_.Int32(size);
      WriteErrorBarCurve(stored, &CurveAxis::Upper);
    }
    if (Either(stored.HasLowerErrors)) {
      file_.Int32(size);
      WriteErrorBarCurve(stored, &CurveAxis::Lower);
    }
  }

  // Errors are stored as an invisible curve of their own.
  void WriteErrorBarCurve(StoredCurve stored, ErrorSource CurveAxis::*side) {
    // `stored` is a copy, so the changes do not reach the curve that the lower errors are written
    // from next.
    PlotRec& curve = stored.Curve;
    curve.LineNo = -curve.LineNo;
    curve.LineStyle = curve.SymbolKind = 0;
    file_.Raw(Encode(stored), kCurveSize.In(older_));
    WriteArray((curve.X.*side).Errors, stored.NPoints);
    WriteArray((curve.Y.*side).Errors, stored.NPoints);
  }

  static StoredPlotText TitleRecord(const MPRRec& plot) {
    PlotTextRec title{.Text = plot.Title, .LegendLine = kTitleMarker, .ShowName = false, .ShowUnits = false};
    // A copy, because LimitVar needs axes it may change and the plot is const.
    auto axes = plot.Settings.Axes;
    const auto fields = LimitVarFields(title);
    for (size_t slot = 0; slot < fields.size(); ++slot) *fields[slot] = LimitVar(axes, slot);
    return {title};
  }

  void WriteTexts(const MPRRec& plot) {
    std::vector<StoredPlotText> records;
    for (const PlotTextRec& text : plot.Texts) {
      if (text.Bounds.Width() == 0 || text.Bounds.Height() == 0) continue;
      // A text of 200 characters gives chunks of 80, 80 and 40, the last two marked as continued.
      // An empty text gives no record at all.
      for (size_t start = 0; start < std::min(text.Text.size(), kMaxTextLength); start += kTextChunkLength) {
        records.push_back({text, start > 0});
        records.back().Item.Text = text.Text.substr(start, kTextChunkLength);
      }
    }
    // Each stored plot has this record, even one without texts. The reader knows it by its
    // LegendLine, not by its place.
    records.push_back(TitleRecord(plot));
    file_.Int16(records.size());
    for (const StoredPlotText& record : records) file_.Raw(Encode(record), kPlotTextSize.In(older_));
  }

  void WriteObjects(const std::vector<PlotObjectRec>& objects) {
    file_.Int16(objects.size());
    for (const PlotObjectRec& object : objects) {
      StoredObject stored{object};
      // A number beyond the list would refer to a plot that does not exist.
      if (object.ShownPlotNo > std::ssize(g_plots.PlotList)) stored.Object.ShownPlotNo = 0;
      file_.Raw(Encode(stored), kObjectSize.In(older_));
      if (object.Kind == ObjectKind::Picture) file_.LongString(object.Picture);
    }
  }

  ByteWriter& file_;
  const bool older_;
};

// Reads a single plot: ReadPlot moves the result out, and the title record and the third text
// belong to that plot alone.
class PlotReader {
 public:
  PlotReader(ReadContext& context, int plot_count)
      : context_(context),
        file_(context.File),
        older_(context.Before(kLongRecordsVersion)),
        plot_count_(plot_count) {}

  // A plot that was stored without curves comes back without any.
  std::optional<MPRRec> ReadPlot() {
    // The count covers error records, so one pass may take up to three. Each later part is read
    // only if the parts before it were sound, as its position depends on them.
    int records = file_.ReadInt16();
    if (records > 0) {
      while (records > 0 && IsSound()) records -= ReadCurve();
      if (IsSound() && context_.From(3000)) ReadTexts();
      if (IsSound() && context_.From(4015)) ReadObjects();
      if (IsSound()) ReadSettings();
    }
    if (!IsSound()) return {};
    SyncCurveAxes(plot_);
    return std::move(plot_);
  }

 private:
  // The writer never stores a curve without points, so one that turns up counts as damage even
  // though the file itself still reads well.
  bool IsSound() const { return file_.Ok() && !has_empty_curve_; }

  std::string_view ReadSizedImage(ImageSize size) {
    return file_.ReadRaw(older_ ? size.Older : static_cast<uint32_t>(file_.ReadInt32()));
  }

  std::vector<Real> ReadArray(int count) {
    std::vector<Real> values;
    // Checked before the loop, so that a damaged count cannot make the vector grow without bound.
    if (!file_.CanHold(count, kExtendedSize)) return values;
    const bool short_reals = context_.Before(3910);
    while (std::ssize(values) < count) {
      values.push_back(short_reals ? DecodeReal48(file_.ReadRaw(kReal48Size)) : file_.ReadExtended());
    }
    // The six-byte values lie packed at the front of a block sized for the long form. Skipping the
    // remainder puts the next array at the right place.
    if (short_reals) file_.Reserved(count * (kExtendedSize - kReal48Size));
    return values;
  }

  // Returns how many records it took.
  int ReadCurve() {
    const std::string_view image = context_.Before(3000)
                                       ? file_.ReadRaw(kEarliestCurveSize).substr(0, kCurveSize.Older)
                                       : ReadSizedImage(kCurveSize);
    StoredCurve stored = DecodeCurve(image);
    has_empty_curve_ = stored.NPoints < 1;
    if (!IsSound()) return 1;
    // Must come before the curve is added, since an empty list is what marks the first curve.
    UpgradeCurve(stored, context_.Version, plot_.Curves.empty());

    PlotRec& curve = plot_.Curves.emplace_back(std::move(stored.Curve));
    // A curve of the integral table keeps its stored number here; the check against the runs is
    // made when it is written.
    if (!IsFrom(curve, TableKind::Integral)) curve.TableNo = ExistingTableNo(curve);
    curve.X.Values = ReadArray(stored.NPoints);
    curve.Y.Values = ReadArray(stored.NPoints);
    const bool upper = ReadErrorCurve(curve, &CurveAxis::Upper, stored.HasUpperErrors,
                                      !IsFrom(curve, TableKind::Parametric));
    const bool lower = ReadErrorCurve(curve, &CurveAxis::Lower, stored.HasLowerErrors, true);
    return 1 + upper + lower;
  }

  bool ReadErrorCurve(PlotRec& curve, ErrorSource CurveAxis::*side, std::array<bool, 2> present,
                      bool has_size) {
    if (!present[0] && !present[1]) return false;
    // The image of the error record is passed over undecoded, as it only repeats the curve in an
    // invisible form.
    file_.Reserved(has_size ? static_cast<uint32_t>(file_.ReadInt32()) : kCurveSize.In(older_));
    // Both arrays are in the file even if only one axis has errors. The other must be read as
    // well, or all that follows would be out of step.
    std::vector<Real> x_errors = ReadArray(curve.NPoints());
    std::vector<Real> y_errors = ReadArray(curve.NPoints());
    if (present[0]) (curve.X.*side).Errors = std::move(x_errors);
    if (present[1]) (curve.Y.*side).Errors = std::move(y_errors);
    return true;
  }

  void ReadTexts() {
    const int count = file_.ReadInt16();
    if (!file_.CanHold(count, kPlotTextSize.In(older_))) return;
    for (int record = 1; record <= count; ++record) {
      StoredPlotText stored = DecodePlotText(file_.ReadRaw(kPlotTextSize.In(older_)));
      // Set aside before the upgrade, which would add the tab height to Bounds and so spoil the
      // variable numbers kept there.
      if (stored.Item.LegendLine == kTitleMarker) {
        title_record_ = std::move(stored.Item);
        continue;
      }
      UpgradePlotText(stored, context_.Version);
      // A continuation with no text before it becomes a text of its own.
      if (stored.Continued && !plot_.Texts.empty()) {
        plot_.Texts.back().Text += stored.Item.Text;
        continue;
      }
      // Counts stored records, not finished texts. If the third record is the title or a
      // continuation, no text is marked.
      if (record == 3) third_text_ = plot_.Texts.size();
      plot_.Texts.push_back(std::move(stored.Item));
    }
  }

  void ReadObjects() {
    const int count = file_.ReadInt16();
    if (!file_.CanHold(count, kObjectSize.In(older_))) return;
    for (int record = 1; record <= count && file_.Ok(); ++record) {
      StoredObject stored = DecodeObject(file_.ReadRaw(kObjectSize.In(older_)));
      UpgradePlotObject(stored, context_.Version);
      PlotObjectRec& object = stored.Object;
      if (object.Kind == ObjectKind::Picture) {
        // The picture's bytes follow its record and must be taken even if the object is dropped
        // below. A negative length counts as 0.
        object.Picture = file_.ReadRaw(std::max(file_.ReadInt32(), 0));
        if (object.Picture.empty()) object.Kind = ObjectKind::EmptyPicture;
        // Compared with the count in the file, because the list of plots is still being filled.
        if (object.ShownPlotNo > plot_count_) object.ShownPlotNo = 0;
      }
      SmallRectRec& bounds = object.Bounds;
      constexpr int kLengthOfCollapsedLine = 10;
      if (object.Kind == ObjectKind::Line && bounds.Width() == 0 && bounds.Height() == 0)
        bounds.Right += kLengthOfCollapsedLine;
      // Objects wholly left of the window, or above it unless they are clipped to the frame, are
      // dropped. A Right of -1 is enough, whatever the Left.
      const bool out_of_reach = bounds.Right < 0 || (bounds.Bottom < 0 && !object.ClipToFrame);
      if (!out_of_reach) plot_.Objects.push_back(std::move(object));
    }
  }

  void ReadSettings() {
    PlotSettingsRec& settings = plot_.Settings;
    settings = DecodePlotSettings(ReadSizedImage(kPlotSettingsSize));
    UpgradePlotSettings(settings, context_.Version);
    if (title_record_) {
      plot_.Title = title_record_->Text;
      const auto fields = LimitVarFields(*title_record_);
      // Runs after the settings are decoded, which would otherwise overwrite these numbers.
      // Without a title record the decoded limits stay.
      for (size_t slot = 0; slot < fields.size(); ++slot) LimitVar(settings.Axes, slot) = *fields[slot];
    }
    if (plot_.Title.empty() && older_) plot_.Title = TitleFromContents().substr(0, kMaxPlotTitleLength);

    // Beside the frame, the third text is the title of the right axis, whose background would cover the
    // scale.
    if (third_text_ && plot_.Texts[*third_text_].Bounds.Left > settings.Frame.Right)
      plot_.Texts[*third_text_].Opaque = false;
  }

  // Needs at least one curve, which ReadPlot ensures, and upgraded settings: before 4040 the fluid
  // is set to -1, so such a plot gets the form "Y vs X".
  std::string TitleFromContents() const {
    const PlotRec& first = plot_.Curves.front();
    const int fluid = plot_.Settings.PropertyFluid;
    if (first.Source <= kNoSource && fluid > 0 && fluid <= SubstanceCount())
      return g_substances[fluid].Name + " property plot";
    return first.Y.ColumnName + " vs " + first.X.ColumnName;
  }

  ReadContext& context_;
  ByteReader& file_;
  const bool older_;
  const int plot_count_;

  MPRRec plot_;
  std::optional<PlotTextRec> title_record_;
  // An index, since the vector may move its elements as it grows.
  std::optional<size_t> third_text_;
  bool has_empty_curve_ = false;
};

}  // namespace

void WritePlotsSection(WriteContext& context) {
  // Plots without curves are counted too, as WritePlot still writes a record count of 0 for them.
  context.File.Int16(g_plots.PlotList.size());
  for (const MPRRec& plot : g_plots.PlotList) PlotWriter(context).WritePlot(plot);
}

void ReadPlotsSection(ReadContext& context) {
  g_plots = {};
  // Before 3900 a document held one plot and no count.
  const int count = context.Before(3900) ? 1 : context.File.ReadInt16();
  for (int number = 1; number <= count && context.File.Ok(); ++number) {
    // The reader works on the shared file position, so each plot starts where the last one ended.
    std::optional<MPRRec> plot = PlotReader(context, count).ReadPlot();
    if (!plot) {
      const std::string where = "plot " + std::to_string(number) + " in " + TextFromPath(context.FileName);
      ShowMessageBox(MessageText(Msg::UnexpectedReadError, "", where));
      // Rejecting the file ends this loop through its Ok test.
      if (!IsShiftDown()) context.File.Reject();
    } else if (!plot->Curves.empty()) {
      g_plots.PlotList.push_back(std::move(*plot));
      g_plots.ShownPlot = 1;
    }
  }
}

}  // namespace zor
