/*
 * Lets the user change the curves, axes, error bars, looks and frame of one plot, working on the
 * live plot record and redrawing as choices are made. Choosing a row first writes the boxes into
 * the curve being left, then fills them from the new one; Apply and OK write the same way and add
 * the settings of the whole plot. A flag raised while code fills the boxes keeps their signals
 * from writing half-filled values back. List rows carry the curve's place in the plot, so a
 * dragged row and its curve may differ in order until the next apply. New table bindings likewise
 * wait in a queue until an apply reads them in. Cancel assigns back the copy taken at
 * construction, and OK hands that copy to the plot's undo record.
 */
#include "desktop/plotsetup/modify_plot_dialog.h"

#include <fmt/format.h>

#include <limits>
#include <numeric>
#include <utility>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "desktop/plot/hot_wire_prop_dialog.h"
#include "desktop/plotsetup/contour_setup_dialog.h"
#include "desktop/plotsetup/error_bar_dialog.h"
#include "desktop/plotsetup/plot_dialog_lists.h"
#include "desktop/plotsetup/plot_window_link.h"
#include "desktop/toolkit/dialog.h"
#include "desktop/toolkit/drawing.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/diagram/plot_buttons.h"
#include "engine/platform/text.h"
#include "engine/plot/curve_title.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"
#include "engine/plotsetup/modify_plot.h"

namespace zor {
namespace {

constexpr int kModifyPlotHelpTopic = 66;

constexpr int kMostSymbolSize = 20;
constexpr int kMostPolyOrder = 9;
constexpr int kMostAverage = 8;
// One integer on the curve holds the whole smoothing choice: 0 is off, 1 is the spline, 2 to 9 are
// moving averages (the slider's value plus 1) and 247 to 255 are polynomials of order 9 down to 1.
// Raising either limit must not let the two upper ranges meet.
constexpr int kSpline = 1;
constexpr int kPolyBase = 256;  // a polynomial of order n is stored as 256 - n
constexpr int kMostTick = 20;
constexpr int kSymbolCount = 22;  // 16 symbols and 6 bar fills
constexpr int kMostFrame = 9999;
constexpr int kDragStart = 5;  // pixels the pointer moves before a press becomes a drag
constexpr int kMostArrowLength = 120;
constexpr int kMostArrowHead = 10;
constexpr int kMostDensity = 10;
constexpr int kPreviewWidth = 120;
constexpr int kPreviewHeight = 24;
constexpr size_t kLongestTableName = 30;

// The order must match the entries added to the smoothing list in BuildPlotOptions, because list
// indexes are compared with these values directly.
enum SmoothKind { kCubicSpline, kPolyFit, kMovingAverage };

// The unit of the size boxes, which the options keep; until one is chosen, that of the unit system, as in
// the preferences.
SizeUnit SizeUnitOption() {
  switch (g_settings.Options.PlotSizeUnits) {
    case LengthUnits::Centimetres:
      return SizeUnit::Centimetres;
    case LengthUnits::Inches:
      return SizeUnit::Inches;
    case LengthUnits::NotChosen:
      break;
  }
  return g_settings.Units.EnglishUnits ? SizeUnit::Inches : SizeUnit::Centimetres;
}
void SetSizeUnitOption(SizeUnit unit) {
  g_settings.Options.PlotSizeUnits =
      unit == SizeUnit::Centimetres ? LengthUnits::Centimetres : LengthUnits::Inches;
}

QString UnitCaption(SizeUnit unit) { return unit == SizeUnit::Inches ? "in" : "cm"; }

QString SizeText(Real size, SizeUnit unit) {
  return ToQString(FormatValue({NumberStyle::Fixed, unit == SizeUnit::Inches ? 2 : 1}, size));
}

// Sends the user back to a size box; false.
bool RefuseSize(QLineEdit* edit) {
  RejectEditValue(edit);
  return false;
}

// The widget is made without a parent; the layout it is later added to gives it one, and with that
// an owner.
template <typename Widget>
Widget* Named(const char* name, const char* caption) {
  auto* widget = new Widget(caption);
  widget->setObjectName(name);
  return widget;
}

QComboBox* ColorList(const char* name) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  FillColorBox(box);
  return box;
}

// The frame and grid-line lists show what each choice draws: the frame one or two pixels wide, grid lines
// solid or dotted.
enum class SampleKind { Border, Grid };

QIcon FrameLineSample(SampleKind kind, bool thick) {
  constexpr int kWidth = 48;
  constexpr int kHeight = 16;
  constexpr int kInset = 5;
  QPixmap pixmap(kWidth, kHeight);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  QPen pen(Qt::black);
  // For the border the second choice is a wider pen; for grid lines it is a dotted pen of normal
  // width.
  if (kind == SampleKind::Border) {
    pen.setWidth(thick ? 2 : 1);
  } else if (thick) {
    pen.setStyle(Qt::DotLine);
  }
  painter.setPen(pen);
  painter.drawLine(kInset, kHeight / 2, kWidth - kInset, kHeight / 2);
  return QIcon(pixmap);
}

// The entry order is part of the stored meaning: ApplyPlotSettings reads index 1 as a thick frame,
// and stores the grid list's index as the grid style. The icon size equals the size of the sample
// pixmap.
QComboBox* NormalOrThick(const char* name, SampleKind kind) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->setIconSize({48, 16});
  box->addItem(FrameLineSample(kind, false), "Normal");
  box->addItem(FrameLineSample(kind, true), "Thick");
  return box;
}

}  // namespace

// The plot must exist, since its record is copied here before any box can change it. The groups
// are built before anything is filled, and TakeOpenScales runs before FillPlotList because filling
// reads whether the upper and right axes exist.
TModPlot::TModPlot(int plot_no) : TDlgForm("Modify Plot"), plot_no_(plot_no), backup_(*PlotOf(plot_no)) {
  SetHelpTopic(*this, kModifyPlotHelpTopic);
  setWindowTitle(ToQString(MessageText(Msg::ModifyPlot, std::to_string(plot_no)) + ": " + Plot().Title));
  auto* columns = new QHBoxLayout;
  columns->addWidget(BuildCurveGroup(), 1);
  columns->addWidget(BuildPlotGroup());
  Body()->addLayout(columns);
  auto* apply = Buttons()->addButton("Apply", QDialogButtonBox::ApplyRole);
  connect(apply, &QPushButton::clicked, this, [this] { ApplyClick(); });
  title_->setText(ToQString(Plot().Title));
  TakeOpenScales();
  FillPlotList();
}

// The record is looked up by its number on every call, so the dialog holds no reference to it
// between events.
MPRRec& TModPlot::Plot() const { return *PlotOf(plot_no_); }

