/*
 * Builds the strip of controls for a surface plot and ties each one to the plot's record. A user's
 * action runs a handler that finds the record through Plot or Surface, stores the new value and
 * calls Changed, which tells the form. Load goes the other way, from record to controls, with
 * loading_ set so that the handlers it sets off store nothing. Some values live in the plot's
 * Settings.Surface, while scales, camera and sampling are entries of the surface curve, read and
 * written back as a whole.
 */
#include "desktop/plot/surface_panel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "desktop/plot/plot_form.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/core/number_format.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/plot/surface_scene.h"

namespace zor {
namespace {

constexpr int kPanelHelpTopic = 385;
constexpr int kPlanePage = 100;
constexpr NumberFormatRec kValueFormat = {NumberStyle::Auto, 4};
constexpr std::array<Real, 3> kTopView = {0, 8.608521L, 1.008608L};
constexpr std::array<Real, 3> kFrontView = {8.6L, 0, 1.008608L};
constexpr std::array<Real, 3> kSideView = {0.00029L, 0, 9.608L};
const char* const kAxisNames[3] = {"X", "Y", "Z"};

QSlider* Bar(int min, int max, int value, Qt::Orientation orientation = Qt::Horizontal) {
  // The range comes before the value, since a slider clamps its value to the range in force, at
  // first 0 to 99; a negative start would otherwise be lost.
  auto* bar = new QSlider(orientation);
  bar->setRange(min, max);
  bar->setValue(value);
  bar->setFocusPolicy(Qt::ClickFocus);
  return bar;
}

QCheckBox* CheckBox(const QString& caption, const char* name, bool tristate = false) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(name);
  box->setTristate(tristate);
  box->setChecked(true);
  return box;
}

QToolButton* Tool(const QString& icon, const QString& tip) {
  auto* button = new QToolButton;
  button->setIcon(Icon(icon));
  button->setToolTip(tip);
  // The button has no caption, so the tip also serves as its name for screen readers.
  button->setAccessibleName(tip);
  button->setAutoRaise(true);
  // A click leaves the keyboard focus where it is, so it does not by itself end the typing in a
  // value field.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// The three states of the Axes and Color boxes as the plot keeps them: 0 unchecked, 1 checked, 2 greyed.
int StateOf(const QCheckBox* box) {
  // The numbers differ from Qt's own, where greyed is 1 and checked is 2, so a plain cast would
  // swap the two.
  switch (box->checkState()) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    default:
      return 0;
  }
}

Qt::CheckState CheckStateOf(int state) {
  // The inverse of StateOf; a number other than 1 or 2 shows as unchecked.
  return state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

}  // namespace

// Makes the controls, lays them out and connects them last, so that the starting values set here
// run no handler. Widgets made without a parent get the panel as theirs when their layout or group
// box joins the outer row.
SurfacePanel::SurfacePanel(TPlotForm& form) : form_(form) {
  setObjectName("Panel3D");
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setFixedHeight(kHeight);
  setAutoFillBackground(true);

  ShowAxesCB = CheckBox("Axes", "ShowAxesCB", true);
  ShowLegendCB = CheckBox("Legend", "ShowLegendCB");
  PerspectiveCB = CheckBox("Perspective", "PerspectiveCB");
  // CheckBox makes every box checked, so this one is cleared again.
  PerspectiveCB->setChecked(false);
  ColorCB = CheckBox("Color", "ColorCB", true);
  LightingCB = CheckBox("Lighting", "LightingCB");
  LightingCB->hide();
  LightingBox = new QComboBox;
  LightingBox->addItems({"none", "emission", "diffuse", "ambient", "ambient and diffuse"});
  LightingBox->setCurrentIndex(4);
  LightingBox->setToolTip("Color Mode");
  LightingBox->hide();
  ColorBar1 = Bar(kColorBarMin, kColorBarMax, kColorBarStart);
  ColorBar1->setObjectName("ColorBar1");
  ResolutionTB = Bar(0, kResolutionPositionMax, kResolutionPositionStart);
  ResolutionTB->setObjectName("ResolutionTB");

  auto* boxes = new QGridLayout;
  boxes->setContentsMargins(0, 0, 0, 0);
  boxes->setVerticalSpacing(0);
  boxes->addWidget(ShowAxesCB, 0, 0);
  boxes->addWidget(ShowLegendCB, 0, 1);
  boxes->addWidget(PerspectiveCB, 1, 0);
  boxes->addWidget(ColorCB, 1, 1);
  boxes->addWidget(ColorBar1, 2, 0, 1, 2);
  boxes->addWidget(new QLabel("Resolution"), 3, 0);
  boxes->addWidget(ResolutionTB, 3, 1);

  auto* scale = new QGroupBox("Scale");
  auto* scale_grid = new QGridLayout(scale);
  scale_grid->setContentsMargins(4, 0, 4, 0);
  scale_grid->setVerticalSpacing(0);
  const char* scale_names[3] = {"XScaleTB", "YScaleTB", "ZscaleTB"};
  XGridLinesCB = CheckBox(QString(), "XGridLinesCB");
  YGridLinesCB = CheckBox(QString(), "YGridLinesCB");
  XGridLinesCB->setToolTip("Lines across the surface at constant x");
  YGridLinesCB->setToolTip("Lines across the surface at constant y");
  for (int k = 0; k < 3; ++k) {
    ScaleTB[k] = Bar(-kScalePositionMax, kScalePositionMax, 0);
    ScaleTB[k]->setObjectName(scale_names[k]);
    scale_grid->addWidget(new QLabel(kAxisNames[k]), k, 0);
    scale_grid->addWidget(ScaleTB[k], k, 1);
  }
  scale_grid->addWidget(XGridLinesCB, 0, 2);
  scale_grid->addWidget(YGridLinesCB, 1, 2);
  FocalLengthTB = Bar(kFocalPositionMin, kFocalPositionMax, kFocalPositionStart, Qt::Vertical);
  FocalLengthTB->setObjectName("FocalLengthTB");
  // A vertical slider has its minimum at the bottom; inverted, it has it at the top.
  FocalLengthTB->setInvertedAppearance(true);
  FocalLengthTB->setToolTip("Focal length");
  scale_grid->addWidget(FocalLengthTB, 0, 3, 3, 1);

  auto* grid = new QGroupBox("Grid Position");
  auto* grid_layout = new QGridLayout(grid);
  grid_layout->setContentsMargins(4, 0, 4, 0);
  grid_layout->setVerticalSpacing(0);
  const char* bar_names[3] = {"XGridPosition", "YGridPosition", "ZGridPosition"};
  const char* box_names[3] = {"XGridCB", "YGridCB", "ZGridCB"};
  const char* value_names[3] = {"XValue", "YValue", "ZValue"};
  for (int k = 0; k < 3; ++k) {
    GridCB[k] = CheckBox(kAxisNames[k], box_names[k]);
    GridPosition[k] = Bar(-kPlanePositionMax, kPlanePositionMax, 0);
    GridPosition[k]->setObjectName(bar_names[k]);
    GridPosition[k]->setPageStep(kPlanePage);
    // A right click then arrives as customContextMenuRequested, which opens the limits dialog for
    // this plane.
    GridPosition[k]->setContextMenuPolicy(Qt::CustomContextMenu);
    Value[k] = new QLineEdit;
    Value[k]->setObjectName(value_names[k]);
    // Wide enough for a long number with sign and exponent, plus 8 pixels for the edges of the
    // field.
    Value[k]->setFixedWidth(Value[k]->fontMetrics().horizontalAdvance("-0.0000E-00") + 8);
    grid_layout->addWidget(GridCB[k], k, 0);
    grid_layout->addWidget(GridPosition[k], k, 1);
    grid_layout->addWidget(Value[k], k, 2);
  }

  TopBtn = new QPushButton("Top");
  FrontBtn = new QPushButton("Front");
  SideBtn = new QPushButton("Side");
  auto* views = new QVBoxLayout;
  views->setSpacing(0);
  for (QPushButton* button : {TopBtn, FrontBtn, SideBtn}) {
    button->setFocusPolicy(Qt::NoFocus);
    views->addWidget(button);
  }

  SpeedButton2 = Tool("diagram_text", "Add text");
  Line3DBtn = Tool("diagram_line", "Add line");
  Box3DBtn = Tool("diagram_rectangle", "Add rectangle ");
  Circle3DBtn = Tool("diagram_ellipse", "Add ellipse");
  Align3DBtn = Tool("diagram_align", "Align");
  HelpButton = new QToolButton;
  HelpButton->setText("?");
  HelpButton->setToolTip("Help");
  HelpButton->setAutoRaise(true);
  HelpButton->setFocusPolicy(Qt::NoFocus);
  // These four can stay pressed to show a tool in use; the text and help buttons act once per
  // click.
  for (QToolButton* button : {Line3DBtn, Box3DBtn, Circle3DBtn, Align3DBtn}) button->setCheckable(true);
  auto* tools = new QGridLayout;
  tools->setSpacing(0);
  QToolButton* const order[] = {SpeedButton2, Line3DBtn, Box3DBtn, Circle3DBtn, Align3DBtn, HelpButton};
  // Fills rows of two: k = 3, the ellipse, lands in row 1, column 1.
  for (int k = 0; k < 6; ++k) tools->addWidget(order[k], k / 2, k % 2);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->addLayout(boxes);
  row->addWidget(LightingCB);
  row->addWidget(LightingBox);
  // Spare width goes to the two groups in the ratio 1 to 2, so the plane bars grow faster than the
  // scale bars.
  row->addWidget(scale, 1);
  row->addWidget(grid, 2);
  row->addLayout(views);
  row->addLayout(tools);

  // ---- What each control does to the plot

  connect(ShowAxesCB, &QCheckBox::clicked, this, [this] {
    if (MPRRec* plot = Plot()) plot->Settings.Surface.AxesState = StateOf(ShowAxesCB);
    Changed();
  });
  // Check boxes are connected by clicked, which setChecked in Load does not emit; sliders use
  // valueChanged, which setValue does emit, and so depend on loading_.
  connect(ShowLegendCB, &QCheckBox::clicked, this, [this] {
    if (PlotRec* surface = Surface()) SetSurfaceLegend(*surface, ShowLegendCB->isChecked());
    // Switching the legend also returns the colour bar to its start. If the bar stood elsewhere,
    // its own handler runs here, stores the new position and marks the document.
    ColorBar1->setValue(kColorBarStart);
    Changed(false);
  });
  connect(PerspectiveCB, &QCheckBox::clicked, this, [this] {
    if (MPRRec* plot = Plot()) {
      plot->Settings.Surface.PerspectiveOn = PerspectiveCB->isChecked();
      plot->Settings.Surface.FocalLength = 0;  // the bar's again
    }
    Changed();
  });
  connect(ColorCB, &QCheckBox::clicked, this, [this] {
    if (MPRRec* plot = Plot()) plot->Settings.Surface.ColorState = StateOf(ColorCB);
    Changed();
  });
  connect(LightingCB, &QCheckBox::clicked, this, [this] {
    if (MPRRec* plot = Plot()) plot->Settings.Surface.LightingOn = LightingCB->isChecked();
    Changed();
  });
  connect(LightingBox, &QComboBox::activated, this, [this] { Changed(); });
  connect(ColorBar1, &QSlider::valueChanged, this, [this](int position) {
    if (MPRRec* plot = Plot()) plot->Settings.Surface.ColorBarPos = position;
    Changed();
  });
  connect(ResolutionTB, &QSlider::valueChanged, this, [this](int position) {
    if (MPRRec* plot = Plot()) plot->Settings.Surface.ResolutionPos = position;
    Changed();
  });
  connect(FocalLengthTB, &QSlider::valueChanged, this, [this](int position) {
    if (MPRRec* plot = Plot()) {
      plot->Settings.Surface.FocalPos = position;
      // A length kept in the record would override the bar, so moving the bar clears it, as the
      // Perspective box does.
      plot->Settings.Surface.FocalLength = 0;
    }
    Changed();
  });
  for (int k = 0; k < 3; ++k) {
    // The axis is captured by value, so each handler keeps its own k after the loop has ended.
    connect(ScaleTB[k], &QSlider::valueChanged, this, [this, k](int position) {
      if (PlotRec* surface = Surface()) {
        // The entries are written back together, so they are read first; otherwise the camera, the
        // sampling and the other two scales would be lost.
        SurfaceViewEntries view = ReadSurfaceView(*surface);
        view.Scale[static_cast<size_t>(k)] = ScaleOf(position);
        WriteSurfaceView(*surface, view);
      }
      Changed();
    });
    connect(GridCB[k], &QCheckBox::clicked, this, [this, k](bool checked) {
      if (MPRRec* plot = Plot()) plot->Settings.Surface.GridShown[static_cast<size_t>(k)] = checked;
      // A hidden plane cannot be moved: its bar and its value field are disabled with it.
      GridPosition[k]->setEnabled(checked);
      Value[k]->setEnabled(checked);
      Changed();
    });
    connect(GridPosition[k], &QSlider::valueChanged, this, [this, k](int position) {
      if (MPRRec* plot = Plot()) plot->Settings.Surface.GridPos[static_cast<size_t>(k)] = position;
      // The number beside the bar follows every step of a drag.
      ShowPlaneValue(k);
      Changed();
    });
    connect(GridPosition[k], &QSlider::customContextMenuRequested, this, [this, k] { GridLimitsPopup(k); });
    // editingFinished comes on Return and again when the focus leaves, even with nothing typed;
    // ValueExit tells these apart by the field's modified flag.
    connect(Value[k], &QLineEdit::editingFinished, this, [this, k] { ValueExit(k); });
  }
  // Only x and y have sampling limits, so the z scale bar gets no popup.
  for (int k = 0; k < 2; ++k) {
    ScaleTB[k]->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ScaleTB[k], &QSlider::customContextMenuRequested, this, [this, k] { ScaleLimitsPopup(k); });
  }
  for (QCheckBox* lines : {XGridLinesCB, YGridLinesCB}) {
    connect(lines, &QCheckBox::clicked, this, [this] {
      // One number holds both boxes as bits: 1 for constant x, 2 for constant y. Only the second
      // checked gives 2, both give 3, and Load takes them apart with the same bits.
      if (MPRRec* plot = Plot())
        plot->Settings.Surface.SurfaceLines =
            (XGridLinesCB->isChecked() ? 1 : 0) + (YGridLinesCB->isChecked() ? 2 : 0);
      Changed();
    });
  }
  connect(TopBtn, &QPushButton::clicked, this, [this] { SetCamera(kTopView); });
  connect(FrontBtn, &QPushButton::clicked, this, [this] { SetCamera(kFrontView); });
  connect(SideBtn, &QPushButton::clicked, this, [this] { SetCamera(kSideView); });
  connect(SpeedButton2, &QToolButton::clicked, &form, &TPlotForm::AddTextClick);
  connect(Line3DBtn, &QToolButton::clicked, &form, [&form] { form.AddLine(); });
  connect(Box3DBtn, &QToolButton::clicked, &form, [&form] { form.AddBox(ObjectKind::Rectangle); });
  connect(Circle3DBtn, &QToolButton::clicked, &form, [&form] { form.AddBox(ObjectKind::Ellipse); });
  connect(Align3DBtn, &QToolButton::clicked, &form, &TPlotForm::AlignButtonClick);
  connect(HelpButton, &QToolButton::clicked, this, [] { ShowHelpTopic(kPanelHelpTopic); });
}

