#include "desktop/plotsetup/modify_plot_dialog.h"

#include <fmt/format.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "desktop/plotsetup/plot_dialog_lists.h"
#include "desktop/plotsetup/plot_window_link.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/diagram/plot_buttons.h"
#include "engine/plot/curve_title.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"
#include "engine/plotsetup/modify_plot.h"

namespace zor {
namespace {

constexpr int kMostSymbolSize = 20;
constexpr int kMostPolyOrder = 9;
constexpr int kMostAverage = 8;
constexpr int kSpline = 1;
constexpr int kPolyBase = 256;  // a polynomial of order n is stored as 256 - n
constexpr int kMostTick = 20;
constexpr int kSymbolCount = 22;  // 16 symbols and 6 bar fills

enum SmoothKind { kCubicSpline, kPolyFit, kMovingAverage };

// The unit of the size boxes, which the options keep.
SizeUnit SizeUnitOption() {
  return g_settings.Options.PlotSizeUnits == LengthUnits::Centimetres ? SizeUnit::Centimetres
                                                                      : SizeUnit::Inches;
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

QComboBox* ColorList(const char* name) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  FillColorBox(box);
  return box;
}

QComboBox* NormalOrThick(const char* name) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->addItems({"Normal", "Thick"});
  return box;
}

}  // namespace

TModPlot::TModPlot(int plot_no) : TDlgForm("Modify Plot"), plot_no_(plot_no), backup_(*PlotOf(plot_no)) {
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

MPRRec& TModPlot::Plot() const { return *PlotOf(plot_no_); }

QWidget* TModPlot::BuildCurveGroup() {
  auto* group = new QGroupBox("Curves");
  auto* layout = new QVBoxLayout(group);
  list_ = new QListWidget;
  list_->setObjectName("PlotListBox");
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setDragDropMode(QAbstractItemView::InternalMove);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    if (filling_) return;
    ApplyCurveSettings();
    const std::vector<int> rows = SelectedRows();
    current_ = rows.empty() ? -1 : list_->currentRow();
    delete_->setEnabled(!rows.empty());
    SetPlotLineInfo();
  });
  connect(list_->model(), &QAbstractItemModel::rowsMoved, this, [this] {
    QMetaObject::invokeMethod(
        this, [this] { ReorderFromList(); }, Qt::QueuedConnection);
  });
  layout->addWidget(list_);

  auto* form = new QFormLayout;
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
  for (int symbol = 0; symbol < kSymbolCount; ++symbol) {
    const QString name =
        symbol < SymbolNames().size() ? SymbolNames()[symbol] : BarNames()[symbol - kBarSymbolBase];
    symbol_->addItem(SymbolSample(symbol), name, symbol);
  }
  connect(symbol_, &QComboBox::activated, this, [this] {
    const int symbol = symbol_->currentData().toInt();
    symbol_size_->setEnabled(symbol != 0);
    spacing_->setEnabled(symbol != 0);
    if (symbol >= kBarSymbolBase) line_->setCurrentIndex(0);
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
  connect(smooth_kind_, &QComboBox::currentIndexChanged, this, [this] { ShowSmoothing(); });
  auto* smoothing = new QHBoxLayout;
  smoothing->addWidget(smooth_);
  smoothing->addWidget(smooth_kind_);
  form->addRow(smoothing);
  form->addRow("Order or points", smooth_points_);
  curve_form_ = form;
  const auto side = [](const char* name, const char* caption) {
    auto* button = new QRadioButton(caption);
    button->setObjectName(name);
    return button;
  };
  x1_ = side("X1RB", "Lower");
  x2_ = side("X2RB", "Upper");
  y1_ = side("Y1RB", "Left");
  y2_ = side("Y2RB", "Right");
  for (auto [caption, first, second] : {std::tuple{"X-axis", x1_, x2_}, std::tuple{"Y-axis", y1_, y2_}}) {
    auto* row = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    group->addButton(first);
    group->addButton(second);
    row->addWidget(first);
    row->addWidget(second);
    form->addRow(caption, row);
  }
  auto_update_ = new QCheckBox("Automatic update");
  auto_update_->setObjectName("AutoUpdate");
  form->addRow(auto_update_);
  layout->addLayout(form);
  delete_ = new QPushButton("Delete");
  delete_->setObjectName("Delete");
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteClick(); });
  layout->addWidget(delete_, 0, Qt::AlignLeft);
  return group;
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
  border_color_->setCurrentIndex(std::max(border_color_->findData(settings.FrameColor), 0));
  border_line_ = NormalOrThick("BorderLineBox");
  border_line_->setCurrentIndex(settings.ThickFrame ? 1 : 0);
  form->addRow("Border", border_color_);
  form->addRow("", border_line_);
  grid_color_ = ColorList("GridColorBox");
  grid_color_->setCurrentIndex(std::max(grid_color_->findData(settings.GridColor), 0));
  grid_line_ = NormalOrThick("GridLineBox");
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