QWidget* TModPlot::BuildCurveGroup() {
  auto* group = new QGroupBox("Curves");
  auto* layout = new QVBoxLayout(group);
  list_ = new QListWidget;
  list_->setObjectName("PlotListBox");
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Rebuilding the list or moving a row changes the selection as well. Without the test,
  // PlotListBoxClick would then write the boxes into a curve while the list is half filled.
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    if (!filling_) PlotListBoxClick();
  });
  // A list view receives its mouse events on the viewport, so a filter on the list itself would
  // not see the presses and moves that make a drag.
  list_->viewport()->installEventFilter(this);
  layout->addWidget(list_);
  // Shown once a curve has been dragged to another place in the list.
  reordered_ = Named<QLabel>("Reordered", "reordered");
  // Whether this label is hidden is also the state: ApplyListOrder does nothing while it is
  // hidden, and MoveCurve shows it to request the reordering.
  reordered_->hide();
  layout->addWidget(reordered_, 0, Qt::AlignRight);

  auto* options = new QHBoxLayout;
  auto* looks = new QVBoxLayout;
  looks->addWidget(BuildPlotOptions());
  looks->addWidget(BuildBandOptions());
  looks->addStretch();
  options->addLayout(looks, 1);

  auto* sides = new QVBoxLayout;
  x1_ = Named<QRadioButton>("X1RB", "Lower");
  x2_ = Named<QRadioButton>("X2RB", "Upper");
  y1_ = Named<QRadioButton>("Y1RB", "Left");
  y2_ = Named<QRadioButton>("Y2RB", "Right");
  for (auto [caption, first, second, box] :
       {std::tuple{"X-axis", x1_, x2_, &x_group_}, std::tuple{"Y-axis", y1_, y2_, &y_group_}}) {
    *box = new QGroupBox(caption);
    auto* row = new QHBoxLayout(*box);
    // Each axis has its own exclusive group, so choosing Upper or Lower leaves Left and Right as
    // they are.
    auto* buttons = new QButtonGroup(this);
    buttons->addButton(first);
    buttons->addButton(second);
    row->addWidget(first);
    row->addWidget(second);
    sides->addWidget(*box);
  }
  error_group_ = new QGroupBox("Error bars");
  auto* errors = new QHBoxLayout(error_group_);
  // Here and in the other error-bar code, axis 1 is x and axis 2 is y, and the box is found at
  // axis - 1.
  for (const int axis : {1, 2}) {
    QCheckBox*& box = error_bars_[axis - 1];
    box = new QCheckBox(axis == 1 ? "X-axis" : "Y-axis");
    box->setObjectName(axis == 1 ? "ErrorBarsXCB" : "ErrorBarsYCB");
    // The signal is clicked rather than toggled because setChecked does not emit it; filling the
    // boxes for another curve therefore does not run the handler or open its dialog.
    connect(box, &QCheckBox::clicked, this, [this, axis] { ErrorBarsCBClick(axis); });
    errors->addWidget(box);
  }
  sides->addWidget(error_group_);

  animation_ = new QGroupBox("Animation");
  animation_->setObjectName("AnimationGroup");
  auto* animation = new QHBoxLayout(animation_);
  animation->addWidget(new QLabel("Frame"));
  equal_greater_ = new QComboBox;
  equal_greater_->setObjectName("EqualGreaterCB");
  // The comparison is stored as the sign of the frame number: "= 5" becomes 5 and ">= 5" becomes
  // -5, so the entry order matters to both the reading and the writing code.
  equal_greater_->addItems({" =", ">="});
  frame_ = new QSpinBox;
  frame_->setObjectName("SpinFrame");
  frame_->setRange(0, kMostFrame);
  animation->addWidget(equal_greater_);
  animation->addWidget(frame_);
  sides->addWidget(animation_);

  auto_update_ = new QCheckBox("Automatic update");
  auto_update_->setObjectName("AutoUpdate");
  // The Data button is created further down; the handler reads the member at the click, when the
  // group is complete.
  connect(auto_update_, &QCheckBox::clicked, this, [this] { data_->setEnabled(auto_update_->isChecked()); });
  sides->addWidget(auto_update_);
  sides->addStretch();
  options->addLayout(sides);
  layout->addLayout(options);

  auto* buttons = new QHBoxLayout;
  data_ = new QPushButton("Data");
  data_->setObjectName("HotWirePropsB");
  connect(data_, &QPushButton::clicked, this, [this] { HotWirePropsBClick(); });
  get_data_ = new QPushButton("Get Data");
  get_data_->setObjectName("DumpDataBtn");
  connect(get_data_, &QPushButton::clicked, this, [this] { DumpDataBtnClick(); });
  delete_ = new QPushButton("Delete");
  delete_->setObjectName("Delete");
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteClick(); });
  for (QPushButton* button : {data_, get_data_, delete_}) buttons->addWidget(button);
  buttons->addStretch();
  layout->addLayout(buttons);
  return group;
}

QWidget* TModPlot::BuildPlotOptions() {
  plot_options_ = new QGroupBox("Plot Options");
  auto* form = new QFormLayout(plot_options_);
  line_ = new QComboBox;
  line_->setObjectName("LineBox");
  line_->setIconSize(QSize(48, 16));
  for (int style = 0; style < LineStyleNames().size(); ++style)
    line_->addItem(LineSample(style), LineStyleNames()[style], style);
  form->addRow("Line", line_);
  color_ = ColorList("ColorBox");
  form->addRow("Color", color_);
  symbol_ = new QComboBox;
  symbol_->setObjectName("SymbolBox");
  // Symbols come first and bar fills follow, with the index less kBarSymbolBase used in the second
  // list. The names of both lists together must cover kSymbolCount entries.
  for (int symbol = 0; symbol < kSymbolCount; ++symbol) {
    const QString name =
        symbol < SymbolNames().size() ? SymbolNames()[symbol] : BarNames()[symbol - kBarSymbolBase];
    symbol_->addItem(SymbolSample(symbol), name, symbol);
  }
  FitListToEntries(symbol_);
  connect(symbol_, &QComboBox::activated, this, [this] {
    const int symbol = symbol_->currentData().toInt();
    symbol_size_->setEnabled(symbol != 0);
    spacing_->setEnabled(symbol != 0);
    // A bar fill puts the line back to the first style in the list. This happens before
    // ApplyShownCurve, so the symbol and the line are stored and drawn together.
    if (symbol >= kBarSymbolBase) line_->setCurrentIndex(0);
    ApplyShownCurve();
  });
  form->addRow("Symbol", symbol_);
  symbol_size_ = new QSlider(Qt::Horizontal);
  symbol_size_->setObjectName("SizeTrack");
  symbol_size_->setRange(1, kMostSymbolSize);
  form->addRow("Symbol size", symbol_size_);
  spacing_ = new QSpinBox;
  spacing_->setObjectName("ShowSymbolEdit");
  form->addRow("Symbol every", spacing_);
  smooth_ = new QCheckBox("Smooth");
  smooth_->setObjectName("SmoothChkBox");
  smooth_kind_ = new QComboBox;
  smooth_kind_->setObjectName("SplineBox");
  smooth_kind_->addItems({"Cubic spline", "Poly fit", "Moving Avg"});
  smooth_points_ = new QSlider(Qt::Horizontal);
  smooth_points_->setObjectName("SmoothPts");
  connect(smooth_, &QCheckBox::toggled, this, [this] { ShowSmoothing(); });
  // This signal and the slider's valueChanged fire for changes made by code too, so ShowSmoothing
  // and ApplyShownCurve test filling_ themselves.
  connect(smooth_kind_, &QComboBox::currentIndexChanged, this, [this] {
    ShowSmoothing();
    ApplyShownCurve();
  });
  connect(smooth_points_, &QSlider::valueChanged, this, [this] { ApplyShownCurve(); });
  auto* smoothing = new QHBoxLayout;
  smoothing->addWidget(smooth_);
  smoothing->addWidget(smooth_kind_);
  form->addRow(smoothing);
  form->addRow("Order or points", smooth_points_);
  // Kept so that ShowSmoothing can hide the slider's whole row, label included.
  curve_form_ = form;
  return plot_options_;
}

