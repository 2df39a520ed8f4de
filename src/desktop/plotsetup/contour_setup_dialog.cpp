/*
 * Runs the dialog that turns table columns, or a whole 2-D table, into contour lines, colour
 * bands, a gradient or a 3-D surface. The constructor builds the controls and ends in
 * FormActivate, which fills them from the shared defaults or from the curve being edited. After
 * that, a change of table, column, scale or data type passes through MinMax, which proposes new
 * limits. At OK, Apply gathers the controls into one ContourChoices and hands it to
 * MakeContourPlot, whose progress calls come back to keep the bar and Abort alive. The choice of
 * table, remembered tabs and edited marks are state that the handlers share, so the table has to
 * be set before rows, lists and limits are filled.
 */
#include "desktop/plotsetup/contour_setup_dialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include "desktop/plot/plot_form.h"
#include "desktop/plotsetup/plot_window_link.h"
#include "desktop/plotsetup/setup_controls.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/plot/band_grid.h"
#include "engine/plot/plot_list.h"
#include "engine/plotsetup/band_options.h"
#include "engine/tables/edits.h"

namespace zor {
namespace {

constexpr int kMostSmoothing = 5;
constexpr int kEditDigits = 3;  // of the limits that an edit starts from

// What a plot that was made leaves for the next opening, beside the choices that the buttons remember at
// once.
void RememberMade(const ContourChoices& choices, int table_tab) {
  ContourDialogDefaults& defaults = g_contour_defaults;
  defaults.Resolution = choices.Resolution;
  defaults.Label = choices.Label;
  defaults.TableKind = static_cast<int>(choices.Kind);
  // Choices count columns from 1 and the lists count from 0, so column 3 is kept as 2. A column
  // that was not chosen is 0 and is kept as -1, which FormActivate skips.
  defaults.Lists = {choices.XColumn - 1, choices.YColumn - 1, choices.ZColumn - 1};
  defaults.TableId = table_tab;
}

QString EditText(Real value) { return ToQString(FormatNumberUngrouped(value, kEditDigits)); }

// The palette is changed on a copy and set back, so the list keeps its other colours.
void Colour(QListWidget* list, Qt::GlobalColor colour) {
  QPalette palette = list->palette();
  palette.setColor(QPalette::Base, colour);
  list->setPalette(palette);
}

// A new QSpinBox stops at 99, which would clamp the row numbers of a longer table. SetRows later
// narrows the range of the two 3-column row boxes; the 2-D boxes keep this wide one.
QSpinBox* Spin(const QString& name) {
  auto* spin = new QSpinBox;
  spin->setObjectName(name);
  spin->setRange(-1000000, 1000000);
  return spin;
}

}  // namespace

// Every control has to exist before FormActivate runs on the last line, since it fills and shows
// nearly all of them. For an edit, the shown plot has to exist and hold edited_curve: the plot
// pointer is used unchecked here, and at() throws for an index out of range. RunContourUpdate
// checks both beforehand.
TContourSetup::TContourSetup(ContourMode mode, size_t edited_curve, bool label_contours)
    : TDlgForm("X-Y-Z Plot Setup"),
      overlay_(mode == ContourMode::Overlay),
      edit_(mode == ContourMode::Edit),
      label_contours_(label_contours) {
  shown_plot_ = g_plots.ShownPlot;
  run_ = {.Mode = mode, .Plot = shown_plot_, .Curve = edited_curve};
  // A copy, so the dialog reads the curve's choices from here and not from the plot's own record.
  if (edit_) edited_ = PlotOf(shown_plot_)->Curves.at(edited_curve);
  heading_ = AddPlotHeading(Body(), "Tab Name: ");

  auto* columns = new QHBoxLayout;
  columns->addWidget(BuildAxis(x_, "X"));
  columns->addWidget(BuildAxis(y_, "Y"));

  z_group_ = new QGroupBox("Contour Variable");
  auto* z_layout = new QVBoxLayout(z_group_);
  z_list_ = new QListWidget;
  z_list_->setObjectName("ListBoxZ");
  z_list_->setMinimumHeight(fontMetrics().height() * 8);
  z_layout->addWidget(z_list_);
  auto* z_limits = new QFormLayout;
  min_z_ = LimitEdit("MinZV");
  max_z_ = LimitEdit("MaxZV");
  step_z_ = LimitEdit("IntervalVZ");
  z_limits->addRow("Minimum", min_z_);
  z_limits->addRow("Maximum", max_z_);
  step_z_label_ = new QLabel("Interval");
  z_limits->addRow(step_z_label_, step_z_);
  z_layout->addLayout(z_limits);
  legend_ = new QCheckBox(ToQString(MessageText(Msg::LabelContours)));
  legend_->setObjectName("LegendBox");
  z_layout->addWidget(legend_);
  z_layout->addStretch();
  // The filter lets a press on the group box itself switch between the z variable and the colour
  // variable of a 3-D plot; see GroupBox3Click.
  z_group_->installEventFilter(this);
  columns->addWidget(z_group_);
  columns->addWidget(BuildSide());
  Body()->addLayout(columns);

  progress_panel_ = new QWidget;
  auto* progress = new QHBoxLayout(progress_panel_);
  progress->addWidget(new QLabel("Calculations in progress...."));
  progress_ = new QProgressBar;
  progress_->setObjectName("ProgressBar1");
  progress_->setFormat("%p% Completed");
  progress->addWidget(progress_, 1);
  abort_ = new QPushButton("Abort");
  abort_->setObjectName("AbortBtn");
  progress->addWidget(abort_);
  progress_panel_->hide();
  Body()->addWidget(progress_panel_);
  connect(abort_, &QPushButton::clicked, this, [this] {
    // The button only raises the flag. The work stops when MakeContourPlot next calls Progress and
    // is given false.
    aborted_ = true;
    PlaySignal(Signal::ErrorSound);
    progress_panel_->hide();
  });

  // textEdited comes from the user's typing and not from setText, so limits that MinMax writes do
  // not count as edited. The order minimum, maximum, interval is the one in which ReadChoices
  // passes the marks on.
  const std::array<QLineEdit*, 3> z_edits = {min_z_, max_z_, step_z_};
  for (size_t k = 0; k < 3; ++k)
    connect(z_edits[k], &QLineEdit::textEdited, this, [this, k] { z_edited_[k] = true; });
  // itemClicked does not come from setCurrentRow, so the lists can be filled and restored in code
  // without ListClick replacing the limits.
  connect(x_.List, &QListWidget::itemClicked, this, [this] { ListClick(x_.List, ContourAxis::X); });
  connect(y_.List, &QListWidget::itemClicked, this, [this] { ListClick(y_.List, ContourAxis::Y); });
  connect(z_list_, &QListWidget::itemClicked, this, [this] { ListClick(z_list_, ContourAxis::Z); });
  FormActivate();
}

// Builds the same set of controls for x and for y; the letter decides the object names and the
// axis passed to MinMax. The connections hold a reference to the AxisControls, so it has to live
// as long as the dialog, as the members x_ and y_ do.
QGroupBox* TContourSetup::BuildAxis(AxisControls& axis, const QString& letter) {
  QVBoxLayout* layout = StartAxisGroup(axis, letter, *this);
  layout->addLayout(LimitRows(axis, letter));
  const std::array<QLineEdit*, 3> edits = {axis.Min, axis.Max, axis.Step};
  for (size_t k = 0; k < 3; ++k)
    connect(edits[k], &QLineEdit::textEdited, this, [&axis, k] { axis.Edited[k] = true; });

  auto* format = new QHBoxLayout;
  MakeFormatButtons(axis, letter == "X" ? "XStylebox" : "YStyleBox", letter, *this);
  axis.FormatLabel = new QLabel("Format");
  format->addWidget(axis.FormatLabel);
  format->addWidget(axis.Style);
  format->addWidget(axis.Digits);
  format->addStretch();
  layout->addLayout(format);
  // The menus open on the press, before the button is released, which is why StyleMenu and
  // DigitMenu raise the button themselves when they finish.
  connect(axis.Style, &QPushButton::pressed, this, [this, &axis] { StyleMenu(axis); });
  connect(axis.Digits, &QPushButton::pressed, this, [this, &axis] { DigitMenu(axis); });

  layout->addLayout(ScaleButtons(axis, letter));
  const ContourAxis which = letter == "X" ? ContourAxis::X : ContourAxis::Y;
  // clicked is sent for the user's choice and not for setChecked, so FormActivate can tick Linear
  // without new limits being proposed.
  connect(axis.Log, &QRadioButton::clicked, this, [this, &axis, which] { LogClick(axis, which, true); });
  connect(axis.Linear, &QRadioButton::clicked, this, [this, &axis, which] { LogClick(axis, which, false); });
  axis.Grid = GridBox(letter);
  layout->addWidget(axis.Grid);
  layout->addStretch();
  return axis.Group;
}

QWidget* TContourSetup::BuildSide() {
  auto* side = new QWidget;
  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(TableGroup(table_kind_, table_id_));

  auto* type = new QGroupBox("Type");
  auto* type_layout = new QVBoxLayout(type);
  columns_data_ = new QRadioButton("3-column data");
  columns_data_->setObjectName("ColumnsRB");
  table_data_ = new QRadioButton("2-D table data");
  table_data_->setObjectName("TableRB");
  columns_data_->setChecked(true);
  type_layout->addWidget(columns_data_);
  type_layout->addWidget(table_data_);
  layout->addWidget(type);
  // SetTableData2D ticks both buttons itself, so it serves the user's click and the call from
  // FormActivate alike.
  connect(columns_data_, &QRadioButton::clicked, this, [this] { SetTableData2D(false); });
  connect(table_data_, &QRadioButton::clicked, this, [this] { SetTableData2D(true); });

  rows_ = new QGroupBox("Rows");
  auto* rows = new QFormLayout(rows_);
  first_row_ = Spin("SpinFirst");
  last_row_ = Spin("SpinLast");
  rows->addRow("First", first_row_);
  rows->addRow("Last", last_row_);
  layout->addWidget(rows_);
  rows_2d_ = new QGroupBox("Rows");
  rows_2d_->setObjectName("RowBox2D");
  auto* rows_2d = new QFormLayout(rows_2d_);
  first_row_2d_ = Spin("FirstRow2D");
  last_row_2d_ = Spin("LastRow2D");
  rows_2d->addRow("First", first_row_2d_);
  rows_2d->addRow("Last", last_row_2d_);
  columns_2d_ = new QGroupBox("Columns");
  columns_2d_->setObjectName("ColBox2D");
  auto* columns_2d = new QFormLayout(columns_2d_);
  first_column_2d_ = Spin("FirstCol2D");
  last_column_2d_ = Spin("LastCol2D");
  columns_2d->addRow("First", first_column_2d_);
  columns_2d->addRow("Last", last_column_2d_);
  layout->addWidget(rows_2d_);
  layout->addWidget(columns_2d_);
  // The dialog starts on 3-column data, ticked above, so the 2-D boxes wait until SetTableData2D
  // shows them.
  rows_2d_->hide();
  columns_2d_->hide();

  type_group_ = new QGroupBox;
  type_group_->setObjectName("GroupBox6");
  auto* kinds = new QVBoxLayout(type_group_);
  auto* buttons = new QButtonGroup(this);
  const char* captions[] = {"Isometric Lines", "Color Bands", "Gradient Plot", "3-D Plot"};
  const char* names[] = {"LinesB", "BandsB", "GradientRB", "Plot3DRB"};
  // The position of a button is also its ContourType for the first three: 0 is lines, 1 bands and
  // 2 gradient. FormActivate turns a type back into a button the same way, so the captions, the
  // names and the enum have to keep one order. The fourth button has its own handler.
  for (size_t k = 0; k < types_.size(); ++k) {
    types_[k] = new QRadioButton(captions[k]);
    types_[k]->setObjectName(names[k]);
    buttons->addButton(types_[k]);
    kinds->addWidget(types_[k]);
    if (k < 3) {
      const auto chosen = static_cast<ContourType>(k);
      connect(types_[k], &QRadioButton::clicked, this, [this, chosen] { TypeClick(chosen); });
    }
  }
  connect(types_[3], &QRadioButton::clicked, this, &TContourSetup::Plot3DClick);
  layout->addWidget(type_group_);

  method_ = new QComboBox;
  method_->setObjectName("MethodBox");
  method_->addItems({"Radial basis function", "Bi-quadratic polynomial"});
  layout->addWidget(method_);
  auto* resolution = new QFormLayout;
  resolution_ = new QSlider(Qt::Horizontal);
  resolution_->setObjectName("ResolutionInd");
  resolution_->setRange(0, kResolutionSteps);
  smoothing_ = new QSlider(Qt::Horizontal);
  smoothing_->setObjectName("SmoothIndic");
  smoothing_->setRange(0, kMostSmoothing);
  smoothing_label_ = new QLabel("Smoothing");
  resolution->addRow("Resolution", resolution_);
  resolution->addRow(smoothing_label_, smoothing_);
  layout->addLayout(resolution);
  // Entry 1, the polynomial, takes no smoothing. ReadChoices looks at whether the slider is
  // visible and passes 0 when it is hidden.
  connect(method_, &QComboBox::currentIndexChanged, this, [this](int index) {
    smoothing_->setVisible(index != 1);
    smoothing_label_->setVisible(index != 1);
  });
  layout->addStretch();
  return side;
}

// Fills the controls in an order that matters: the table first, then its columns, then the chosen
// columns and rows, then the plot type, and the limits after that, since MinMax reads the table,
// the chosen column and the data type.
void TContourSetup::FormActivate() {
  // While this is set, MinMax shows the limits of the edited curve instead of proposing new ones.
  activating_ = true;
  run_.AskMissing = true;
  ContourDialogDefaults& defaults = g_contour_defaults;
  // An overlay can only be lines, so the type buttons are locked on the first one; ReadChoices
  // forces the same type.
  if (overlay_) {
    types_[0]->setChecked(true);
    type_group_->setEnabled(false);
  }
  resolution_->setValue(defaults.Resolution);
  if (edit_) {
    // The choices that the curve was made with.
    defaults.TableData2D = edited_.ZColumn == kTableDataZ;
    // The reference leads to the shared defaults themselves, so what is written here also stands
    // for the next opening unless something replaces it.
    defaults.Bands = edited_.Kind == PlotKind::ColorBands;
    defaults.Plot3D = false;
    // A source outside the list of table kinds leaves the remembered kind as it was.
    if (edited_.Source >= 1 && edited_.Source <= std::ssize(kTableKinds)) defaults.TableKind = edited_.Source;
    if (const std::optional<HeldBandChoices> held = HeldChoicesOf(edited_)) {
      defaults.TableId = held->Tab;
      defaults.Lists = {held->X, held->Y, held->Z};
    }
    smoothing_->setValue(edited_.SmoothingAvailable);
    legend_->setChecked(label_contours_);
  } else {
    legend_->setChecked(defaults.Label);
  }
  // This picks the table that SetLists and SetRows read, so it comes before both.
  FillTableKinds();
  // A negative remembered method becomes the first entry. The visibility is set by hand below
  // because setting the index that is already current sends no signal.
  method_->setCurrentIndex(std::max(defaults.Method, 0));
  smoothing_->setVisible(method_->currentIndex() != 1);
  smoothing_label_->setVisible(method_->currentIndex() != 1);
  SetLists();
  const std::array<QListWidget*, 3> lists = {x_.List, y_.List, z_list_};
  if (edit_ && !defaults.TableData2D) {
    const std::array<const std::string*, 3> names = {&edited_.X.ColumnName, &edited_.Y.ColumnName,
                                                     &edited_.ZColumnName};
    // The curve's columns are found by name, ignoring case, so they are still found if the columns
    // have moved. A name that is gone leaves the list with no choice, which keeps OK disabled
    // below.
    for (size_t a = 0; a < 3; ++a) {
      const QList<QListWidgetItem*> found = lists[a]->findItems(ToQString(*names[a]), Qt::MatchFixedString);
      lists[a]->setCurrentRow(found.isEmpty() ? -1 : lists[a]->row(found.front()));
    }
  } else if (defaults.TableKind == static_cast<int>(tables_.Kind())) {
    // Remembered positions mean something only for the same kind of table. A position past the
    // last column is skipped, and the choice that SetLists made stays.
    for (size_t a = 0; a < 3; ++a) {
      if (defaults.Lists[a] >= 0 && defaults.Lists[a] < lists[a]->count())
        lists[a]->setCurrentRow(defaults.Lists[a]);
    }
  }
  Buttons()
      ->button(QDialogButtonBox::Ok)
      ->setEnabled(x_.List->currentRow() >= 0 && y_.List->currentRow() >= 0 && z_list_->currentRow() >= 0);
  SetRows();
  // -1 means that no colour variable was chosen; ReadChoices then colours a surface by its z
  // variable.
  color_entry_ = -1;
  if (defaults.Plot3D && types_[3]->isEnabled() && !overlay_) {
    types_[3]->setChecked(true);
    Plot3DClick();
  } else {
    // The defaults remember bands and gradient alike as Bands, so for an edit the curve's own
    // options tell the two apart.
    ContourType type = overlay_ || !defaults.Bands ? ContourType::Lines : ContourType::Bands;
    if (edit_ && BandOptionsOf(edited_).Gradient) type = ContourType::Gradient;
    // setChecked sends no clicked signal, so TypeClick is called by hand to show and hide the
    // controls of that type.
    types_[static_cast<size_t>(type)]->setChecked(true);
    TypeClick(type);
  }
  const bool lines = types_[0]->isChecked();
  // Grid lines start ticked for a line plot when the PlotGrid setting is zero or more.
  x_.Grid->setChecked(lines && g_settings.Options.PlotGrid >= 0);
  y_.Grid->setChecked(lines && g_settings.Options.PlotGrid >= 0);
  // The x and y limits are written before the 2-D choice is applied; SetTableData2D then replaces
  // them with column and row numbers.
  MinMax(ContourAxis::X);
  MinMax(ContourAxis::Y);
  if (defaults.TableData2D) {
    table_data_->setChecked(true);
    SetTableData2D(true);
    // An edit keeps the curve's own placing of the columns and rows.
    if (edit_) ShowEditedLimits();
  }
  MinMax(ContourAxis::Z);
  // Both axes start linear and in automatic style. The digits are used with a fixed or exponential
  // style, so their button stays disabled until StyleMenu picks one of those.
  for (AxisControls* axis : {&x_, &y_}) {
    axis->Linear->setChecked(true);
    axis->Step->setVisible(!Plot3D());
    axis->StepLabel->setVisible(!Plot3D());
    axis->Style->setText("A");
    axis->Digits->setText("3");
    axis->Digits->setEnabled(false);
  }
  const MPRRec* shown = ShownPlotRec();
  if ((overlay_ || edit_) && shown) {
    // The plot keeps its own title and description.
    heading_.Title->setText(ToQString(shown->Title));
    heading_.Description->setText(ToQString(shown->Settings.Description));
    heading_.PrintDescription->setChecked(shown->Settings.PrintDescription);
  } else {
    // A new plot is named by the place it will take: with 3 plots present the title is "Plot 4".
    heading_.Title->setText(QString("Plot %1").arg(PlotCount() + 1));
  }
  activating_ = false;
}

// Writes both axes at once, so a MinMax call for either axis during an edit's opening fills both.
void TContourSetup::ShowEditedLimits() {
  for (auto [axis, limits] : {std::pair{&x_, &edited_.X}, std::pair{&y_, &edited_.Y}}) {
    axis->Min->setText(EditText(limits->Min));
    axis->Max->setText(EditText(limits->Max));
    axis->Step->setText(EditText(limits->Step));
  }
}

void TContourSetup::FillTableKinds() {
  // Filling the box would otherwise send index changes and run the whole table change for each
  // step when this is called again.
  const QSignalBlocker blocker(table_kind_);
  table_kind_->clear();
  // Kinds without a table are left out, so a position in the box is not a kind. Each entry carries
  // its kind as data, and the handlers read that.
  for (const TableKind kind : kTableKinds) {
    if (CurrentTable(kind))
      table_kind_->addItem(ToQString(std::string(TableKindName(kind))), static_cast<int>(kind));
  }
  // The remembered kind comes first, then Parametric, then whatever entry is first. findData gives
  // -1 for a kind that has no table now.
  int entry = table_kind_->findData(g_contour_defaults.TableKind);
  if (entry < 0) entry = table_kind_->findData(static_cast<int>(TableKind::Parametric));
  table_kind_->setCurrentIndex(std::max(entry, 0));
  if (table_kind_->count() > 0) {
    const auto kind = static_cast<TableKind>(table_kind_->currentData().toInt());
    // The tab of the last plot, when it came from this kind of table.
    if (g_contour_defaults.TableKind == static_cast<int>(kind)) KindTab(kind) = g_contour_defaults.TableId;
    // Number 0 stands until TableIDFill finds tabs to choose from and sets a number counted from
    // 1.
    tables_.SetTable(kind, 0);
  }
  TableIDFill();
  // The connections are made after the first filling. UniqueConnection keeps a second call from
  // connecting them twice, which would handle each change twice.
  connect(table_kind_, &QComboBox::currentIndexChanged, this, &TContourSetup::WhichTableBoxChange,
          Qt::UniqueConnection);
  connect(table_id_, &QComboBox::currentIndexChanged, this, &TContourSetup::TableIDBoxChange,
          Qt::UniqueConnection);
}

// The kinds count from 1 and the array from 0, so kind 1 uses entry 0. The result is a reference,
// and callers store the remembered tab through it.
int& TContourSetup::KindTab(TableKind kind) { return kind_tabs_[static_cast<size_t>(kind) - 1]; }

// Offers the tables or runs of the current kind and restores the tab last used for that kind.
// tables_ has to be on that kind already.
void TContourSetup::TableIDFill() {
  const QSignalBlocker blocker(table_id_);
  table_id_->clear();
  const TableKind kind = tables_.Kind();
  QStringList captions;
  if (kind == TableKind::Parametric || kind == TableKind::Lookup) {
    for (const TableRec& table : TablesOf(kind).Tables) captions << ToQString(table.TableName);
  } else if (kind == TableKind::Integral && CurrentTable(kind)) {
    // The runs of an Integral table are offered once there are two.
    const std::vector<std::string> runs = RunTabCaptions(*CurrentTable(kind));
    if (runs.size() >= 2)
      for (const std::string& caption : runs) captions << ToQString(caption);
  }
  table_id_->addItems(captions);
  // Later handlers take a hidden box to mean that the kind has no tabs. In that case the table
  // number 0 set by the caller stays in force.
  table_id_->setVisible(!captions.isEmpty());
  if (captions.isEmpty()) return;
  const int remembered = KindTab(kind);
  // A remembered tab that no longer exists falls back to the first: with 3 tabs, 2 is kept, but 3
  // or -1 becomes 0.
  table_id_->setCurrentIndex(remembered >= 0 && remembered < captions.size() ? remembered : 0);
  KindTab(kind) = table_id_->currentIndex();
  const int number = table_id_->currentIndex() + 1;
  // The table window is left alone in batch mode and while the macro log is on.
  if (!g_mode.BatchMode && !g_mode.MacroLogOn) ShowTableTab(kind, number);
  tables_.SetTable(kind, number);
}

// The table window shows the table, or the run, that the plot will come from.
void TContourSetup::ShowTableTab(TableKind kind, int number) {
  if (kind == TableKind::Parametric || kind == TableKind::Lookup) {
    SelectTable(kind, number);
  } else if (TGForm* integral = kind == TableKind::Integral ? FindChild(ChildWindowTag::Integral) : nullptr) {
    // Tables and runs are numbered from 1 here and the window's tabs from 0, so run 2 is tab 1.
    integral->SelectTab(number - 1);
  }
}

void TContourSetup::WhichTableBoxChange() {
  if (table_kind_->currentIndex() < 0) return;
  // Saved before SetTable, because tables_.Kind() still names the kind being left. After it, the
  // tab would be stored under the new kind.
  if (!table_id_->isHidden()) KindTab(tables_.Kind()) = table_id_->currentIndex();
  tables_.SetTable(static_cast<TableKind>(table_kind_->currentData().toInt()), 0);
  // TableIDFill blocks the signals of the tab box, so the handler is called by hand to refresh
  // rows, lists and limits.
  TableIDFill();
  TableIDBoxChange();
}

void TContourSetup::TableIDBoxChange() {
  const TableKind kind = tables_.Kind();
  if (!table_id_->isHidden() && table_id_->currentIndex() >= 0) {
    const int number = table_id_->currentIndex() + 1;
    ShowTableTab(kind, number);
    tables_.SetTable(kind, number);
    KindTab(kind) = table_id_->currentIndex();
  }
  // SetTable comes before these two, since both read the new table.
  SetRows();
  SetLists();
  // Ctrl keeps the limits typed so far.
  if (!IsCtrlDown()) {
    MinMax(ContourAxis::X);
    MinMax(ContourAxis::Y);
    MinMax(ContourAxis::Z);
  }
  // The marks are cleared even when Ctrl kept the texts, so kept limits no longer count as typed.
  x_.Edited = y_.Edited = z_edited_ = {};
}

// The row boxes for 3-column data show row numbers shifted by the table's offset. With 20 rows and
// an offset of 5 they run from -4 to 15. For an empty table with no offset the range is 1 to 1,
// since max keeps the upper end from falling below the lower.
void TContourSetup::SetRows() {
  const int rows = tables_.TableRows();
  const int offset = tables_.RowOffset();
  for (QSpinBox* spin : {first_row_, last_row_})
    spin->setRange(1 - offset, std::max(rows - offset, 1 - offset));
  // A Parametric table proposes the runs that it solves; the others every row.
  const auto [first, last] =
      tables_.Kind() == TableKind::Parametric ? tables_.ProposedRows() : std::pair{1, rows};
  first_row_->setValue(first - offset);
  last_row_->setValue(last - offset);
  // The 2-D boxes take plain row numbers counted from 1, without the offset.
  first_row_2d_->setValue(first);
  last_row_2d_->setValue(last);
  const int columns = static_cast<int>(tables_.Columns().size());
  first_column_2d_->setValue(1);
  last_column_2d_->setValue(columns);
}

// Refills the three lists and keeps each choice by its position, not its name. A list with no
// choice takes column 1, 2 or 3 for x, y and z. When the new table has too few columns for the
// position, the list is left without a choice.
void TContourSetup::SetLists() {
  const std::array<QListWidget*, 3> lists = {x_.List, y_.List, z_list_};
  const std::vector<ColumnEntry> columns = tables_.Columns();
  const int fallbacks[] = {0, 1, 2};
  for (size_t a = 0; a < 3; ++a) {
    // Read before clear(), which resets the current row to -1.
    const int row = lists[a]->currentRow();
    lists[a]->clear();
    for (const ColumnEntry& entry : columns) lists[a]->addItem(ToQString(entry.Name));
    const int chosen = row >= 0 ? row : fallbacks[a];
    if (chosen < lists[a]->count()) lists[a]->setCurrentRow(chosen);
  }
}

void TContourSetup::ListClick(QListWidget* list, ContourAxis axis) {
  const std::vector<ColumnEntry> columns = tables_.Columns();
  const int row = list->currentRow();
  if (row >= 0 && row < std::ssize(columns) && columns[static_cast<size_t>(row)].IsString) {
    // A column of strings has no heights.
    PlaySignal(Signal::UnexpectedSound);
    // Both calls are needed: one removes the highlight, the other the current row that OK and
    // ReadChoices look at.
    list->clearSelection();
    list->setCurrentRow(-1);
    Buttons()->button(QDialogButtonBox::Ok)->setEnabled(false);
    return;
  }
  const bool chosen = x_.List->currentRow() >= 0 && y_.List->currentRow() >= 0 && z_list_->currentRow() >= 0;
  Buttons()->button(QDialogButtonBox::Ok)->setEnabled(chosen);
  // A click proposes new limits for its axis; with Ctrl held, the texts stay as they are.
  if (!IsCtrlDown()) MinMax(axis);
  if (axis == ContourAxis::Z) {
    // In colour mode the z list is choosing the colour variable, so the click is noted here and
    // the saved z choice is not touched.
    if (color_selecting_) color_entry_ = row;
    z_edited_ = {};
  } else {
    Of(axis).Edited = {};
  }
}

// Switches between three chosen columns and a whole table. With table data the column lists
// vanish, x counts columns and y counts rows.
void TContourSetup::SetTableData2D(bool on) {
  columns_data_->setChecked(!on);
  table_data_->setChecked(on);
  for (QWidget* list :
       {static_cast<QWidget*>(x_.List), static_cast<QWidget*>(y_.List), static_cast<QWidget*>(z_list_)})
    list->setVisible(!on);
  rows_->setVisible(!on);
  rows_2d_->setVisible(on);
  columns_2d_->setVisible(on);
  g_contour_defaults.TableData2D = on;
  if (on) {
    // Columns along x and rows along y, each with about ten intervals.
    const int rows = tables_.TableRows();
    const int columns = static_cast<int>(tables_.Columns().size());
    x_.Min->setText("1");
    x_.Max->setText(QString::number(columns));
    // The interval is a whole number of at least 1: 45 columns give 4, and 7 columns give 0,
    // raised to 1.
    x_.Step->setText(QString::number(std::max(columns / 10, 1)));
    y_.Min->setText("1");
    y_.Max->setText(QString::number(rows));
    y_.Step->setText(QString::number(std::max(rows / 10, 1)));
    z_group_->setTitle("Z-Axis");
    legend_->setVisible(!Plot3D());
  } else {
    MinMax(ContourAxis::X);
    MinMax(ContourAxis::Y);
    if (!IsCtrlDown()) MinMax(ContourAxis::Z);
    // A 3-D plot goes back to its z variable.
    if (Plot3D()) {
      // GroupBox3Click flips the flag, so it is set first in order to land in z mode, with the
      // saved z choice and limits restored.
      color_selecting_ = true;
      GroupBox3Click(false);
    } else {
      z_group_->setTitle("Contour Variable");
    }
    return;
  }
  // The Type button is already on table data, so MinMax takes the heights of the whole table and
  // needs no chosen column.
  if (!IsCtrlDown()) MinMax(ContourAxis::Z);
}

// Brings back what Plot3DClick hid and leaves colour mode. Grid boxes belong to lines alone, and
// an interval is shown only for a linear axis.
void TContourSetup::TypeClick(ContourType type) {
  const bool lines = type == ContourType::Lines;
  g_contour_defaults.Bands = !lines;
  g_contour_defaults.Plot3D = false;
  legend_->setText(ToQString(MessageText(lines ? Msg::LabelContours : Msg::IncludeLegend)));
  x_.Grid->setVisible(lines);
  y_.Grid->setVisible(lines);
  for (AxisControls* axis : {&x_, &y_}) {
    for (QWidget* format : {static_cast<QWidget*>(axis->FormatLabel), static_cast<QWidget*>(axis->Style),
                            static_cast<QWidget*>(axis->Digits)})
      format->show();
    axis->Step->setVisible(!axis->Log->isChecked());
    axis->StepLabel->setVisible(!axis->Log->isChecked());
  }
  if (!table_data_->isChecked()) z_group_->setTitle("Contour Variable");
  color_selecting_ = false;
  Colour(z_list_, Qt::white);
  min_z_->setEnabled(true);
  max_z_->setEnabled(true);
  step_z_->show();
  step_z_label_->show();
  legend_->show();
  const bool smoothing = method_->currentIndex() != 1;
  smoothing_->setVisible(smoothing);
  smoothing_label_->setVisible(smoothing);
}

bool TContourSetup::Plot3D() const { return types_[3]->isChecked(); }

// Hides what a surface does not use and starts in z mode, with the colour following z until
// another column is picked.
void TContourSetup::Plot3DClick() {
  g_contour_defaults.Bands = false;
  g_contour_defaults.Plot3D = true;
  legend_->setText(ToQString(MessageText(Msg::IncludeLegend)));
  // A surface has no grid lines, number formats or intervals.
  for (AxisControls* axis : {&x_, &y_}) {
    for (QWidget* hidden : {static_cast<QWidget*>(axis->FormatLabel), static_cast<QWidget*>(axis->Style),
                            static_cast<QWidget*>(axis->Digits), static_cast<QWidget*>(axis->Grid),
                            static_cast<QWidget*>(axis->Step), static_cast<QWidget*>(axis->StepLabel)})
      hidden->hide();
  }
  step_z_->hide();
  step_z_label_->hide();
  // Into z mode with the z choice as it is.
  saved_z_entry_ = z_list_->currentRow();
  saved_z_min_ = min_z_->text();
  saved_z_max_ = max_z_->text();
  color_selecting_ = true;
  // With the flag just set, this call flips it back and writes the saved values into the boxes.
  // Without the three saves above, older ones would overwrite the present z choice.
  GroupBox3Click(false);
  color_entry_ = -1;
  const bool smoothing = method_->currentIndex() != 1;
  smoothing_->setVisible(smoothing);
  smoothing_label_->setVisible(smoothing);
  legend_->setVisible(!table_data_->isChecked());
}

// Flips the z group between two uses, the z variable and the colour variable, and swaps the list
// choice and limits with it. The z values wait in saved_z_ members while the colour is shown.
// by_click tells a press of the user from a call that only needs the mode changed.
void TContourSetup::GroupBox3Click(bool by_click) {
  if (!Plot3D()) return;
  // 2-D table data have no column to colour by.
  if (!color_selecting_ && table_data_->isChecked()) return;
  color_selecting_ = !color_selecting_;
  if (color_selecting_) {
    z_group_->setTitle("[ Color Variable ]");
    Colour(z_list_, Qt::yellow);
    saved_z_entry_ = z_list_->currentRow();
    saved_z_min_ = min_z_->text();
    saved_z_max_ = max_z_->text();
    // With no colour chosen yet this is -1, which leaves the list without a current row and the z
    // limits still showing.
    z_list_->setCurrentRow(color_entry_);
    // The colour variable's range shows in the z boxes, which do not set it.
    if (color_entry_ >= 0) MinMax(ContourAxis::Z);
    min_z_->setEnabled(false);
    max_z_->setEnabled(false);
  } else {
    z_group_->setTitle("[ Z-Axis Variable ]");
    Colour(z_list_, Qt::white);
    // The colour choice is noted before the list goes back to the z variable; on the next line it
    // would be lost.
    if (by_click) color_entry_ = z_list_->currentRow();
    z_list_->setCurrentRow(saved_z_entry_);
    min_z_->setText(saved_z_min_);
    max_z_->setText(saved_z_max_);
    min_z_->setEnabled(true);
    max_z_->setEnabled(true);
  }
}

bool TContourSetup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == z_group_ && event->type() == QEvent::MouseButtonPress) GroupBox3Click(true);
  // The press is passed on, so the group box still handles it as usual.
  return TDlgForm::eventFilter(watched, event);
}