std::vector<int> TModPlot::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < list_->count(); ++row) {
    if (list_->item(row)->isSelected()) rows.push_back(row);
  }
  return rows;
}

// The list shows each curve by its title; the last one is chosen.
void TModPlot::FillPlotList() {
  filling_ = true;
  list_->clear();
  MPRRec& plot = Plot();
  int line = 0;
  for (PlotRec& curve : plot.Curves) {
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
  current_ = list_->count() - 1;
  if (current_ >= 0) list_->setCurrentRow(current_);
  delete_->setEnabled(current_ >= 0);
  filling_ = false;
  SetPlotLineInfo();
}

void TModPlot::SetPlotLineInfo() {
  if (current_ < 0 || current_ >= std::ssize(Plot().Curves)) return;
  filling_ = true;
  const PlotRec& curve = Plot().Curves[current_];
  line_->setCurrentIndex(std::max(line_->findData(curve.LineStyle), 0));
  color_->setCurrentIndex(std::max(color_->findData(curve.ColorIndex), 0));
  symbol_->setCurrentIndex(std::max(symbol_->findData(curve.SymbolKind), 0));
  symbol_size_->setValue(curve.SymbolSize);
  spacing_->setRange(1, std::max(1, curve.NPoints() - 1));
  spacing_->setValue(curve.SymbolStep);
  symbol_size_->setEnabled(curve.SymbolKind != 0);
  spacing_->setEnabled(curve.SymbolKind != 0);
  smooth_->setChecked(curve.Smoothing != 0);
  if (curve.Smoothing > kPolyBase - kMostPolyOrder - 1) {
    smooth_kind_->setCurrentIndex(kPolyFit);
    smooth_points_->setRange(1, kMostPolyOrder);
    smooth_points_->setValue(kPolyBase - curve.Smoothing);
  } else if (curve.Smoothing > kSpline) {
    smooth_kind_->setCurrentIndex(kMovingAverage);
    smooth_points_->setRange(1, kMostAverage);
    smooth_points_->setValue(curve.Smoothing - 1);
  } else {
    smooth_kind_->setCurrentIndex(kCubicSpline);
  }
  const bool tied_source = curve.Source >= 1 && curve.Source <= 4;
  (curve.X.Side == kSecondarySide ? x2_ : x1_)->setChecked(true);
  (curve.Y.Side == kSecondarySide ? y2_ : y1_)->setChecked(true);
  x1_->setEnabled(tied_source);
  x2_->setEnabled(tied_source && x2_exists_);
  y1_->setEnabled(tied_source);
  y2_->setEnabled(tied_source && (y2_exists_ || Plot().Curves.size() > 1));
  auto_update_->setEnabled(tied_source);
  auto_update_->setChecked(tied_source && curve.TableTied);
  filling_ = false;
  ShowSmoothing();
}

void TModPlot::ShowSmoothing() {
  const int kind = smooth_kind_->currentIndex();
  smooth_kind_->setEnabled(smooth_->isChecked());
  curve_form_->setRowVisible(smooth_points_, smooth_->isChecked() && kind != kCubicSpline);
  if (filling_) return;
  smooth_points_->setRange(1, kind == kPolyFit ? kMostPolyOrder : kMostAverage);
}

// Writes the boxes into the shown curve, and what changed in them into the other selected curves.
void TModPlot::ApplyCurveSettings() {
  if (current_ < 0 || current_ >= std::ssize(Plot().Curves)) return;
  std::vector<PlotRec>& curves = Plot().Curves;
  PlotRec& curve = curves[current_];
  const PlotRec before = curve;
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
  if (auto_update_->isEnabled()) curve.TableTied = auto_update_->isChecked();
  ApplySides(curve);

  const std::vector<int> rows = SelectedRows();
  if (rows.size() < 2) return;
  for (const int row : rows) {
    if (row == current_ || row >= std::ssize(curves)) continue;
    PlotRec& other = curves[row];
    const auto copy = [&](auto PlotRec::*field) {
      if (curve.*field != before.*field) other.*field = curve.*field;
    };
    copy(&PlotRec::SymbolSize);
    copy(&PlotRec::SymbolStep);
    copy(&PlotRec::ColorIndex);
    copy(&PlotRec::SymbolKind);
    copy(&PlotRec::LineStyle);
    copy(&PlotRec::Smoothing);
    if (other.Smoothing == kSpline && !CanSmoothIt(other)) other.Smoothing = 0;
    if (curve.TableTied != before.TableTied && other.Source >= 1 && other.Source <= 4)
      other.TableTied = curve.TableTied;
  }
}

void TModPlot::TakeOpenScales() {
  const MPRRec& plot = Plot();
  x2_exists_ = X2ScaleExists(plot);
  y2_exists_ = Y2ScaleExists(plot);
  if (plot.Curves.empty()) return;
  const auto take = [](const CurveAxis& axis) {
    return OpenScale{axis.Min, axis.Max, axis.Step, axis.Intervals, axis.LabelFormat};
  };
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
  if (!x1_->isEnabled()) return;
  if (x2_exists_) {
    const bool upper = x2_->isChecked();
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
  if (exchange_->isVisible() && exchange_->isChecked() != last_exchange_) {
    ExchangeXY(Plot());
    last_exchange_ = exchange_->isChecked();
  }
}

bool TModPlot::ApplySize() {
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
  const SizeUnit from = SizeUnitOption();
  SetSizeUnitOption(from == SizeUnit::Inches ? SizeUnit::Centimetres : SizeUnit::Inches);
  const Real factor = from == SizeUnit::Inches ? 2.54L : 1 / 2.54L;
  width_->setText(SizeText(*width * factor, SizeUnitOption()));
  height_->setText(SizeText(*height * factor, SizeUnitOption()));
  units_->setText(UnitCaption(SizeUnitOption()));
}

void TModPlot::ReorderFromList() {
  std::vector<int> order;
  for (int row = 0; row < list_->count(); ++row)
    order.push_back(list_->item(row)->data(Qt::UserRole).toInt());
  ReorderCurves(Plot(), order);
  FillPlotList();
  ShowCommittedPlot(plot_no_);
}

void TModPlot::DeleteClick() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  DeleteCurves(Plot(), rows);
  FillPlotList();
  ShowCommittedPlot(plot_no_);
}

void TModPlot::ApplyClick() {
  ApplyCurveSettings();
  ApplyPlotSettings();
  ApplySize();
  FillPlotList();
  ShowCommittedPlot(plot_no_);
}

bool TModPlot::Apply() {
  ApplyCurveSettings();
  ApplyPlotSettings();
  // A refused size keeps the dialog open with nothing further done.
  if (!Plot().Curves.empty() && !ApplySize()) return false;
  MarkDocumentChanged();
  if (Plot().Curves.empty()) {
    DeletePlotWithButtons(plot_no_);
    ShowCommittedPlot(PlotCount() > 0 ? 1 : 0);
    return true;
  }
  const std::string title = ToEngineText(title_->text()).substr(0, kMaxPlotTitleLength);
  Plot().Title = title;
  CheckX2Y2Scales(Plot());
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
  ShowCommittedPlot(plot_no_);
  TDlgForm::reject();
}

bool RunModifyPlot() {
  if (!PlotOf(g_plots.ShownPlot)) return false;
  TModPlot dialog(g_plots.ShownPlot);
  return dialog.ShowModal();
}

}  // namespace zor