// A colour-band curve shows these instead of the line and symbol.
QWidget* TModPlot::BuildBandOptions() {
  band_options_ = new QWidget;
  auto* layout = new QVBoxLayout(band_options_);
  layout->setContentsMargins(0, 0, 0, 0);
  band_legend_ = Named<QCheckBox>("BandedLegendBox", "Legend");
  full_spectrum_ = Named<QCheckBox>("FullSpectrumCB", "Full spectrum");
  gradient_ = Named<QCheckBox>("GradientCB", "Gradient plot");
  for (QCheckBox* box : {band_legend_, full_spectrum_, gradient_}) layout->addWidget(box);
  // The legend is a setting of the plot and not of the curve, so it is written directly instead of
  // through ChangeBand and its redraw.
  connect(band_legend_, &QCheckBox::clicked, this, [this](bool on) { Plot().Settings.ColorScale = on; });
  connect(full_spectrum_, &QCheckBox::clicked, this,
          [this](bool on) { ChangeBand([on](BandOptions& band) { band.FullSpectrum = on; }); });
  connect(gradient_, &QCheckBox::clicked, this, [this](bool on) {
    ChangeBand([on](BandOptions& band) { band.Gradient = on; });
    // The curve is read again after the change, so the options box appears or goes according to
    // what was stored.
    if (const PlotRec* curve = CurrentCurve()) ShowGradientOptions(*curve);
  });

  gradient_box_ = new QGroupBox("Gradient options");
  gradient_box_->setObjectName("GradientBox");
  auto* form = new QFormLayout(gradient_box_);
  superimpose_ = Named<QCheckBox>("SuperimposeCB", "Show contours");
  form->addRow(superimpose_);
  connect(superimpose_, &QCheckBox::clicked, this,
          [this](bool on) { ChangeBand([on](BandOptions& band) { band.ShowContours = on; }); });
  const auto slider = [&](const char* name, int most) {
    auto* bar = new QSlider(Qt::Horizontal);
    bar->setObjectName(name);
    bar->setRange(1, most);
    return bar;
  };
  const auto preview = [&] {
    auto* picture = new QLabel;
    picture->setFixedSize(kPreviewWidth, kPreviewHeight);
    return picture;
  };
  arrow_length_ = slider("LengthSB", kMostArrowLength);
  arrow_head_ = slider("ArrowHeadSB", kMostArrowHead);
  density_ = slider("DensitySB", kMostDensity);
  length_preview_ = preview();
  density_preview_ = preview();
  form->addRow("Arrow length", arrow_length_);
  form->addRow("Arrow head", arrow_head_);
  form->addRow("", length_preview_);
  form->addRow("Arrow density", density_);
  form->addRow("", density_preview_);
  connect(arrow_length_, &QSlider::valueChanged, this, [this](int length) {
    if (filling_) return;
    ChangeBand([length](BandOptions& band) { band.ArrowLength = length; });
    DrawPreviews();
  });
  connect(arrow_head_, &QSlider::valueChanged, this, [this](int head) {
    if (filling_) return;
    ChangeBand([head](BandOptions& band) { band.ArrowHead = head; });
    DrawPreviews();
  });
  // The bar runs from sparse to dense.
  connect(density_, &QSlider::valueChanged, this, [this](int position) {
    if (filling_) return;
    // The stored density counts the other way from the bar: with a maximum of 10, position 10
    // stores 1 and position 3 stores 8. ShowGradientOptions turns it back with the same formula,
    // and the two must stay in step.
    const int density = density_->maximum() - position + 1;
    ChangeBand([density](BandOptions& band) { band.Density = density; });
    DrawPreviews();
  });
  layout->addWidget(gradient_box_);

  band_update_ = new QPushButton("Update Contours");
  band_update_->setObjectName("BandedUpdateButton");
  connect(band_update_, &QPushButton::clicked, this, &TModPlot::BandedUpdateButtonClick);
  layout->addWidget(band_update_, 0, Qt::AlignLeft);
  // Hidden until SetPlotLineInfo finds that the shown curve is a colour-band curve.
  band_options_->hide();
  return band_options_;
}

QWidget* TModPlot::BuildPlotGroup() {
  auto* group = new QGroupBox("Plot");
  auto* form = new QFormLayout(group);
  title_ = new QLineEdit;
  title_->setObjectName("TitleEdit");
  title_->setMaxLength(static_cast<int>(kMaxPlotTitleLength));
  form->addRow("Title", title_);
  width_ = new QLineEdit;
  width_->setObjectName("Width");
  height_ = new QLineEdit;
  height_->setObjectName("Height");
  for (QLineEdit* edit : {width_, height_}) edit->setMinimumWidth(6 * fontMetrics().averageCharWidth());
  units_ = new QPushButton(UnitCaption(SizeUnitOption()));
  units_->setObjectName("WidthUnits");
  connect(units_, &QPushButton::clicked, this, [this] { ToggleUnits(); });
  auto* size = new QHBoxLayout;
  size->addWidget(width_);
  size->addWidget(new QLabel("x"));
  size->addWidget(height_);
  size->addWidget(units_);
  form->addRow("Size", size);
  const PlotSettingsRec& settings = Plot().Settings;
  width_->setText(SizeText(FrameWidth(Plot(), SizeUnitOption()), SizeUnitOption()));
  height_->setText(SizeText(FrameHeight(Plot(), SizeUnitOption()), SizeUnitOption()));

  border_color_ = ColorList("BorderColorBox");
  // findData gives -1 for a colour that the list does not hold; the first entry is chosen then,
  // and the next apply stores that entry's colour.
  border_color_->setCurrentIndex(std::max(border_color_->findData(settings.FrameColor), 0));
  border_line_ = NormalOrThick("BorderLineBox", SampleKind::Border);
  border_line_->setCurrentIndex(settings.ThickFrame ? 1 : 0);
  form->addRow("Border", border_color_);
  form->addRow("", border_line_);
  grid_color_ = ColorList("GridColorBox");
  grid_color_->setCurrentIndex(std::max(grid_color_->findData(settings.GridColor), 0));
  grid_line_ = NormalOrThick("GridLineBox", SampleKind::Grid);
  grid_line_->setCurrentIndex(settings.GridStyle == 1 ? 1 : 0);
  form->addRow("Grid lines", grid_color_);
  form->addRow("", grid_line_);
  major_ticks_ = new QSpinBox;
  major_ticks_->setObjectName("MajorTickSpin");
  major_ticks_->setRange(-kMostTick, kMostTick);
  major_ticks_->setValue(settings.TickLength);
  minor_ticks_ = new QSpinBox;
  minor_ticks_->setObjectName("MinorTickSpin");
  minor_ticks_->setRange(-kMostTick, kMostTick);
  minor_ticks_->setValue(settings.MinorTickLength);
  form->addRow("Major ticks", major_ticks_);
  form->addRow("Minor ticks", minor_ticks_);
  white_ = new QCheckBox("White background");
  white_->setObjectName("WhiteBG");
  white_->setChecked(settings.WhiteBackground);
  form->addRow(white_);
  exchange_ = new QCheckBox("Exchange X and Y");
  exchange_->setObjectName("XChange");
  form->addRow(exchange_);
  return group;
}

// The places in the plot of the curves whose rows are selected: a dragged row moves in the list before its
// curve moves in the plot.
std::vector<int> TModPlot::SelectedCurves() const {
  // The result holds places in the plot, not rows. If the rows hold the curves 2, 0, 1 after a
  // drag and the first two are selected, the places found are 2 and 0, returned as 0 and 2.
  // Callers depend on the ascending order, as when Get Data walks it backwards.
  std::vector<int> places;
  for (int row = 0; row < list_->count(); ++row) {
    if (list_->item(row)->isSelected()) places.push_back(CurveOfRow(row));
  }
  std::ranges::sort(places);
  return places;
}