// A logarithmic axis has no interval, so that box is hidden. The limits are proposed anew on both
// changes, because the proposal depends on the scale.
void TContourSetup::LogClick(AxisControls& axis, ContourAxis which, bool log) {
  axis.Step->setVisible(!log);
  axis.StepLabel->setVisible(!log);
  // The powers of ten are written in the style shown; the box turns to automatic after.
  MinMax(which);
  if (log) axis.Style->setText("A");
}

void TContourSetup::StyleMenu(AxisControls& axis) {
  QMenu menu(this);
  const std::pair<const char*, const char*> items[] = {
      {"Automatic", "A"}, {"Fixed decimal", "F"}, {"Exponential", "E"}};
  for (const auto& [caption, letter] : items) {
    QAction* action = menu.addAction(caption);
    action->setCheckable(true);
    action->setChecked(axis.Style->text() == letter);
    // The letter is copied into the connection as a pointer to a literal, which outlives the menu.
    // Automatic style disables the digits button, the other two enable it.
    connect(action, &QAction::triggered, this, [&axis, letter] {
      axis.Style->setText(letter);
      const bool automatic = QString(letter) == "A";
      axis.Digits->setEnabled(!automatic);
    });
  }
  // exec waits until the menu closes, so the local menu lives long enough. The menu takes the
  // mouse release, and without setDown(false) the button would stay drawn as pressed.
  menu.exec(axis.Style->mapToGlobal(QPoint(0, axis.Style->height())));
  axis.Style->setDown(false);
}