// The gate for handlers that write to the plot: null while Load runs, when no plot is shown, and
// when the shown plot is not a surface. Callers have to test the result.
MPRRec* SurfacePanel::Plot() const {
  if (loading_) return nullptr;
  MPRRec* plot = form_.Shown();
  return plot && IsSurfacePlot(*plot) ? plot : nullptr;
}

PlotRec* SurfacePanel::Surface() const {
  MPRRec* plot = Plot();
  return plot ? SurfaceCurveOf(*plot) : nullptr;
}

// With false the form is told but the document is not marked as changed. The limits dialogs use
// this because they mark it themselves, and only when something was chosen.
void SurfacePanel::Changed(bool document) {
  if (loading_) return;
  if (document) MarkDocumentChanged();
  form_.SurfaceChanged();
}

void SurfacePanel::Load(const MPRRec& plot) {
  const PlotRec* surface = SurfaceCurveOf(plot);
  // Leaves before loading_ is set, so the flag cannot stay on and silence the panel.
  if (!surface) return;
  // From here to the reset, each setValue that moves a slider still runs its handler, but Plot
  // gives null and Changed returns at once. Without the flag, opening a plot would write to it and
  // mark the document.
  loading_ = true;
  const SurfaceView& state = plot.Settings.Surface;
  ShowAxesCB->setCheckState(CheckStateOf(state.AxesState));
  ColorCB->setCheckState(CheckStateOf(state.ColorState));
  ShowLegendCB->setChecked(SurfaceLegendShown(*surface));
  PerspectiveCB->setChecked(state.PerspectiveOn);
  LightingCB->setChecked(state.LightingOn);
  ColorBar1->setValue(state.ColorBarPos);
  ResolutionTB->setValue(state.ResolutionPos);
  FocalLengthTB->setValue(state.FocalPos);
  XGridLinesCB->setChecked(state.SurfaceLines & 1);
  YGridLinesCB->setChecked(state.SurfaceLines & 2);
  const SurfaceViewEntries view = ReadSurfaceView(*surface);
  for (size_t k = 0; k < 3; ++k) {
    // The record keeps a scale factor, the bar a position; ScalePositionOf converts back what the
    // bar's handler stored through ScaleOf.
    ScaleTB[k]->setValue(ScalePositionOf(static_cast<double>(view.Scale[k])));
    GridCB[k]->setChecked(state.GridShown[k]);
    GridPosition[k]->setValue(state.GridPos[k]);
    // setChecked does not emit clicked, so the enabling done in that handler has to be repeated
    // here.
    GridPosition[k]->setEnabled(state.GridShown[k]);
    Value[k]->setEnabled(state.GridShown[k]);
  }
  loading_ = false;
  // A bar that already stood at the loaded position emitted nothing, yet the new surface may have
  // another range, so all three numbers are written afresh.
  for (int k = 0; k < 3; ++k) ShowPlaneValue(k);
}