// Gives -1 when there is no such row, the value that also stands for no shown curve.
int TModPlot::CurveOfRow(int row) const {
  const QListWidgetItem* item = list_->item(row);
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

// The pointer goes into the plot's vector of curves, so it is good only until curves are added,
// deleted or reordered. Null means that no curve is shown or that the place no longer exists.
PlotRec* TModPlot::CurrentCurve() const {
  std::vector<PlotRec>& curves = Plot().Curves;
  return current_ >= 0 && current_ < std::ssize(curves) ? &curves[current_] : nullptr;
}

// The list shows each curve by its title; the last one is chosen.
void TModPlot::FillPlotList() {
  filling_ = true;
  list_->clear();
  MPRRec& plot = Plot();
  int line = 0;
  for (PlotRec& curve : plot.Curves) {
    // Line numbers count from 1 and the places kept in the rows from 0: three curves get the
    // numbers 1 to 3 and the places 0 to 2.
    curve.LineNo = ++line;
    auto* item = new QListWidgetItem(ToQString(MakePlotLineTitle(&curve)));
    item->setData(Qt::UserRole, line - 1);
    list_->addItem(item);
  }
  // Exchanging x and y makes sense only when every curve shares the first one's y scale.
  const bool shared =
      !plot.Curves.empty() && plot.Curves.back().Kind != PlotKind::ColorBands &&
      std::ranges::all_of(plot.Curves, [&](const PlotRec& curve) {
        return curve.Y.Min == plot.Curves.front().Y.Min && curve.Y.Max == plot.Curves.front().Y.Max;
      });
  exchange_->setVisible(shared);
  // Exchanging x and y is not offered while a curve uses the upper x axis.
  exchange_->setEnabled(!x2_exists_);
  // An empty list gives -1 here, which CurrentCurve answers with null, so the calls below leave
  // the curve boxes alone.
  current_ = list_->count() - 1;
  if (current_ >= 0) list_->setCurrentRow(current_);
  // Lowered before the two calls below; SetPlotLineInfo raises and lowers the flag for itself.
  filling_ = false;
  EnableForSelection();
  SetPlotLineInfo();
}

// A click in the list applies the curve that is left, then shows the one clicked.
void TModPlot::PlotListBoxClick() {
  // The list has already changed its selection, but current_ still names the curve being left. It
  // may move only after this call, or the boxes would be written into the wrong curve.
  ApplyCurveSettings();
  // The apply above read in the binding of the curve being left; anything still waiting belongs to
  // other curves and is dropped.
  DropPendingBindings();
  const std::vector<int> rows = SelectedCurves();
  current_ = rows.empty() ? -1 : CurveOfRow(list_->currentRow());
  EnableForSelection();
  SetPlotLineInfo();
}

// Several curves share only their looks: their axes and error bars stay their own.
void TModPlot::EnableForSelection() {
  const std::vector<int> rows = SelectedCurves();
  const bool any = !rows.empty();
  delete_->setEnabled(any);
  get_data_->setEnabled(any);
  // With no curve selected, OK stays available only for a plot that has no curves left, where
  // Apply deletes the plot.
  Buttons()->button(QDialogButtonBox::Ok)->setEnabled(any || Plot().Curves.empty());
  const bool single = rows.size() < 2;
  for (QGroupBox* group : {x_group_, y_group_, error_group_}) FixGroup(group, !single);
}

// Fills every curve box from the shown curve and is the reverse of ApplyCurveSettings; a setting
// added to one needs its counterpart in the other. With no shown curve the boxes keep what they
// had. The flag is cleared at the end, not restored, so a caller cannot count on it staying
// raised.
void TModPlot::SetPlotLineInfo() {
  const PlotRec* shown = CurrentCurve();
  if (!shown) return;
  filling_ = true;
  const PlotRec& curve = *shown;
  // The box asks for an action and does not describe the curve. It is cleared together with
  // last_exchange_, because ApplyPlotSettings exchanges the axes whenever the two differ.
  exchange_->setChecked(false);
  last_exchange_ = false;
  animation_->setVisible(Plot().Settings.AnimationMode != PlotAnimation::Off);
  // A frame of 5 shows as "= 5" and -5 as ">= 5"; 0 falls to ">=" as well.
  equal_greater_->setCurrentIndex(curve.AnimationFrame > 0 ? 0 : 1);
  frame_->setValue(std::abs(curve.AnimationFrame));

  const bool band = curve.Kind == PlotKind::ColorBands;
  plot_options_->setVisible(!band);
  band_options_->setVisible(band);
  if (band) {
    exchange_->hide();
    FillBandOptions(curve);
  }
  line_->setCurrentIndex(std::max(line_->findData(curve.LineStyle), 0));
  color_->setCurrentIndex(std::max(color_->findData(curve.ColorIndex), 0));
  symbol_->setCurrentIndex(std::max(symbol_->findData(curve.SymbolKind), 0));
  symbol_size_->setValue(curve.SymbolSize);
  // A symbol can be drawn at most every n - 1 points, so 10 points give the range 1 to 9. The
  // inner max keeps the range valid for a curve with one point or none.
  spacing_->setRange(1, std::max(1, curve.NPoints() - 1));
  spacing_->setValue(curve.SymbolStep);
  symbol_size_->setEnabled(curve.SymbolKind != 0);
  spacing_->setEnabled(curve.SymbolKind != 0);
  smooth_->setChecked(curve.Smoothing != 0);
  // Decodes what ApplyCurveSettings stores, largest range first, since polynomial values also
  // exceed kSpline. The limit is 256 - 9 - 1 = 246, so 253 is a polynomial of order 3, while 4
  // falls to the next branch as a moving average set to 3.
  if (curve.Smoothing > kPolyBase - kMostPolyOrder - 1) {
    smooth_kind_->setCurrentIndex(kPolyFit);
    // The range is set before the value because a slider cuts its value to the range in force:
    // order 9 would become 8 if the range of the moving average were still set.
    smooth_points_->setRange(1, kMostPolyOrder);
    smooth_points_->setValue(kPolyBase - curve.Smoothing);
  } else if (curve.Smoothing > kSpline) {
    smooth_kind_->setCurrentIndex(kMovingAverage);
    smooth_points_->setRange(1, kMostAverage);
    smooth_points_->setValue(curve.Smoothing - 1);
  } else {
    smooth_kind_->setCurrentIndex(kCubicSpline);
  }
  // Only a curve whose table is open can follow it, move to another axis or be bound elsewhere. A
  // table curve whose table is gone is shown on the first axes.
  const bool table_curve = !band && curve.Source >= 1 && curve.Source <= 4;
  const bool tied_source = table_curve && TableWindowExists(curve.Source);
  const bool first_axes = table_curve && !tied_source;
  (curve.X.Side == kSecondarySide && !first_axes ? x2_ : x1_)->setChecked(true);
  (curve.Y.Side == kSecondarySide && !first_axes ? y2_ : y1_)->setChecked(true);
  x1_->setEnabled(tied_source);
  x2_->setEnabled(tied_source && x2_exists_);
  y1_->setEnabled(tied_source);
  // A plot without a right axis can still be given one when it has more than one curve; ApplySides
  // then makes it. The upper x axis has no such way and must exist already.
  y2_->setEnabled(tied_source && (y2_exists_ || Plot().Curves.size() > 1));
  auto_update_->setEnabled(tied_source);
  auto_update_->setChecked(tied_source && curve.TableTied);
  data_->setEnabled(tied_source && curve.TableTied);
  FillErrorBarBoxes(curve);
  // Called directly because the boxes send no signal when the new curve has the same values as the
  // last one, and the slider's row must be right in that case too.
  ShowSmoothing();
  filling_ = false;
}

void TModPlot::ShowSmoothing() {
  const int kind = smooth_kind_->currentIndex();
  smooth_kind_->setEnabled(smooth_->isChecked());
  curve_form_->setRowVisible(smooth_points_, smooth_->isChecked() && kind != kCubicSpline);
  // SetPlotLineInfo sets the range that fits the stored value itself. When the user changes the
  // kind, the range is set here, and a polynomial order of 9 is cut to 8 on the way to a moving
  // average.
  if (filling_) return;
  smooth_points_->setRange(1, kind == kPolyFit ? kMostPolyOrder : kMostAverage);
}

// A new symbol or smoothing shows at once, while the user picks.
void TModPlot::ApplyShownCurve() {
  // The signals that lead here also come while the boxes are being filled, when they hold a
  // mixture of two curves.
  if (filling_) return;
  ApplyCurveSettings();
  ShowCommittedPlot(plot_no_);
}

// Writes the boxes into the shown curve, and what changed in them into the other selected curves.
void TModPlot::ApplyCurveSettings() {
  // Comes first because it moves the curves in the vector and changes current_; a pointer taken
  // earlier could then name another curve.
  ApplyListOrder();
  PlotRec* shown = CurrentCurve();
  if (!shown) return;
  std::vector<PlotRec>& curves = Plot().Curves;
  PlotRec& curve = *shown;
  // What the other selected curves take when it changes here.
  constexpr std::array kLooks = {&PlotRec::SymbolSize, &PlotRec::SymbolStep, &PlotRec::ColorIndex,
                                 &PlotRec::SymbolKind, &PlotRec::LineStyle,  &PlotRec::Smoothing};
  // The values before the boxes are written show what the user changed. If only the colour goes
  // from 1 to 3, the other selected curves take colour 3 and keep their own symbols, lines and
  // smoothing.
  std::array<int, kLooks.size()> looks_before{};
  for (size_t i = 0; i < kLooks.size(); ++i) looks_before[i] = curve.*kLooks[i];
  const bool tied_before = curve.TableTied;
  const int frame_before = curve.AnimationFrame;
  curve.LineStyle = line_->currentData().toInt();
  curve.ColorIndex = color_->currentData().toInt();
  curve.SymbolKind = symbol_->currentData().toInt();
  curve.SymbolSize = symbol_size_->value();
  curve.SymbolStep = spacing_->value();
  if (!smooth_->isChecked()) {
    curve.Smoothing = 0;
  } else if (smooth_kind_->currentIndex() == kCubicSpline) {
    curve.Smoothing = kSpline;
  } else if (smooth_kind_->currentIndex() == kPolyFit) {
    curve.Smoothing = kPolyBase - smooth_points_->value();
  } else {
    curve.Smoothing = smooth_points_->value() + 1;
  }
  // For a curve whose table is not open the box is disabled and shown unchecked whatever the curve
  // holds; writing it back would lose the stored choice.
  if (auto_update_->isEnabled()) curve.TableTied = auto_update_->isChecked();
  // Reads in the binding chosen under Data for this curve, if one waits. A failure clears
  // TableTied again, overriding the line above.
  FixHotWireUpdate(current_);
  // isHidden tells whether the group itself was hidden, while isVisible would also be false when
  // the dialog is not on the screen. With animation off, the stored frame is left as it is.
  const bool animated = !animation_->isHidden();
  if (animated)
    curve.AnimationFrame = equal_greater_->currentIndex() == 1 ? -frame_->value() : frame_->value();
  for (const int axis : {1, 2}) {
    CurveAxis& values = axis == 1 ? curve.X : curve.Y;
    QCheckBox* box = error_bars_[axis - 1];
    // Unchecking turns the bars off but leaves the error values in place. A checked box turns them
    // on only when there are values to draw.
    if (!box->isChecked()) {
      values.ErrorBars = false;
    } else if (!values.Upper.Errors.empty()) {
      values.ErrorBars = true;
    }
  }
  ApplySides(curve);

  const std::vector<int> rows = SelectedCurves();
  if (rows.size() < 2) return;
  for (const int row : rows) {
    // The shown curve already has its values, and a place past the end has no curve.
    if (row == current_ || row >= std::ssize(curves)) continue;
    PlotRec& other = curves[row];
    for (size_t i = 0; i < kLooks.size(); ++i) {
      if (curve.*kLooks[i] != looks_before[i]) other.*kLooks[i] = curve.*kLooks[i];
    }
    // A spline copied from the shown curve may not suit this one's points; it then goes
    // unsmoothed.
    if (other.Smoothing == kSpline && !CanSmoothIt(other)) other.Smoothing = 0;
    // Each curve follows its own table, so the tie is passed on only where that table's window is
    // open.
    if (curve.TableTied != tied_before) other.TableTied = curve.TableTied && TableWindowExists(other.Source);
    if (animated && curve.AnimationFrame != frame_before) other.AnimationFrame = curve.AnimationFrame;
  }
}

// The boxes show whether the bars are drawn, or were chosen and are switched off.
void TModPlot::FillErrorBarBoxes(const PlotRec& curve) {
  error_bar_dialog_armed_ = false;
  const bool tied = curve.Source >= 1 && curve.Source <= 4;
  for (const int axis : {1, 2}) {
    const CurveAxis& values = axis == 1 ? curve.X : curve.Y;
    QCheckBox* box = error_bars_[axis - 1];
    box->setChecked(tied && (values.ErrorBars || static_cast<int>(values.Upper.Kind) > 0));
    box->setEnabled(tied);
  }
  error_bar_dialog_armed_ = true;
}

// Checking a box turns the bars on, from the stored choice or from the error-bar dialog; unchecking
// keeps the choice, switched off, until OK drops it.
void TModPlot::ErrorBarsCBClick(int axis) {
  PlotRec* curve = CurrentCurve();
  if (!curve) return;
  CurveAxis& values = axis == 1 ? curve->X : curve->Y;
  QCheckBox* box = error_bars_[axis - 1];
  const int kind = static_cast<int>(values.Upper.Kind);
  const bool chosen = kind != 0 && values.Upper.Kind != ErrorKind::None;
  // The sign carries the switch and the size the choice: a kind of 2 becomes -2 when the box is
  // unchecked and 2 again when it is checked. Kinds that stand for no choice are not touched.
  if (chosen) values.Upper.Kind = static_cast<ErrorKind>(box->isChecked() ? std::abs(kind) : -std::abs(kind));
  if (!closing_ || (box->isEnabled() && box->isChecked())) {
    // Bars that come from the table's uncertainties need no dialog.
    const bool from_uncertainties = !values.Upper.Errors.empty() &&
                                    static_cast<int>(values.Upper.Kind) <= 0 &&
                                    values.Upper.Kind != ErrorKind::None;
    if (error_bar_dialog_armed_ && box->isChecked() && !from_uncertainties) {
      TErrorBarDlg dialog(*curve, axis);
      if (dialog.ShowModal()) values.ErrorBars = true;
      // Cancelled with nothing to draw: the box says so.
      if (values.Upper.Errors.empty()) box->setChecked(false);
      ShowCommittedPlot(plot_no_);
    }
    return;
  }
  // Reached only while OK is closing the dialog and the box is unchecked or disabled. While the
  // dialog stays open the values are kept, so checking the box again brings the bars back.
  values.Upper.Errors.clear();
  values.Upper.Kind = ErrorKind::Uncertainties;
}

void TModPlot::HotWirePropsBClick() {
  PlotRec* curve = CurrentCurve();
  if (!curve) return;
  // A choice made earlier and not yet read in is shown again in preference to what the curve
  // holds, so a second press of Data continues from the first.
  const auto pending = std::ranges::find(bindings_, current_, &PendingBinding::Place);
  const CurveBinding binding = pending != bindings_.end() ? pending->Chosen : BindingOf(*curve);
  const bool arrays = binding.Source == static_cast<int>(TableKind::Arrays);
  // Array rows are stored from 1 but shown from the user's first index. With a first index of 0
  // the shift is -1, so stored row 1 is shown as 0; with 1 there is no shift.
  const int shift = arrays ? g_tables.ArraysFirstIndex - 1 : 0;
  const bool listed = binding.Source == static_cast<int>(TableKind::Parametric) ||
                      binding.Source == static_cast<int>(TableKind::Lookup);
  THotWirePropDlg dialog;
  dialog.Source = binding.Source;
  dialog.FirstRow = binding.FirstRow + shift;
  dialog.LastRow = binding.LastRow + shift;
  dialog.CompleteRowsOnly = binding.CompleteRowsOnly;
  dialog.CurveCount = static_cast<int>(SelectedCurves().size());
  // The number of tables is a limit only for an open table of the two listed kinds. For other
  // sources the largest int lets any positive table number through; a number outside the limit is
  // passed as 0.
  const int tables = TableWindowExists(binding.Source) && listed
                         ? TablesOf(static_cast<TableKind>(binding.Source)).Tables.Count()
                         : std::numeric_limits<int>::max();
  dialog.TableNo = binding.TableNo >= 1 && binding.TableNo <= tables ? binding.TableNo : 0;
  dialog.Table = listed ? binding.Table : nullptr;
  dialog.XColumn = binding.XColumn;
  dialog.YColumn = binding.YColumn;
  dialog.XColumnName = binding.XName;
  dialog.YColumnName = binding.YName;
  if (!dialog.ShowModal()) return;

  const bool now_arrays = dialog.Source == static_cast<int>(TableKind::Arrays);
  // The shift is worked out again from the source chosen in the dialog, which may have changed to
  // or from arrays. With a first index of 0, a typed 0 is stored as 0 - (-1) = 1.
  const int back = now_arrays ? g_tables.ArraysFirstIndex - 1 : 0;
  CurveBinding chosen = binding;
  chosen.Source = dialog.Source;
  chosen.FirstRow = dialog.FirstRow - back;
  chosen.LastRow = dialog.LastRow - back;
  chosen.CompleteRowsOnly = dialog.CompleteRowsOnly;
  chosen.TableNo = dialog.TableNo;
  chosen.Table = dialog.Table;
  // A curve has at most one waiting binding, so a new choice replaces the earlier one.
  const auto record = [&](int place, const CurveBinding& binding_of_place) {
    std::erase_if(bindings_, [place](const PendingBinding& p) { return p.Place == place; });
    bindings_.push_back({place, binding_of_place});
  };
  // For a single curve the choice is just queued; the next ApplyCurveSettings reads it in.
  if (dialog.CurveCount <= 1) {
    chosen.XColumn = dialog.XColumn;
    chosen.YColumn = dialog.YColumn;
    chosen.XName = dialog.XColumnName;
    chosen.YName = dialog.YColumnName;
    record(current_, chosen);
    return;
  }
  record(current_, chosen);
  // Other curves of the same table take the rows and the table, and keep their own columns.
  for (const int row : SelectedCurves()) {
    if (row == current_ || row >= std::ssize(Plot().Curves)) continue;
    const PlotRec& other = Plot().Curves[row];
    // The comparison needs the shown curve's old source and table. They still stand because its
    // new binding is only queued; reading it in before this loop could make every other curve look
    // unrelated.
    if (other.Source != curve->Source || other.Table != curve->Table) continue;
    CurveBinding theirs = BindingOf(other);
    theirs.Source = chosen.Source;
    theirs.FirstRow = chosen.FirstRow;
    theirs.LastRow = chosen.LastRow;
    theirs.CompleteRowsOnly = chosen.CompleteRowsOnly;
    theirs.TableNo = chosen.TableNo;
    theirs.Table = chosen.Table;
    record(row, theirs);
    // The other curves are read in at once, while the shown one waits for the next apply. Choosing
    // another row drops what is still queued, so theirs could not wait safely for OK.
    FixHotWireUpdate(row);
  }
  ShowCommittedPlot(plot_no_);
}

// A binding chosen for the curve at `place` is read in. When its table or columns are gone, or its rows
// give no point, the curve keeps what it had, stops following its table, and OK waits.
void TModPlot::FixHotWireUpdate(int place) {
  const auto pending = std::ranges::find(bindings_, place, &PendingBinding::Place);
  if (pending == bindings_.end() || place < 0 || place >= std::ssize(Plot().Curves)) return;
  // Copied before the erase, which ends the life of the element that pending points to.
  const CurveBinding chosen = pending->Chosen;
  // Removed whatever the outcome, so a binding that fails is not tried again at the next apply.
  bindings_.erase(pending);
  PlotRec& curve = Plot().Curves[place];
  if (!TableWindowExists(chosen.Source)) return;
  if (ReadBoundCurve(curve, chosen)) return;
  ShowMessageBox(MessageText(Msg::PlotDataNotFound), MessageKind::Warning);
  curve.TableTied = false;
  if (place == current_) auto_update_->setChecked(false);
  // Apply clears this flag before it writes the curves and tests it afterwards, which is how a
  // failure here keeps the dialog open.
  binding_refused_ = true;
}

// Bindings that were never read in are forgotten: the curves still hold their old ones.
void TModPlot::DropPendingBindings() { bindings_.clear(); }

void TModPlot::FillBandOptions(const PlotRec& curve) {
  // The earlier state is restored instead of cleared because SetPlotLineInfo calls this in the
  // middle of its own filling.
  const bool was_filling = filling_;
  filling_ = true;
  const BandOptions band = BandOptionsOf(curve);
  full_spectrum_->setChecked(band.FullSpectrum);
  band_legend_->setChecked(Plot().Settings.ColorScale);
  gradient_->setChecked(band.Gradient);
  filling_ = was_filling;
  ShowGradientOptions(curve);
}

void TModPlot::BandedUpdateButtonClick() {
  if (!CurrentCurve()) return;
  ApplyCurveSettings();
  // Remembered because FillPlotList moves current_ to the last curve; the block at the end returns
  // to this row if the list still has it.
  const int row = current_;
  if (!RunContourUpdate(plot_no_, static_cast<size_t>(row), band_legend_->isChecked())) return;
  // The curve is new, and lines may have taken its place; the dialog may have retitled the plot.
  title_->setText(ToQString(Plot().Title));
  FillPlotList();
  if (row < list_->count()) {
    list_->clearSelection();
    list_->setCurrentRow(row);
    current_ = row;
    EnableForSelection();
    SetPlotLineInfo();
  }
}

void TModPlot::ShowGradientOptions(const PlotRec& curve) {
  const BandOptions band = BandOptionsOf(curve);
  gradient_box_->setVisible(band.Gradient);
  if (!band.Gradient) return;
  const bool was_filling = filling_;
  filling_ = true;
  // The reverse of the bar's handler: with a maximum of 10, a stored density of 8 puts the bar at
  // 3.
  density_->setValue(density_->maximum() - band.Density + 1);
  arrow_length_->setValue(band.ArrowLength);
  arrow_head_->setValue(band.ArrowHead);
  superimpose_->setChecked(band.ShowContours);
  filling_ = was_filling;
  DrawPreviews();
}

// The band settings belong to the shown curve, when it is a colour-band curve.
void TModPlot::ChangeBand(const std::function<void(BandOptions&)>& change) {
  PlotRec* curve = CurrentCurve();
  if (!curve || !IsBandCurve(*curve)) return;
  BandOptions band = BandOptionsOf(*curve);
  change(band);
  SetBandOptions(*curve, band);
  ShowCommittedPlot(plot_no_);
}

// An arrow of the chosen length and head, and a row of arrows as dense as they will be drawn.
void TModPlot::DrawPreviews() {
  const QColor background = palette().color(QPalette::Window);
  const int head = arrow_head_->value();
  QPixmap length(kPreviewWidth, kPreviewHeight);
  length.fill(background);
  {
    // The inner block ends the painter before the pixmap is given to the label.
    QPainter painter(&length);
    painter.setPen(Qt::black);
    const QPointF from(0, 8);
    const QPointF to(arrow_length_->value(), 8);
    painter.drawLine(from, to);
    DrawArrowHead(painter, from, to, head, Qt::black, ArrowHead::Filled);
  }
  length_preview_->setPixmap(length);
  QPixmap density(kPreviewWidth, kPreviewHeight);
  density.fill(background);
  {
    QPainter painter(&density);
    painter.setPen(Qt::black);
    // The gap grows as the bar moves towards sparse: position 10 draws an arrow every 8 pixels,
    // position 1 every 80, which leaves two arrows, at 2 and 82, in a preview 120 wide.
    const int step = 8 * (density_->maximum() - density_->value() + 1);
    for (int x = 2; x < kPreviewWidth; x += step) {
      const QPointF from(x, kPreviewHeight - 5);
      const QPointF to(x, 0);
      painter.drawLine(from, to);
      DrawArrowHead(painter, from, to, head, Qt::black, ArrowHead::Filled);
    }
  }
  density_preview_->setPixmap(density);
}

void TModPlot::DumpDataBtnClick() {
  if (list_->count() == 0) return;
  bool made = false;
  std::vector<int> rows = SelectedCurves();
  // Goes from the last selected curve to the first and asks for a name for each. Cancelling, or a
  // name that is empty after trimming, skips that curve alone; a refused name sounds the error
  // signal and the loop goes on.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    if (*row >= std::ssize(Plot().Curves)) break;
    const PlotRec& curve = Plot().Curves[*row];
    const std::optional<QString> answer =
        AskForText(this, "Lookup Table name for the plot data", "Lookup Table Name: ");
    if (!answer) continue;
    const std::string name = std::string(TrimLeft(ToEngineText(*answer))).substr(0, kLongestTableName);
    if (name.empty()) continue;
    if (!CurveToLookupTable(curve, name)) {
      PlaySignal(Signal::ErrorSound);
      continue;
    }
    made = true;
  }
  // When no table was made the dialog stays open and the document is not marked as changed.
  if (!made) return;
  MarkDocumentChanged();
  ShowChild(ChildWindowTag::Lookup);
  // The base class's accept is called by name, so the dialog closes without running Apply; edits
  // not yet applied stay out of the plot.
  QDialog::accept();
}