void TContourSetup::DigitMenu(AxisControls& axis) {
  QMenu menu(this);
  for (int digits = 0; digits <= 9; ++digits) {
    QAction* action = menu.addAction(QString::number(digits));
    action->setCheckable(true);
    action->setChecked(axis.Digits->text().toInt() == digits);
    connect(action, &QAction::triggered, this,
            [&axis, digits] { axis.Digits->setText(QString::number(digits)); });
  }
  menu.exec(axis.Digits->mapToGlobal(QPoint(0, axis.Digits->height())));
  axis.Digits->setDown(false);
}

// Writes limits into the boxes of one axis: the curve's own while an edit opens, otherwise a
// proposal from the data. It does nothing without a table, without a chosen column, or for x and y
// of 2-D table data, whose limits come from SetTableData2D.
void TContourSetup::MinMax(ContourAxis axis) {
  if (!tables_.Table()) return;
  const bool table_data = table_data_->isChecked();
  if (axis != ContourAxis::Z && table_data) return;
  if (edit_ && activating_) {
    // An edit starts from the limits that the curve was made with.
    if (axis != ContourAxis::Z) {
      ShowEditedLimits();
      return;
    }
    // When no grid can be read from the curve, the code falls through to a proposal from the
    // table.
    if (const std::optional<BandGridView> grid = ReadBandGrid(edited_)) {
      min_z_->setText(EditText(grid->LevelLow));
      max_z_->setText(EditText(grid->LevelHigh));
      step_z_->setText(EditText(grid->LevelStep));
      return;
    }
  }
  const QListWidget* list = axis == ContourAxis::X ? x_.List : axis == ContourAxis::Y ? y_.List : z_list_;
  if (!(axis == ContourAxis::Z && table_data) && list->currentRow() < 0) return;
  // Columns count from 1, so list row 0 is column 1. Column 0 goes with the z values of 2-D table
  // data, which belong to no single column.
  const int column = axis == ContourAxis::Z && table_data ? 0 : list->currentRow() + 1;
  const bool log = axis != ContourAxis::Z && Of(axis).Log->isChecked();
  const ContourProposal proposal = ProposeContourLimits(tables_, column, axis, log);
  if (axis == ContourAxis::Z) {
    const ProposalTexts texts = ProposalBoxes(proposal, axis, {});
    min_z_->setText(ToQString(texts.Min));
    max_z_->setText(ToQString(texts.Max));
    step_z_->setText(ToQString(texts.Step));
    return;
  }
  AxisControls& controls = Of(axis);
  // The texts are written with the style and digits shown now. The proposal's own digits go into
  // the button afterwards, and only when the column has data.
  const NumberFormatRec format{StyleOf(controls.Style), controls.Digits->text().toInt()};
  const ProposalTexts texts = ProposalBoxes(proposal, axis, format);
  if (proposal.HasData) controls.Digits->setText(QString::number(proposal.Format.Digits));
  controls.Min->setText(ToQString(texts.Min));
  controls.Max->setText(ToQString(texts.Max));
  controls.Step->setText(ToQString(texts.Step));
}