void SurfacePanel::ShowPlaneValue(int axis) {
  // Asks the form directly instead of calling Surface, which gives null during Load, when the
  // bars' handlers also come through here.
  const PlotRec* surface = form_.Shown() ? SurfaceCurveOf(*form_.Shown()) : nullptr;
  const std::optional<SurfaceGridView> grid = surface ? ReadSurfaceGrid(*surface) : std::nullopt;
  QLineEdit* edit = Value[static_cast<size_t>(axis)];
  if (!grid) {
    edit->clear();
    return;
  }
  // Z is never logarithmic here: for axis 2 the expression is false.
  const bool log = axis == 0 ? surface->X.Log : axis == 1 && surface->Y.Log;
  const Real value = PlaneValue(*grid, static_cast<SurfaceAxis>(axis), log,
                                GridPosition[static_cast<size_t>(axis)]->value());
  edit->setText(ToQString(FormatNumber(kValueFormat, value)));
  // Marks the text as the program's own, so that leaving the field does not make ValueExit read it
  // back. The shown number is rounded, and reading it could move the plane.
  edit->setModified(false);
}

// Turns a typed number into a bar position. The bar then does the rest: its handler stores the
// position, rewrites the field and tells the form.
void SurfacePanel::ValueExit(int axis) {
  QLineEdit* edit = Value[static_cast<size_t>(axis)];
  if (!edit->isModified()) return;
  const PlotRec* surface = Surface();
  const std::optional<SurfaceGridView> grid = surface ? ReadSurfaceGrid(*surface) : std::nullopt;
  if (!grid) return;
  const std::optional<Real> typed = TryParseNumber(ToEngineText(edit->text()));
  const bool log = axis == 0 ? surface->X.Log : axis == 1 && surface->Y.Log;
  // A logarithmic axis has no place for zero or less, so 0 or -5 is refused like text that is no
  // number. The field stays modified, so the entry is tried again the next time editing ends.
  if (!typed || (log && !(*typed > 0))) {
    PlaySignal(Signal::ErrorSound);
    edit->selectAll();
    return;
  }
  edit->setModified(false);
  QSlider* bar = GridPosition[static_cast<size_t>(axis)];
  const int position = PlanePositionOf(*grid, static_cast<SurfaceAxis>(axis), log, *typed);
  // setValue emits nothing when the position stays the same, so the field has to be rewritten
  // here. It then shows the value at the bar's whole-number position, which may differ a little
  // from what was typed.
  if (position == bar->value()) {
    ShowPlaneValue(axis);
  } else {
    bar->setValue(position);
  }
}