void TModPlot::TakeOpenScales() {
  const MPRRec& plot = Plot();
  x2_exists_ = X2ScaleExists(plot);
  y2_exists_ = Y2ScaleExists(plot);
  // A plot without curves has no scales to remember, and front() must not be called on it.
  if (plot.Curves.empty()) return;
  const auto take = [](const CurveAxis& axis) {
    return OpenScale{axis.Min, axis.Max, axis.Step, axis.Intervals, axis.LabelFormat};
  };
  // The first curve supplies the lower and left scales. The loop then looks for curves on the
  // upper and right axes, and the last one found on a side gives its scale.
  open_scales_[kBottomX] = take(plot.Curves.front().X);
  open_scales_[kLeftY] = take(plot.Curves.front().Y);
  for (size_t i = 1; i < plot.Curves.size(); ++i) {
    if (plot.Curves[i].X.Side == kSecondarySide) open_scales_[kTopX] = take(plot.Curves[i].X);
    if (plot.Curves[i].Y.Side == kSecondarySide) open_scales_[kRightY] = take(plot.Curves[i].Y);
  }
}

// A curve moved to another existing axis takes that axis's scale as it was at open; a curve moved to the
// right of a plot that has no right axis gets one of its own.
void TModPlot::ApplySides(PlotRec& curve) {
  const auto take = [](CurveAxis& axis, const OpenScale& scale) {
    axis.Min = scale.Min;
    axis.Max = scale.Max;
    axis.Step = scale.Step;
    axis.Intervals = scale.Intervals;
    axis.LabelFormat = scale.Format;
  };
  // SetPlotLineInfo disables this button when the curve's table is not open, so it answers for the
  // side buttons together; the curve then keeps its axes.
  if (!x1_->isEnabled()) return;
  if (x2_exists_) {
    const bool upper = x2_->isChecked();
    // The scale is copied only when the side really changes, so repeated applies do not put an old
    // scale over a curve that stays where it is.
    if ((curve.X.Side == kSecondarySide) != upper) take(curve.X, open_scales_[upper ? kTopX : kBottomX]);
    curve.X.Side = upper ? kSecondarySide : kPrimarySide;
  }
  const bool right = y2_->isChecked();
  if (y2_exists_) {
    if ((curve.Y.Side == kSecondarySide) != right) take(curve.Y, open_scales_[right ? kRightY : kLeftY]);
    curve.Y.Side = right ? kSecondarySide : kPrimarySide;
  } else if (right && curve.Y.Side != kSecondarySide) {
    MoveToNewRightAxis(plot_no_, current_);
  } else if (!right && curve.Y.Side == kSecondarySide) {
    // y2_exists_ describes the plot at open, so a curve that an earlier apply moved to a new right
    // axis comes back through this branch and takes the left scale again.
    take(curve.Y, open_scales_[kLeftY]);
    curve.Y.Side = kPrimarySide;
  }
}

