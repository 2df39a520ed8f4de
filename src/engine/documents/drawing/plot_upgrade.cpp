/*
 * Gives records decoded from earlier formats usable values, in place. Each upgrade function is a
 * ladder of version tests, so a record takes each step whose threshold lies above its version and
 * the oldest take the most. Later steps may read what earlier ones set, so their order matters.
 * The plots reader runs these functions right after decoding a record, before it acts on the
 * record's flags.
 */
#include "engine/documents/drawing/plot_upgrade.h"

#include <utility>

#include "engine/equations/problem.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

// Before this version the Plot window had no tabs.
constexpr FormatVersion kTabsVersion = 5507;
constexpr int kLargestArrowSize = 10;

// Reserved bytes of an object that have had a use.
struct ByteRange {
  // Both ends belong to the range: {94, 94} is one byte and {29, 50} is 22.
  size_t First;
  size_t Last;
};
constexpr ByteRange kOldPenColorIndex = {3, 4};
constexpr ByteRange kOldBindings = {29, 50};
constexpr ByteRange kBesideClipToFrame = {94, 94};

// The range ends at upper_bound so that the byte at Last goes too. Offsets that are not held are
// simply passed over.
void Forget(ReservedBytes& reserved, ByteRange range) {
  reserved.erase(reserved.lower_bound(range.First), reserved.upper_bound(range.Last));
}

void MoveBelowTabs(SmallRectRec& rect) {
  rect.Top += kPlotTabHeight;
  rect.Bottom += kPlotTabHeight;
}

void GiveLineItsArrow(PlotObjectRec& object, FormatVersion version) {
  if (version >= 5014 || object.Kind != ObjectKind::Line) return;
  object.ArrowSize = kDefaultArrowSize;
  object.OneArrow = true;
}

}  // namespace

// Clearing the Has...Errors flags is more than cosmetic: the reader takes an extra error record
// for them, so a stray flag would make it read the wrong bytes. The variables must be loaded
// already, because the oldest curves get their column names from them.
void UpgradeCurve(StoredCurve& stored, FormatVersion version, bool is_first) {
  PlotRec& curve = stored.Curve;
  const std::array axes = {&curve.X, &curve.Y};
  if (version < 3200) {
    curve.Source = static_cast<int>(TableKind::Parametric);
    for (CurveAxis* axis : axes) {
      const VariableRec* variable = MainModule().Variables.Find(axis->Column);
      axis->ColumnName = variable ? variable->Name : "";
    }
  }
  if (version < 3410) curve.Y.Side = is_first ? kPrimarySide : kSecondarySide;
  if (version < 4040) curve.IsolineValue = kNoIsoline;
  if (version < 4640) {
    stored.HasUpperErrors = {};
    curve.X.ErrorBars = curve.Y.ErrorBars = false;
  }
  if (version < 4896) {
    curve.SymbolSize = PlotRec{}.SymbolSize;
    curve.SymbolStep = 1;
  }
  // Relies on Source, which the first step has already set for versions before 3200; such a curve
  // therefore gets table 1.
  if (version < kLongRecordsVersion)
    curve.TableNo = curve.Source == static_cast<int>(TableKind::Integral) ? 0 : 1;
  if (version < 6040) {
    curve.X.Side = kPrimarySide;
    curve.ZColumn = 0;
    // A range of 0 to 100 with 5 intervals gives a step of 20. Zero intervals give 1 instead of a
    // division by zero.
    for (CurveAxis* axis : axes) axis->Step = axis->Intervals ? (axis->Max - axis->Min) / axis->Intervals : 1;
  }
  if (version < 6572) {
    stored.HasLowerErrors = {};
    curve.SymmetricErrors = true;
    for (CurveAxis* axis : axes) axis->Upper = axis->Lower = {};
  }
}

void UpgradePlotText(StoredPlotText& stored, FormatVersion version) {
  PlotTextRec& text = stored.Item;
  if (version < kTabsVersion) MoveBelowTabs(text.Bounds);
  if (version < 6005) {
    text.VariableNo = 0;
    text.ShowName = text.ShowUnits = true;
    text.AutoUpdate = false;
  }
  if (version < 6527) stored.Continued = false;
}

void UpgradePlotSettings(PlotSettingsRec& settings, FormatVersion version) {
  if (version < 4040) settings.PropertyFluid = -1;
  // The toolbar is placed by the frame as stored, before the frame moves down for the tabs.
  if (version < 4882) {
    settings.ToolbarVisible = true;
    settings.ToolbarLeft = settings.Frame.Right + 50;
    settings.ToolbarTop = settings.Frame.Top;
  }
  for (AxisSettings& axis : settings.Axes) {
    if (version < 5182) axis.AutoScale = false;
    if (version < 7448) axis.AxisLabelAngle = 0;
    if (version < 7765) axis.AxisReversed = false;
  }
  if (version < kTabsVersion) MoveBelowTabs(settings.Frame);
  if (version < 6040) settings.WhiteBackground = settings.Axes[kTopX].AxisColor != 0;
  if (version < 6511) settings.Description.clear();
  if (version < 6516) settings.TabColor = kButtonFaceColor;
  if (version < 6807) {
    settings.AnimationMode = PlotAnimation::Off;
    settings.AnimationSpeed = 50;
    settings.AnimationPanelLeft = settings.AnimationPanelTop = 0;
  }
}

void UpgradePlotObject(StoredObject& stored, FormatVersion version) {
  PlotObjectRec& object = stored.Object;
  GiveLineItsArrow(object, version);
  // Applies to every version, after the default for old lines: sizes 1 to 10 stay, while 0 or 11
  // becomes the default.
  if (object.Kind == ObjectKind::Line && (object.ArrowSize < 1 || object.ArrowSize > kLargestArrowSize)) {
    object.ArrowSize = kDefaultArrowSize;
  }
  if (version < 5042) {
    // Before 5042 the Angle field held the index of the fill color. The exchange reads it and
    // leaves an angle of 0.
    object.FillColor = GetColorOfIndex(std::exchange(object.Angle, 0));
    // The index has to be read before Forget drops its bytes.
    object.PenColor = GetColorOfIndex(object.Reserved[kOldPenColorIndex.First]);
    Forget(object.Reserved, kOldPenColorIndex);
  }
  if (version < kTabsVersion) MoveBelowTabs(object.Bounds);
  if (version < 7613) {
    object.ClipToFrame = false;
    Forget(object.Reserved, kBesideClipToFrame);
  }
}

// Unlike plot objects, these are not moved for the tabs, and their arrow size is not checked
// against a range.
void UpgradeDiagramObject(StoredObject& stored, FormatVersion version) {
  PlotObjectRec& object = stored.Object;
  GiveLineItsArrow(object, version);
  if (version < 6120) stored.HasMembers = false;
  if (version < 7000) {
    object.Locked = false;
    object.LineColorVar = object.FillColorVar = object.Angle = object.AngleVar = 0;
    object.PositionVar = {};
  }
  if (version < 7020) {
    object.Hidden = false;
    object.HideVar = 0;
  }
  if (version < 7451) {
    Forget(object.Reserved, kOldBindings);
    object.ShownPlotNo = 0;
  }
}

}  // namespace zor