void SurfacePanel::GridLimitsPopup(int axis) {
  MPRRec* plot = Plot();
  const PlotRec* surface = Surface();
  const std::optional<SurfaceGridView> grid = surface ? ReadSurfaceGrid(*surface) : std::nullopt;
  // A grid implies a surface, and a surface implies a plot, so this one test also covers the use
  // of both pointers below. The dialog is a hook that may be unset; then the popup does nothing.
  if (!grid || !PlotDialogs().Limits) return;
  const auto [lo, hi] = SurfaceAxisRange(*grid, static_cast<SurfaceAxis>(axis));
  // A reference into the plot's settings, so assigning to it below stores the choice directly.
  std::array<double, 2>& limits = plot->Settings.Surface.GridLimits[static_cast<size_t>(axis)];
  // The record keeps limits in sampling form. They are converted to the axis's own units for the
  // dialog and back again afterwards, both times with the same lo and hi.
  const auto [shown_min, shown_max] = SamplingToLimits(lo, hi, limits[0], limits[1]);
  const QString caption = axis == 0   ? "Grid limits for " + ToQString(surface->X.ColumnName) + " (X-axis)"
                          : axis == 1 ? "Grid limits for " + ToQString(surface->Y.ColumnName) + " (Y-axis)"
                                      : QString();
  // Without a result the stored limits and the document mark stay as they were; the form is told
  // in either case.
  if (const auto chosen = PlotDialogs().Limits(caption, shown_min, shown_max)) {
    const auto [from, to] = LimitsToSampling(lo, hi, chosen->first, chosen->second);
    limits = {static_cast<double>(from), static_cast<double>(to)};
    MarkDocumentChanged();
  }
  Changed(false);
}