void TModPlot::ApplyPlotSettings() {
  PlotSettingsRec& settings = Plot().Settings;
  settings.WhiteBackground = white_->isChecked();
  settings.FrameColor = border_color_->currentData().toInt();
  settings.ThickFrame = border_line_->currentIndex() == 1;
  settings.GridColor = grid_color_->currentData().toInt();
  settings.GridStyle = grid_line_->currentIndex();
  settings.TickLength = major_ticks_->value();
  settings.MinorTickLength = minor_ticks_->value();
  // Compared with the last state so that an exchange happens once per change of the box. After an
  // OK refused for its size, the box is still checked but equals last_exchange_, and the next OK
  // does not exchange the axes a second time.
  if (!exchange_->isHidden() && exchange_->isEnabled() && exchange_->isChecked() != last_exchange_) {
    ExchangeXY(Plot());
    last_exchange_ = exchange_->isChecked();
  }
}

bool TModPlot::ApplySize() {
  // The boxes show the size rounded to a tenth of a centimetre or a hundredth of an inch; read back as
  // they stand, they would move the frame's edge by a pixel or two and carry the scale on the right
  // under the tool bar, though nobody asked for a new size.
  const SizeUnit unit = SizeUnitOption();
  if (width_->text() == SizeText(FrameWidth(Plot(), unit), unit) &&
      height_->text() == SizeText(FrameHeight(Plot(), unit), unit))
    return true;
  // Both numbers are read before SetFrameSize is called, so text that is not a number in either
  // box leaves the frame unchanged.
  const std::optional<Real> width = TextToNumber(ToEngineText(width_->text()));
  if (!width) return RefuseSize(width_);
  const std::optional<Real> height = TextToNumber(ToEngineText(height_->text()));
  if (!height) return RefuseSize(height_);
  switch (SetFrameSize(Plot(), *width, *height, SizeUnitOption())) {
    case SizeRefusal::Width:
      return RefuseSize(width_);
    case SizeRefusal::Height:
      return RefuseSize(height_);
    case SizeRefusal::None:
      return true;
  }
  return true;
}