// Copies the controls into one plain record and changes nothing. Limits go over as text, and
// columns count from 1, so a list without a choice gives 0.
ContourChoices TContourSetup::ReadChoices() const {
  ContourChoices c;
  c.Kind = tables_.Kind();
  c.TableNo = tables_.TableNo();
  c.TableData2D = table_data_->isChecked();
  // Two sets of row boxes exist; the data type decides which one counts.
  c.FirstRow = c.TableData2D ? first_row_2d_->value() : first_row_->value();
  c.LastRow = c.TableData2D ? last_row_2d_->value() : last_row_->value();
  c.FirstColumn = first_column_2d_->value();
  c.LastColumn = last_column_2d_->value();
  c.XColumn = x_.List->currentRow() + 1;
  c.YColumn = y_.List->currentRow() + 1;
  c.ZColumn = z_list_->currentRow() + 1;
  // The color column is set for a surface from 3-column data. With color_entry_ at 4 it is column
  // 5; at -1 it is the z column. Apply has put the z list back in z mode before this is read.
  if (Plot3D() && !c.TableData2D)
    c.ColorColumn = (color_entry_ >= 0 ? color_entry_ : z_list_->currentRow()) + 1;
  // A grid box that is ticked but hidden, as for bands, counts as off.
  const auto axis = [](const AxisControls& a) {
    return ContourAxisChoices{.Min = ToEngineText(a.Min->text()),
                              .Max = ToEngineText(a.Max->text()),
                              .Step = ToEngineText(a.Step->text()),
                              .Log = a.Log->isChecked(),
                              .Grid = a.Grid->isChecked() && !a.Grid->isHidden(),
                              .Format = {StyleOf(a.Style), a.Digits->text().toInt()}};
  };
  c.X = axis(x_);
  c.Y = axis(y_);
  c.LevelMin = ToEngineText(min_z_->text());
  c.LevelMax = ToEngineText(max_z_->text());
  c.LevelStep = ToEngineText(step_z_->text());
  c.Type = types_[1]->isChecked()   ? ContourType::Bands
           : types_[2]->isChecked() ? ContourType::Gradient
           : types_[3]->isChecked() ? ContourType::Surface
                                    : ContourType::Lines;
  if (overlay_) c.Type = ContourType::Lines;
  c.Label = legend_->isChecked();
  c.Method = method_->currentIndex() == 1 ? GriddingMethod::LocalQuadratic : GriddingMethod::RadialBasis;
  c.Resolution = resolution_->value();
  // isVisibleTo asks whether the slider would show with the dialog, so the answer does not depend
  // on the dialog itself being on screen.
  c.Smoothing = smoothing_->isVisibleTo(this) ? smoothing_->value() : 0;
  c.Title = ToEngineText(heading_.Title->text());
  c.Description = ToEngineText(heading_.Description->text());
  c.PrintDescription = heading_.PrintDescription->isChecked();
  // Nine marks in the order x, y, z, each as minimum, maximum, interval.
  c.Edited = {x_.Edited[0], x_.Edited[1], x_.Edited[2], y_.Edited[0], y_.Edited[1],
              y_.Edited[2], z_edited_[0], z_edited_[1], z_edited_[2]};
  return c;
}