// Works like GridLimitsPopup, but the limits belong to the curve's view entries. Expects axis 0 or
// 1; any other value would be taken as y.
void SurfacePanel::ScaleLimitsPopup(int axis) {
  PlotRec* surface = Surface();
  const std::optional<SurfaceGridView> grid = surface ? ReadSurfaceGrid(*surface) : std::nullopt;
  if (!grid || !PlotDialogs().Limits) return;
  const auto [lo, hi] = SurfaceAxisRange(*grid, static_cast<SurfaceAxis>(axis));
  SurfaceViewEntries view = ReadSurfaceView(*surface);
  // This refers to the local copy in view, so the choice reaches the plot only through
  // WriteSurfaceView.
  std::array<Real, 2>& sampling = axis == 0 ? view.XSampling : view.YSampling;
  const auto [shown_min, shown_max] = SamplingToLimits(lo, hi, sampling[0], sampling[1]);
  const QString caption = axis == 0 ? "Scale limits for " + ToQString(surface->X.ColumnName) + " (X-axis)"
                                    : "Scale limits for " + ToQString(surface->Y.ColumnName) + " (Y-axis)";
  if (const auto chosen = PlotDialogs().Limits(caption, shown_min, shown_max)) {
    const auto [from, to] = LimitsToSampling(lo, hi, chosen->first, chosen->second);
    sampling = {from, to};
    WriteSurfaceView(*surface, view);
    MarkDocumentChanged();
  }
  Changed(false);
}

// Replaces the camera position alone and keeps the scales and sampling read with it. The document
// is not marked as changed for a new view.
void SurfacePanel::SetCamera(const std::array<Real, 3>& position) {
  PlotRec* surface = Surface();
  if (!surface) return;
  SurfaceViewEntries view = ReadSurfaceView(*surface);
  view.Camera = position;
  WriteSurfaceView(*surface, view);
  Changed(false);
}

// A press on the panel itself takes the focus from a value being typed, which then counts.
void SurfacePanel::mousePressEvent(QMouseEvent* event) {
  // Clearing the focus makes a value field emit editingFinished, which runs ValueExit; focusWidget
  // gives null when no child has held the focus.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  QFrame::mousePressEvent(event);
}

}  // namespace zor