void TModPlot::ToggleUnits() {
  const std::optional<Real> width = TextToNumber(ToEngineText(width_->text()));
  if (!width) return RejectEditValue(width_);
  const std::optional<Real> height = TextToNumber(ToEngineText(height_->text()));
  if (!height) return RejectEditValue(height_);
  // Both boxes have been read by now, so a refused one leaves the unit, the texts and the caption
  // in agreement. The typed values are converted, not the plot's: 10.0 cm becomes 3.94 in.
  const SizeUnit from = SizeUnitOption();
  SetSizeUnitOption(from == SizeUnit::Inches ? SizeUnit::Centimetres : SizeUnit::Inches);
  const Real factor = from == SizeUnit::Inches ? 2.54L : 1 / 2.54L;
  width_->setText(SizeText(*width * factor, SizeUnitOption()));
  height_->setText(SizeText(*height * factor, SizeUnitOption()));
  units_->setText(UnitCaption(SizeUnitOption()));
}

// A curve is dragged to another place in the list: a plain press picks it, a move of more than a few
// pixels starts the drag, and the row under the pointer at release is where it goes.
bool TModPlot::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list_->viewport()) return TDlgForm::eventFilter(watched, event);
  const auto* mouse = dynamic_cast<QMouseEvent*>(event);
  if (!mouse) return false;
  const QPoint at = mouse->position().toPoint();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      drag_ = {};
      const int row = list_->indexAt(at).row();
      // Other buttons, presses with a modifier key and presses below the last row go on to the
      // list, which keeps its usual handling of multiple selection.
      if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier || row < 0) return false;
      // The press is consumed below, so the list will not select the row by itself. Selecting it
      // here also runs PlotListBoxClick when the selection changes, which applies the curve being
      // left.
      list_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
      drag_ = {.Armed = true, .Row = row, .Start = at};
      return true;
    }
    case QEvent::MouseMove:
      // The distance is the sum of both directions: 3 pixels across and 3 down make 6 and start
      // the drag, while 5 in all do not.
      if (drag_.Armed && !drag_.Dragging && (at - drag_.Start).manhattanLength() > kDragStart) {
        drag_.Dragging = true;
        list_->viewport()->setCursor(Qt::DragMoveCursor);
      }
      // Moves after an armed press are kept from the list, which would otherwise extend its
      // selection along the way.
      return drag_.Armed;
    case QEvent::MouseButtonRelease: {
      // The state is cleared before the move is made, so every way out leaves no drag behind.
      const DragState drag = std::exchange(drag_, {});
      if (!drag.Dragging) return drag.Armed;
      list_->viewport()->unsetCursor();
      const int height = std::max(1, list_->sizeHintForRow(0));
      const int top = std::max(0, list_->indexAt(QPoint(0, 0)).row());
      // Rows are taken to be equally high: with rows of 20 pixels and row 3 at the top, a release
      // at 50 gives 50 / 20 + 3 = 5. The clamp keeps a release outside the list within its rows,
      // and the max above avoids dividing by zero.
      MoveCurve(drag.Row, std::clamp(at.y() / height + top, 0, list_->count() - 1));
      return true;
    }
    default:
      return false;
  }
}