// Called by the work in progress with the percentage done; returning false asks it to stop.
bool TContourSetup::Progress(int percent) {
  // The bar shows once the grid is being made, not while the choices are checked.
  if (!aborted_) progress_panel_->show();
  progress_->setValue(percent);
  // The bar's turn to paint, and Abort's to be pressed.
  QApplication::processEvents();
  return !aborted_;
}

// Makes the plot and returns true when it was made; after a refusal or an abort it returns false.
bool TContourSetup::Apply() {
  // Progress lets events through while the plot is being made, so OK can arrive again. The flag
  // stops a second run inside the first.
  if (working_) return false;
  // The z variable is what the z boxes hold at OK.
  if (Plot3D() && color_selecting_) GroupBox3Click(false);
  const ContourChoices choices = ReadChoices();
  aborted_ = false;
  working_ = true;
  progress_->setValue(0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The callback holds this dialog, which stays alive because the call to MakeContourPlot returns
  // before Apply does.
  run_.Progress = [this](int percent) { return Progress(percent); };
  // The bar makes room for itself; the dialog gives it back when the bar goes.
  const QSize size_before = size();
  const ContourResult result = MakeContourPlot(choices, run_);
  QApplication::restoreOverrideCursor();
  progress_panel_->hide();
  working_ = false;
  if (size() != size_before) {
    layout()->activate();
    resize(size_before);
  }
  if (!result.Done) {
    ShowRefusal(result.Refused);
    return false;
  }
  // Remembered only after success, so refused choices do not become the defaults. The tab is -1
  // for a table without tabs, which TableIDFill reads as the first.
  RememberMade(choices, table_id_->currentIndex());
  g_contour_defaults.Method = method_->currentIndex();
  // An overlay or edit stays in its plot. A new plot is the last one, so its number is the count
  // taken after it was made.
  ShowCommittedPlot(overlay_ || edit_ ? shown_plot_ : PlotCount(), shown_plot_);
  return true;
}

// Puts the cursor on the control whose value was refused. Spin boxes take the focus and return;
// the text boxes share the end of the function, which also selects the text for retyping. None
// returns before the null pointer could be used.
void TContourSetup::ShowRefusal(ContourField field) {
  QLineEdit* edit = nullptr;
  switch (field) {
    case ContourField::FirstRow:
      (table_data_->isChecked() ? first_row_2d_ : first_row_)->setFocus();
      return;
    case ContourField::LastRow:
      (table_data_->isChecked() ? last_row_2d_ : last_row_)->setFocus();
      return;
    case ContourField::LastColumn:
      last_column_2d_->setFocus();
      return;
    case ContourField::XMin:
      edit = x_.Min;
      break;
    case ContourField::XMax:
      edit = x_.Max;
      break;
    case ContourField::YMin:
      edit = y_.Min;
      break;
    case ContourField::YMax:
      edit = y_.Max;
      break;
    case ContourField::LevelMin:
      edit = min_z_;
      break;
    case ContourField::LevelMax:
      edit = max_z_;
      break;
    case ContourField::LevelStep:
      edit = step_z_;
      break;
    case ContourField::None:
      return;
  }
  edit->setFocus();
  edit->selectAll();
}

void TContourSetup::reject() {
  // Abort is the way out while the grid is being made.
  if (working_) return;
  TDlgForm::reject();
}

// Stores a complete set of choices, including the type and data layout that the dialog's buttons
// otherwise store when clicked. A gradient is remembered as bands, so a new dialog then opens on
// Color Bands.
void RememberContourChoices(const ContourChoices& choices, int table_tab) {
  RememberMade(choices, table_tab);
  ContourDialogDefaults& defaults = g_contour_defaults;
  defaults.Bands = choices.Type == ContourType::Bands || choices.Type == ContourType::Gradient;
  defaults.Plot3D = choices.Type == ContourType::Surface;
  defaults.TableData2D = choices.TableData2D;
}

GriddingMethod RememberedGriddingMethod() {
  // The stored value is an entry of the method box. Anything but 1, including a negative value,
  // means radial basis, as it does in ReadChoices.
  return g_contour_defaults.Method == 1 ? GriddingMethod::LocalQuadratic : GriddingMethod::RadialBasis;
}

namespace {

// CurrentTable gives a pointer, and a non-null one counts as a table.
bool AnyTable() {
  return std::any_of(kTableKinds.begin(), kTableKinds.end(),
                     [](TableKind kind) { return CurrentTable(kind); });
}

}  // namespace

// Does nothing when there is no table to plot from, or when an overlay has no shown plot to go
// onto.
void RunContourSetup(bool overlay) {
  if ((overlay && !ShownPlotRec()) || !AnyTable()) return;
  MeasureStandardFont();
  TContourSetup dialog(overlay ? ContourMode::Overlay : ContourMode::NewPlot);
  dialog.ShowModal();
}

// Returns true when the dialog reports success, and false without opening it if the plot, curve or
// table is unsuitable. The tests run left to right, so the plot and the index are checked before
// the curve is read.
bool RunContourUpdate(int plot_no, size_t curve, bool label_contours) {
  const MPRRec* plot = PlotOf(plot_no);
  if (!plot || curve >= plot->Curves.size() || !IsBandCurve(plot->Curves[curve]) || !AnyTable()) return false;
  // The dialog works on the plot shown.
  if (g_plots.ShownPlot != plot_no) ShowCommittedPlot(plot_no, g_plots.ShownPlot);
  MeasureStandardFont();
  TContourSetup dialog(ContourMode::Edit, curve, label_contours);
  return dialog.ShowModal();
}

}  // namespace zor