// The row moves in the list only: the curves take the list's order at the next apply, as OK does.
void TModPlot::MoveCurve(int from, int to) {
  // Only the source row is tested here; the caller has already clamped the target.
  if (from == to || from < 0 || from >= list_->count()) return;
  filling_ = true;
  // The row is taken out before the insertion, so the target counts the rows that remain: moving A
  // from 0 to 2 in A, B, C leaves B, C and gives B, C, A. The item keeps the old place in its
  // data, which ApplyListOrder needs.
  list_->insertItem(to, list_->takeItem(from));
  list_->setCurrentRow(to, QItemSelectionModel::ClearAndSelect);
  filling_ = false;
  reordered_->show();
}

// The curves in the list's order, renumbered with the texts that belong to them; the shown curve and the
// bindings chosen for curves go with their curves.
void TModPlot::ApplyListOrder() {
  if (reordered_->isHidden()) return;
  reordered_->hide();
  // Each entry is the old place of the curve now in that row: B, C, A gives 1, 2, 0. place_of
  // looks up the reverse, so a shown curve that was at 0 is found at 2.
  std::vector<int> order;
  for (int row = 0; row < list_->count(); ++row) order.push_back(CurveOfRow(row));
  ReorderCurves(Plot(), order);
  const auto place_of = [&](int old) {
    return static_cast<int>(std::ranges::find(order, old) - order.begin());
  };
  if (current_ >= 0) current_ = place_of(current_);
  for (PendingBinding& binding : bindings_) binding.Place = place_of(binding.Place);
  for (int row = 0; row < list_->count(); ++row) {
    QListWidgetItem* item = list_->item(row);
    // From here on rows and places agree again; without this the next reordering would start from
    // outdated places.
    item->setData(Qt::UserRole, row);
    if (row < std::ssize(Plot().Curves)) item->setText(ToQString(MakePlotLineTitle(&Plot().Curves[row])));
  }
  ShowCommittedPlot(plot_no_);
}

void TModPlot::DeleteClick() {
  // Brings the plot into the list's order first, so the selected places name the curves that the
  // user sees in those rows.
  ApplyListOrder();
  const std::vector<int> rows = SelectedCurves();
  if (rows.empty()) return;
  DeleteCurves(Plot(), rows);
  FillPlotList();
  ShowCommittedPlot(plot_no_);
}

void TModPlot::ApplyClick() {
  ApplyCurveSettings();
  ApplyPlotSettings();
  // Unlike OK, this button goes on after a refused size: the other settings stay applied and the
  // user is sent back to the box. The title is not written here, only by OK.
  ApplySize();
  FillPlotList();
  ShowCommittedPlot(plot_no_);
}

bool TModPlot::Apply() {
  // Lets ErrorBarsCBClick drop the error values of unchecked boxes, which it keeps while the
  // dialog is in use.
  closing_ = true;
  binding_refused_ = false;
  ApplyCurveSettings();
  ApplyPlotSettings();
  // A refused size or binding keeps the dialog open with nothing further done.
  if (binding_refused_ || (!Plot().Curves.empty() && !ApplySize())) {
    // The user goes on working in the dialog, so unchecking an error-bar box must once more keep
    // its values.
    closing_ = false;
    return false;
  }
  // Boxes left unchecked drop the shown curve's error values.
  error_bar_dialog_armed_ = false;
  for (const int axis : {1, 2}) ErrorBarsCBClick(axis);
  // Error values whose bars are off and that were not chosen as such have no further use.
  for (PlotRec& curve : Plot().Curves) {
    for (CurveAxis* axis : {&curve.X, &curve.Y}) {
      if (axis->ErrorBars || static_cast<int>(axis->Upper.Kind) >= 1) continue;
      axis->Upper.Errors.clear();
      axis->Upper.Kind = ErrorKind::None;
    }
  }
  MarkDocumentChanged();
  if (Plot().Curves.empty()) {
    // An empty plot is removed altogether, so nothing after this may use Plot(). The first
    // remaining plot is shown, or 0 is passed when there is none, and the function returns before
    // the title and undo steps.
    DeletePlotWithButtons(plot_no_);
    ShowCommittedPlot(PlotCount() > 0 ? 1 : 0);
    return true;
  }
  const std::string title = ToEngineText(title_->text()).substr(0, kMaxPlotTitleLength);
  Plot().Title = title;
  CheckX2Y2Scales(Plot());
  // Edit > Undo takes the whole of it back: texts, objects, settings and curves as they were at open.
  Plot().Undo = {.Parts = PlotUndo::kTexts | PlotUndo::kObjects | PlotUndo::kSettings,
                 .Texts = std::move(backup_.Texts),
                 .Objects = std::move(backup_.Objects),
                 .Settings = std::move(backup_.Settings),
                 .Curves = std::move(backup_.Curves)};
  // The recorded command carries the plot number and the size as it stands in the boxes, for
  // example "ModifyPlot 2 Width=12.0 cm Height=8.0 cm".
  if (g_mode.MacroRecording) {
    const QString unit = UnitCaption(SizeUnitOption());
    MacroMemoAdd(fmt::format("ModifyPlot {} Width={} {} Height={} {}", plot_no_, ToEngineText(width_->text()),
                             ToEngineText(unit), ToEngineText(height_->text()), ToEngineText(unit)));
  }
  ShowCommittedPlot(plot_no_);
  return true;
}

void TModPlot::reject() {
  *PlotOf(plot_no_) = backup_;
  // The record has been put back whole, including what Apply or an immediate choice had already
  // drawn, so the window must be redrawn to match.
  ShowCommittedPlot(plot_no_);
  TDlgForm::reject();
}

bool RunModifyPlot() {
  // Without a shown plot there is nothing to edit, and the dialog's constructor would dereference
  // a null record.
  if (!PlotOf(g_plots.ShownPlot)) return false;
  TModPlot dialog(g_plots.ShownPlot);
  return dialog.ShowModal();
}

}  // namespace zor
