/*
 * Builds the plot setup dialog, fills it from the tables and plots at hand, and passes the user's
 * choices to CommitPlot. The constructor creates the controls and FormActivate then gives them
 * their first contents. A change of table runs downwards through table number, row range and
 * column lists to the axis limits, which MinMax obtains and Reformat writes. Part of an axis's
 * state lives in its widgets: style and digits are read back from the buttons, and a disabled
 * minimum box marks a locked axis. Holding Ctrl while choosing a table, column or scale keeps the
 * limits as they stand.
 */
#include "desktop/plotsetup/plot_setup_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "desktop/plot/plot_style.h"
#include "desktop/plotsetup/plot_dialog_lists.h"
#include "desktop/plotsetup/plot_label_dialogs.h"
#include "desktop/plotsetup/plot_window_link.h"
#include "desktop/plotsetup/setup_controls.h"
#include "desktop/toolkit/dialog.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/core/settings.h"
#include "engine/plot/colors.h"
#include "engine/plot/plot_list.h"
#include "engine/tables/edits.h"

namespace zor {
namespace {

constexpr int kIconSize = 16;
constexpr int kXyPlotSymbols = 16;  // a new x-y plot offers no bar patterns
// Counts the plain symbols and the bar patterns together: 16 + 6 = 22. A change to either number
// must be carried over here.
constexpr int kAllSymbols = 22;
constexpr int kBarPatterns = 6;
constexpr int kMostReselected = 100;
constexpr int kNewPlotHelpTopic = 225;
constexpr int kNewBarPlotHelpTopic = 226;
constexpr int kOverlayHelpTopic = 65;

const QStringList kLabelStyles = {"Plain", "Bold", "Italic", "Bold Italic", "Underline"};
// Runs parallel to kLabelStyles: ReadChoices uses the style box's index as a position in this
// array, so both need the same length and order.
constexpr std::array kLabelStyleBits = {0, 1, 2, 3, 4};

// The caption of the style button: "A", "F" or "E".
QString StyleLetter(NumberStyle style) {
  switch (style) {
    case NumberStyle::Fixed:
      return "F";
    case NumberStyle::Exponential:
      return "E";
    default:
      return "A";
  }
}

// The caption is the store of the digit count. A caption that is not a number reads as 0.
int DigitsOf(const QPushButton* button) { return button->text().toInt(); }

std::string LimitOnScreen(NumberFormatRec format, Real value) {
  // The automatic style asks for three digits more than the button shows, and for at least four: a
  // button at 3 gives 6, a button at 0 gives 4.
  if (format.Style == NumberStyle::Auto) return FormatNumberUngrouped(value, std::max(format.Digits, 1) + 3);
  return FormatValueUngrouped(format, value);
}

// Asks for isHidden rather than isVisible because FormActivate runs inside the constructor. Until
// the dialog is on screen isVisible is false for its children, while isHidden already tells which
// ones were hidden on purpose.
bool Shown(const QWidget* widget) { return !widget->isHidden(); }

}  // namespace

TPlotSetup::TPlotSetup(bool overlay, bool bar_plot)
    : TDlgForm("Plot Setup"),
      setup_(overlay ? PlotSetup::ForOverlay(g_plots.ShownPlot) : PlotSetup::ForNewPlot(bar_plot)),
      overlay_(overlay) {
  setup_.BarPlot = bar_plot;
  // The help page is the dialog's own, whichever menu item or tool button opened it.
  SetHelpTopic(*this, overlay ? kOverlayHelpTopic : bar_plot ? kNewBarPlotHelpTopic : kNewPlotHelpTopic);
  heading_ = AddPlotHeading(Body(), "Tab Name:");
  auto* columns = new QHBoxLayout;
  auto* x_column = new QVBoxLayout;
  x_column->addWidget(BuildAxis(x_, false));
  x_column->addWidget(BuildLabels());
  columns->addLayout(x_column, 3);
  columns->addWidget(BuildAxis(y_, true), 3);
  columns->addWidget(BuildRightColumn(), 2);
  Body()->addLayout(columns);
  // Must stay last, since it reaches into the controls of both axes, the labels and the right
  // column, and those pointers are null until the build methods have run.
  FormActivate();
}

// The lambdas below keep a reference to `axis`, so it has to be x_ or y_, which live as long as
// the dialog; a local AxisControls would dangle once this method returned.
QGroupBox* TPlotSetup::BuildAxis(AxisControls& axis, bool is_y) {
  const QString letter = is_y ? "Y" : "X";
  QVBoxLayout* layout = StartAxisGroup(axis, letter, *this);
  // In the y list a click toggles one row and leaves the others selected, which is how several
  // curves are picked without a modifier key. The x list holds one choice.
  axis.List->setSelectionMode(is_y ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  axis.Scale = new QComboBox;
  axis.Scale->setObjectName(letter + "ScaleBox");
  axis.Scale->addItems(is_y ? QStringList{" Y1 (left Y-scale)", " Y2 (right Y-scale)"}
                            : QStringList{" X1 (lower X-scale)", " X2 (upper X-scale)"});
  layout->addWidget(axis.Scale);

  QFormLayout* limits = LimitRows(axis, letter);
  auto* format = new QHBoxLayout;
  MakeFormatButtons(axis, letter + "StyleBox", letter, *this);
  format->addWidget(axis.Style);
  format->addWidget(axis.Digits);
  format->addStretch();
  limits->addRow("Format", format);
  layout->addLayout(limits);

  layout->addLayout(ScaleButtons(axis, letter));
  axis.Grid = GridBox(letter);
  layout->addWidget(axis.Grid);

  // The style and digit buttons open their menus, with the present choice ticked.
  auto* style_menu = new QMenu(this);
  for (const auto& [caption, style] :
       {std::pair{"Automatic", NumberStyle::Auto}, std::pair{"Fixed decimal", NumberStyle::Fixed},
        std::pair{"Exponential", NumberStyle::Exponential}}) {
    // Picking a style rewrites the limits from the numbers held in `axis`, not from the text in
    // the boxes, so repeated changes of style lose no precision.
    QAction* action = style_menu->addAction(caption, this, [this, &axis, style] {
      SetStyle(axis, style);
      Reformat(axis);
    });
    action->setCheckable(true);
    action->setData(static_cast<int>(style));
  }
  // The ticks are set when the menu is about to open, because ShowLocked, MinMax and LogClick can
  // change the style or the digits without going through the menu.
  connect(style_menu, &QMenu::aboutToShow, this, [style_menu, &axis] {
    for (QAction* action : style_menu->actions())
      action->setChecked(action->data().toInt() == static_cast<int>(StyleOf(axis.Style)));
  });
  // The point (0, height) is the button's lower left corner, so the menu drops from under it.
  connect(axis.Style, &QPushButton::clicked, this, [style_menu, &axis] {
    style_menu->exec(axis.Style->mapToGlobal(QPoint(0, axis.Style->height())));
  });
  auto* digit_menu = new QMenu(this);
  for (int digits = 0; digits <= 9; ++digits) {
    QAction* action = digit_menu->addAction(QString::number(digits), this, [this, &axis, digits] {
      axis.Digits->setText(QString::number(digits));
      Reformat(axis);
    });
    action->setCheckable(true);
  }
  connect(digit_menu, &QMenu::aboutToShow, this, [digit_menu, &axis] {
    for (QAction* action : digit_menu->actions()) action->setChecked(action->text() == axis.Digits->text());
  });
  connect(axis.Digits, &QPushButton::clicked, this, [digit_menu, &axis] {
    digit_menu->exec(axis.Digits->mapToGlobal(QPoint(0, axis.Digits->height())));
  });

  // The signals clicked, activated and itemClicked come from the user's actions, not from
  // setChecked, setCurrentIndex or setSelected. FormActivate and the fill methods can therefore
  // set these controls without starting the handlers, and call a handler themselves where they
  // need its effect.
  connect(axis.Linear, &QRadioButton::clicked, this, [this, is_y] { LogClick(is_y, false); });
  connect(axis.Log, &QRadioButton::clicked, this, [this, is_y] { LogClick(is_y, true); });
  connect(axis.Scale, &QComboBox::activated, this, [this, is_y] { ScaleBoxChange(is_y); });
  if (is_y) {
    connect(axis.List, &QListWidget::itemClicked, this, [this] { ListBoxYClick(); });
  } else {
    connect(axis.List, &QListWidget::itemClicked, this, [this] { ListBoxXClick(); });
  }
  return axis.Group;
}

QGroupBox* TPlotSetup::BuildLabels() {
  labels_ = new QGroupBox("Axis Labels");
  labels_->setObjectName("AxisLabelsBoxX");
  auto* form = new QFormLayout(labels_);
  label_font_ = new QComboBox;
  label_font_->addItems(PlotFontNames());
  label_size_ = new QSpinBox;
  label_size_->setRange(6, 24);
  label_size_->setValue(12);
  label_style_ = new QComboBox;
  label_style_->addItems(kLabelStyles);
  label_orientation_ = new QComboBox;
  label_orientation_->addItems({"Horz", "Vert", "45°"});
  form->addRow("Font", label_font_);
  form->addRow("Size", label_size_);
  form->addRow("Style", label_style_);
  form->addRow("Orientation", label_orientation_);
  labels_->hide();
  return labels_;
}

QWidget* TPlotSetup::BuildRightColumn() {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins({});
  layout->addWidget(TableGroup(table_kind_, table_id_));

  auto* rows = new QFormLayout;
  first_row_ = new QSpinBox;
  first_row_->setObjectName("SpinFirst");
  last_row_ = new QSpinBox;
  last_row_->setObjectName("SpinLast");
  // Provisional ranges: SetRows replaces them with those of the chosen table before the dialog is
  // shown.
  first_row_->setRange(1, 99999);
  last_row_->setRange(1, 32766);
  rows->addRow("First Run", first_row_);
  rows->addRow("Last Run", last_row_);
  layout->addLayout(rows);

  spline_ = new QCheckBox("Spline fit");
  auto_update_ = new QCheckBox("Automatic update");
  auto_update_->setChecked(true);
  legend_ = new QCheckBox("Add legend item");
  array_indices_ = new QCheckBox("Show array indices");
  error_bars_ = new QCheckBox("Show error bars");
  for (QCheckBox* box : {spline_, auto_update_, legend_, array_indices_, error_bars_}) layout->addWidget(box);

  auto* styles = new QFormLayout;
  line_ = new QComboBox;
  line_->setObjectName("LineBox");
  line_->setIconSize(QSize(3 * kIconSize, kIconSize));
  // The style number is stored as item data, and that is what ReadChoices and the findData calls
  // in FormActivate use, so they do not depend on an entry's position.
  for (int style = 0; style < LineStyleNames().size(); ++style)
    line_->addItem(LineSample(style), LineStyleNames()[style], style);
  symbol_ = new QComboBox;
  symbol_->setObjectName("SymbolBox");
  bar_ = new QComboBox;
  bar_->setObjectName("BarBox");
  // Bar patterns share the symbol numbering, shifted by kBarSymbolBase. The sample is drawn with
  // the shifted number, while the item data holds the pattern from 0 to 5.
  for (int pattern = 0; pattern < kBarPatterns; ++pattern)
    bar_->addItem(SymbolSample(kBarSymbolBase + pattern), BarNames()[pattern], pattern);
  bar_->hide();
  color_ = new QComboBox;
  color_->setObjectName("ColorBox");
  FillColorBox(color_);
  line_label_ = new QLabel("Line");
  symbol_label_ = new QLabel("Symbol");
  auto* symbol_row = new QHBoxLayout;
  symbol_row->addWidget(symbol_);
  symbol_row->addWidget(bar_);
  styles->addRow(line_label_, line_);
  styles->addRow(symbol_label_, symbol_row);
  styles->addRow("Color", color_);
  layout->addLayout(styles);
  layout->addStretch();

  // Choosing a bar pattern as the symbol puts the line box back to its first entry, so the curve
  // is not given a line left over from an earlier choice.
  connect(symbol_, &QComboBox::activated, this, [this](int index) {
    if (symbol_->itemData(index).toInt() >= kBarSymbolBase) line_->setCurrentIndex(0);
  });
  connect(table_kind_, &QComboBox::activated, this, [this] { WhichTableBoxChange(); });
  connect(table_id_, &QComboBox::activated, this, [this] { TableIDBoxChange(); });
  return column;
}

void TPlotSetup::FillSymbols(bool with_bars) {
  symbol_->clear();
  const int count = with_bars ? kAllSymbols : kXyPlotSymbols;
  for (int symbol = 0; symbol < count; ++symbol) {
    // Names past the end of SymbolNames come from BarNames, so that list's length has to match
    // kBarSymbolBase; otherwise the bar index would start at the wrong place. Symbol 0 keeps its
    // sample but is captioned with the "none" message.
    const QString name =
        symbol < SymbolNames().size() ? SymbolNames()[symbol] : BarNames()[symbol - kBarSymbolBase];
    symbol_->addItem(SymbolSample(symbol), symbol == 0 ? ToQString(MessageText(Msg::NoneChoice)) : name,
                     symbol);
  }
  FitListToEntries(symbol_);
}

// Works in a fixed order: first which controls suit the kind of plot, then the table and its
// columns, and last the styles and limits, which need a table and an x column to work on. An
// overlay takes its start values from the plot's last curve, a new plot from the options.
void TPlotSetup::FormActivate() {
  const OptionsRec& options = g_settings.Options;
  setup_.AskMissing = true;
  if (setup_.BarPlot) {
    symbol_label_->setText("Bar type");
    line_->hide();
    line_label_->hide();
    symbol_->hide();
    bar_->show();
    spline_->hide();
    spline_->setChecked(false);
    error_bars_->setEnabled(false);
  }
  // Keeps a stored size within the spin box's own range: 4 becomes 6 and 30 becomes 24.
  label_size_->setValue(std::clamp(options.PlotTextSize[0], 6, 24));
  const MPRRec* plot = PlotOf(setup_.CurvePlot);
  if (overlay_) {
    heading_.Title->setText(plot ? ToQString(plot->Title) : QString());
    x_.Scale->setCurrentIndex(0);
  } else {
    heading_.Title->setText(QString("Plot %1").arg(setup_.CurvePlot));
    x_.Scale->hide();
  }
  // The symbols must be in the box before the overlay branch searches it with findData. SetYList
  // also looks at its last entry.
  FillSymbols(overlay_);
  heading_.Title->setFocus();

  FillTableKinds();
  array_indices_->setChecked(false);
  array_indices_->setEnabled(setup_.Kind() == TableKind::Arrays);
  TableIDFill();
  SetXList();
  SetYList();
  SetRows();
  y_.Linear->show();
  y_.Log->show();

  if (overlay_ && plot) {
    setWindowTitle(ToQString(MessageText(Msg::OverlaySetup, plot->Title)));
    heading_.Description->setText(ToQString(plot->Settings.Description));
    heading_.PrintDescription->setChecked(plot->Settings.PrintDescription);
    const PlotChoices proposal = ProposeChoices(setup_, 1, {});
    if (!plot->Curves.empty()) {
      const PlotRec& last = plot->Curves.back();
      // Column numbers count from 1 and list rows from 0, so column 3 selects row 2. If the last
      // curve's column is not in the present table, the row chosen by SetXList stays.
      if (const std::optional<ColumnEntry> column = setup_.ColumnByKey(last.X.Column)) {
        x_.List->setCurrentRow(column->Column - 1);
      }
      x_.Scale->setCurrentIndex(last.X.Side == kSecondarySide ? 1 : 0);
      SetStyle(y_, last.Y.LabelFormat.Style);
      y_.Digits->setText(QString::number(std::clamp(last.Y.LabelFormat.Digits, 0, 9)));
      y_.Log->setChecked(last.Y.Log);
      y_.Linear->setChecked(!last.Y.Log);
    }
    // findData gives -1 for a number the box does not hold; the maximum with 0 turns that into the
    // first entry instead of an empty box.
    line_->setCurrentIndex(std::max(line_->findData(proposal.LineStyle), 0));
    symbol_->setCurrentIndex(std::max(symbol_->findData(proposal.Symbol), 0));
    bar_->setCurrentIndex(std::clamp(proposal.Symbol, 0, kBarPatterns - 1));
    color_->setCurrentIndex(std::max(color_->findData(proposal.Color), 0));
    x_.Grid->hide();
    // Once the right y-scale is in use the overlay starts on it, and the grid box is hidden
    // because that scale is locked.
    y_.Scale->setCurrentIndex(setup_.RightYDone ? 1 : 0);
    y_.Grid->setVisible(!setup_.RightYDone);
    ListBoxXClick();
    // Called again although ListBoxXClick may have done it: that method skips the limits for a
    // string column or while Ctrl is down, and the boxes need first contents in those cases too.
    MinMax(false);
    MinMax(true);
  } else {
    setWindowTitle(ToQString(MessageText(Msg::NewPlotSetup)));
    y_.Scale->hide();
    line_->setCurrentIndex(setup_.BarPlot ? 0 : 1);
    symbol_->setCurrentIndex(0);
    bar_->setCurrentIndex(0);
    color_->setCurrentIndex(0);
    for (AxisControls* axis : {&x_, &y_}) {
      axis->Linear->setChecked(true);
      SetStyle(*axis, NumberStyle::Auto);
      axis->Grid->setChecked(options.PlotGrid >= 0);
      axis->Step->clear();
      FixFormatFields(*axis, true);
    }
    // Rows count from 0, so this is the first column. ListBoxXClick is called by hand because
    // selecting in code sends no itemClicked.
    if (x_.List->count() > 0) x_.List->setCurrentRow(0);
    ListBoxXClick();
  }
  // OK needs at least one y column. The check is repeated wherever the table or the y selection
  // changes.
  Buttons()->button(QDialogButtonBox::Ok)->setEnabled(!YColumns().empty());
}

void TPlotSetup::FillTableKinds() {
  table_kind_->clear();
  for (const TableKind kind : kTableKinds) {
    // A kind without a current table is left out, so positions in the box do not match the kinds;
    // the kind is kept as item data.
    if (CurrentTable(kind))
      table_kind_->addItem(ToQString(std::string(TableKindName(kind))), static_cast<int>(kind));
  }
  const int entry = table_kind_->findData(static_cast<int>(setup_.Kind()));
  table_kind_->setCurrentIndex(std::max(entry, 0));
  // The setup's kind had no table to offer, so the setup moves to the first kind listed. Without
  // this the box would show one kind while the columns came from another.
  if (entry < 0 && table_kind_->count() > 0) {
    setup_.SetTable(static_cast<TableKind>(table_kind_->itemData(0).toInt()), 0);
  }
}

void TPlotSetup::WhichTableBoxChange() {
  // The old kind's table number has to be saved before SetTable changes Kind(). Kinds count from 1
  // and the array from 0, hence the -1. With the number box hidden there is no choice to remember.
  if (Shown(table_id_)) table_index_[static_cast<int>(setup_.Kind()) - 1] = table_id_->currentIndex() + 1;
  const auto kind = static_cast<TableKind>(table_kind_->currentData().toInt());
  // A remembered number of 0 means that no table of this kind has been chosen yet; TableIDFill
  // then takes table 1.
  setup_.SetTable(kind, table_index_[static_cast<int>(kind) - 1]);
  array_indices_->setEnabled(kind == TableKind::Arrays);
  if (kind != TableKind::Arrays) array_indices_->setChecked(false);
  TableIDFill();
  // TableIDFill has done this already when the kind has numbered tables, but it returns early when
  // there are no captions, and then rows and columns are refreshed here alone.
  SetRows();
  SetXList();
  if (!IsCtrlDown()) MinMax(false);
  SetYList();
  if (!IsCtrlDown()) MinMax(true);
  Buttons()->button(QDialogButtonBox::Ok)->setEnabled(!YColumns().empty());
}

// Leaves `captions` empty for a kind without numbered tables. The number box is then hidden and
// the setup keeps the table it was given.
void TPlotSetup::TableIDFill() {
  table_id_->clear();
  const TableKind kind = setup_.Kind();
  QStringList captions;
  if (kind == TableKind::Parametric || kind == TableKind::Lookup) {
    for (const TableRec& table : TablesOf(kind).Tables) captions << ToQString(table.TableName);
  } else if (kind == TableKind::Integral && CurrentTable(kind)) {
    for (const std::string& caption : RunTabCaptions(*CurrentTable(kind))) captions << ToQString(caption);
  }
  table_id_->setVisible(!captions.isEmpty());
  if (captions.isEmpty()) return;
  table_id_->addItems(captions);
  const int chosen = setup_.TableNo() >= 1 ? setup_.TableNo() : 1;
  // A number beyond the list falls back to its last table: number 5 among 3 captions becomes 3,
  // which is index 2.
  table_id_->setCurrentIndex(std::clamp(chosen, 1, static_cast<int>(captions.size())) - 1);
  TableIDBoxChange();
}

// Both lists are emptied and filled again for the new table, so the chosen rows are noted first
// and put back by position. With y rows 1 and 4 noted and a new table of three columns, row 1 is
// selected again and row 4 is dropped.
void TPlotSetup::TableIDBoxChange() {
  const TableKind kind = setup_.Kind();
  const int number = table_id_->currentIndex() + 1;
  if (kind == TableKind::Parametric || kind == TableKind::Lookup) SelectTable(kind, number);
  setup_.SetTable(kind, number);
  table_index_[static_cast<int>(kind) - 1] = number;
  SetRows();
  const int x_row = x_.List->currentRow();
  std::vector<int> y_rows;
  // Looks at the first 100 rows at most; a selection further down is not carried over.
  for (int row = 0; row < std::min(y_.List->count(), kMostReselected); ++row) {
    if (y_.List->item(row)->isSelected()) y_rows.push_back(row);
  }
  SetXList();
  if (x_row >= 0 && x_row < x_.List->count()) x_.List->setCurrentRow(x_row);
  const bool string_name = x_.List->currentItem() && x_.List->currentItem()->text().contains('$');
  labels_->setVisible(string_name);
  // SetXList has already worked out limits for the first row. They are worked out again here for
  // the row just put back.
  if (!IsCtrlDown()) MinMax(false);
  SetYList();
  for (const int row : y_rows) {
    if (row < y_.List->count()) y_.List->item(row)->setSelected(true);
  }
  Buttons()->button(QDialogButtonBox::Ok)->setEnabled(!YColumns().empty());
  // Has to follow the reselection, since MinMax takes the y limits from the selected rows.
  if (!IsCtrlDown()) MinMax(true);
}

// Ranges are set before values because a spin box cuts a value to the range it has at that moment;
// the old table's range could spoil the new proposal. An empty table still gets the range 1 to 1.
void TPlotSetup::SetRows() {
  const auto [first, last] = setup_.ProposedRows();
  const int rows = setup_.TableRows();
  switch (setup_.Kind()) {
    case TableKind::Parametric:
      first_row_->setRange(1, std::max(rows, 1));
      last_row_->setRange(1, std::max(rows, 1));
      break;
    case TableKind::Arrays: {
      // Array rows start at the configured first index: with base 0 and 10 rows the range is 0 to
      // 9, with base 1 it is 1 to 10.
      const int base = g_tables.ArraysFirstIndex;
      first_row_->setRange(base, rows + base - 1);
      last_row_->setRange(base, rows + base - 1);
      break;
    }
    default:
      first_row_->setRange(1, std::max(rows, 1));
      last_row_->setRange(1, std::max(rows, 1));
      break;
  }
  first_row_->setValue(first);
  last_row_->setValue(last);
}

void TPlotSetup::SetXList() {
  x_.List->clear();
  for (const ColumnEntry& entry : setup_.Columns()) {
    // Giving the list as parent both appends the item and hands over its ownership. The user role
    // carries the string flag that the click handlers read.
    auto* item = new QListWidgetItem(ToQString(entry.Name), x_.List);
    item->setData(Qt::UserRole, entry.IsString);
  }
  // Clearing the list leaves no current row, so the first column is taken. An empty table keeps
  // row -1, which XColumn reports as column 0.
  if (x_.List->count() > 0 && x_.List->currentRow() < 0) x_.List->setCurrentRow(0);
  ListBoxXClick();
}

void TPlotSetup::SetYList() {
  y_.List->clear();
  for (const ColumnEntry& entry : setup_.Columns()) {
    auto* item = new QListWidgetItem(ToQString(entry.Name), y_.List);
    item->setData(Qt::UserRole, entry.IsString);
  }
  // The refilled list has no selection, so the automatic entries for several curves are taken out
  // again.
  SetAutoEntries(false);
}

void TPlotSetup::SetErrorBarCB() {
  const std::vector<int> ys = YColumns();
  // The first selected y column, counted from the top of the list, decides for the whole
  // selection. The box is ticked whenever error bars are possible, so each call replaces the
  // user's own tick.
  const bool available = !setup_.BarPlot && !ys.empty() && setup_.CanShowErrorBars(XColumn(), ys.front());
  error_bars_->setEnabled(available);
  error_bars_->setChecked(available);
}

// Splits on the column type: a string column gets the label settings and leaves the limits alone,
// a numeric one hides the labels and gets new limits. Spline and error bars are checked again in
// both cases, as they depend on the x column.
void TPlotSetup::ListBoxXClick() {
  SetStyle(x_, NumberStyle::Auto);
  if (x_.List->count() > 0 && x_.List->currentRow() < 0) x_.List->setCurrentRow(0);
  const QListWidgetItem* item = x_.List->currentItem();
  if (item && item->data(Qt::UserRole).toBool()) {
    labels_->show();
    // In an overlay the labels can be set just for an upper x-scale that is not in use yet; the
    // other scales already have theirs. A new plot leaves them open.
    const bool new_upper = Shown(x_.Scale) && x_.Scale->currentIndex() == 1 && !setup_.UpperXDone;
    labels_->setEnabled(!overlay_ || new_upper);
  } else {
    labels_->hide();
    if (!IsCtrlDown()) MinMax(false);
  }
  const bool smooth = setup_.OktoSmooth(XColumn());
  spline_->setEnabled(smooth);
  if (!smooth) spline_->setChecked(false);
  SetErrorBarCB();
}

void TPlotSetup::ListBoxYClick() {
  SetStyle(y_, NumberStyle::Auto);
  bool refused = false;
  // String columns cannot be plotted as y, so they are deselected again. The flag makes one sound
  // do for the whole pass, and the numeric columns stay selected.
  for (int row = 0; row < y_.List->count(); ++row) {
    QListWidgetItem* item = y_.List->item(row);
    if (item->isSelected() && item->data(Qt::UserRole).toBool()) {
      item->setSelected(false);
      refused = true;
    }
  }
  if (refused) PlaySignal(Signal::UnexpectedSound);
  const size_t selected = YColumns().size();
  Buttons()->button(QDialogButtonBox::Ok)->setEnabled(selected > 0);
  if (selected == 0) return;
  // This comes before the limits and error bars, but after the string rows are gone, so that a
  // refused column does not count as a second curve. Bar plots do not get the automatic entries.
  SetAutoEntries(selected > 1 && !setup_.BarPlot);
  if (!IsCtrlDown()) MinMax(true);
  SetErrorBarCB();
}

// Several y columns may take symbols and colours that count up from curve to curve.
void TPlotSetup::SetAutoEntries(bool several) {
  const QString automatic = ToQString(MessageText(Msg::Auto));
  for (auto [list, saved] : {std::pair{symbol_, &saved_symbol_}, std::pair{color_, &saved_color_}}) {
    const int last = list->count() - 1;
    // The automatic entry is recognised by its data in the last position, which makes repeated
    // calls harmless: a third y column finds it present and does not overwrite the saved choice.
    // If entry 3 was chosen before, 3 returns when one column is left.
    const bool has_auto = last >= 0 && list->itemData(last).toInt() == kAutoStyle;
    if (several && !has_auto) {
      *saved = list->currentIndex();
      list->addItem(automatic, kAutoStyle);
      list->setCurrentIndex(list->count() - 1);
    } else if (!several && has_auto) {
      list->removeItem(last);
      list->setCurrentIndex(std::clamp(*saved, 0, list->count() - 1));
    }
  }
}

// An overlay cannot change a primary scale, as the plot's curves are already drawn on it. A
// secondary scale is open until it has been used once. In a new plot both scale boxes stay at
// index 0, so neither axis is locked.
bool TPlotSetup::AxisLocked(bool is_y) const {
  if (is_y)
    return (overlay_ && y_.Scale->currentIndex() == 0) ||
           (y_.Scale->currentIndex() == 1 && setup_.RightYDone);
  return (overlay_ && x_.Scale->currentIndex() == 0) || (x_.Scale->currentIndex() == 1 && setup_.UpperXDone);
}

void TPlotSetup::ShowLocked(AxisControls& axis, PlotAxis remembered) {
  const AxisMemory& memory = setup_.Memory[remembered];
  axis.HasData = true;
  axis.Low = memory.Min;
  axis.High = memory.Max;
  // A remembered step of 0 is replaced by the range shared among the intervals: 0 to 100 with 5
  // intervals gives 20. The lower bound of 1 prevents a division by zero.
  axis.StepValue = memory.Step > 0 ? memory.Step : (memory.Max - memory.Min) / std::max(memory.Intervals, 1);
  // More than looks: ReadAxis reports an axis as locked when its minimum box is disabled.
  for (QLineEdit* edit : {axis.Min, axis.Max, axis.Step}) edit->setEnabled(false);
  SetStyle(axis, memory.Format.Style);
  axis.Digits->setText(QString::number(std::clamp(memory.Format.Digits, 0, 9)));
  Reformat(axis);
  // Follows SetStyle, which may enable the digit button again if the style button was still
  // enabled.
  FixFormatFields(axis, false);
  axis.Log->setChecked(memory.Log);
  axis.Linear->setChecked(!memory.Log);
  axis.Step->setVisible(!memory.Log);
  axis.StepLabel->setVisible(!memory.Log);
  axis.Linear->setEnabled(false);
  axis.Log->setEnabled(false);
}

// Either shows the remembered limits of a locked scale or asks the setup for a proposal from the
// selected columns. The boxes are enabled again first, since the scale shown before may have been
// a locked one.
void TPlotSetup::MinMax(bool is_y) {
  AxisControls& axis = is_y ? y_ : x_;
  if (AxisLocked(is_y)) {
    const bool second = axis.Scale->currentIndex() == 1;
    ShowLocked(axis, is_y ? (second ? kRightY : kLeftY) : (second ? kTopX : kBottomX));
    return;
  }
  for (QLineEdit* edit : {axis.Min, axis.Max, axis.Step}) edit->setEnabled(true);
  axis.Linear->setEnabled(true);
  axis.Log->setEnabled(true);
  FixFormatFields(axis, true);
  const std::vector<int> columns = is_y ? YColumns() : std::vector<int>{XColumn()};
  const std::optional<ScaleProposal> proposal = setup_.ScaleMinMax(columns, axis.Log->isChecked());
  // While this is false Reformat leaves the boxes alone, so a change of style cannot write old
  // numbers over the "no data" message.
  axis.HasData = proposal.has_value();
  if (!proposal) {
    axis.Min->setText(ToQString(MessageText(Msg::NoData)));
    axis.Max->clear();
    axis.Step->clear();
    return;
  }
  // A fixed or exponential style takes over the proposal's digits, cut to the 0 to 9 of the menu.
  // The automatic style keeps the digits it had.
  if (StyleOf(axis.Style) != NumberStyle::Auto) {
    axis.Digits->setEnabled(true);
    axis.Digits->setText(QString::number(std::clamp(proposal->Digits, 0, 9)));
  } else {
    SetStyle(axis, NumberStyle::Auto);
  }
  axis.Low = proposal->Low;
  axis.High = proposal->High;
  // The step follows from the proposal: 0 to 10 in 5 intervals gives 2.
  axis.StepValue = (proposal->High - proposal->Low) / proposal->Intervals;
  Reformat(axis);
}

void TPlotSetup::Reformat(AxisControls& axis) {
  const NumberFormatRec format{StyleOf(axis.Style), DigitsOf(axis.Digits)};
  if (!axis.HasData) return;
  axis.Min->setText(ToQString(LimitOnScreen(format, axis.Low)));
  axis.Max->setText(ToQString(LimitOnScreen(format, axis.High)));
  // A hidden step box is not written, so callers that show it again must do so before the limits
  // are formatted.
  if (Shown(axis.Step)) axis.Step->setText(ToQString(LimitOnScreen(format, axis.StepValue)));
}

void TPlotSetup::FixFormatFields(AxisControls& axis, bool enabled) {
  axis.Style->setEnabled(enabled);
  axis.Digits->setEnabled(enabled && StyleOf(axis.Style) != NumberStyle::Auto);
}

void TPlotSetup::SetStyle(AxisControls& axis, NumberStyle style) {
  axis.Style->setText(StyleLetter(style));
  // Looks at the style button as well, so setting a style on a locked axis does not open its digit
  // button.
  axis.Digits->setEnabled(axis.Style->isEnabled() && StyleOf(axis.Style) != NumberStyle::Auto);
}

void TPlotSetup::LogClick(bool is_y, bool log) {
  AxisControls& axis = is_y ? y_ : x_;
  // The step box is shown or hidden before MinMax because Reformat skips a hidden one; in the
  // other order a return to linear would leave the old step text standing.
  axis.Step->setVisible(!log);
  axis.StepLabel->setVisible(!log);
  MinMax(is_y);
  // MinMax has put the log limits into the axis; this writes them once more in automatic style.
  // With the button at 3, LimitOnScreen asks for 6 digits.
  if (log) {
    SetStyle(axis, NumberStyle::Auto);
    axis.Digits->setText("3");
    Reformat(axis);
  }
}

void TPlotSetup::ScaleBoxChange(bool is_y) {
  AxisControls& axis = is_y ? y_ : x_;
  // For a string column the choice of scale decides whether the labels can be edited, not the
  // limits, so the x handler takes over.
  if (!is_y && x_.List->currentItem() && x_.List->currentItem()->data(Qt::UserRole).toBool()) {
    ListBoxXClick();
    return;
  }
  if (IsCtrlDown()) return;
  // A scale still open starts linear with its step in view, whatever the scale shown before had. A
  // locked one gets its log setting from ShowLocked.
  if (!AxisLocked(is_y)) {
    axis.Linear->setChecked(true);
    axis.Step->show();
    axis.StepLabel->show();
  }
  MinMax(is_y);
}

// Gives 0 when no row is current, so a result of 0 stands for no column.
int TPlotSetup::XColumn() const { return x_.List->currentRow() + 1; }

// Columns come in list order, not in the order of the clicks: clicking rows 4 and then 1 gives {2,
// 5}.
std::vector<int> TPlotSetup::YColumns() const {
  std::vector<int> columns;
  for (int row = 0; row < y_.List->count(); ++row) {
    if (y_.List->item(row)->isSelected()) columns.push_back(row + 1);
  }
  return columns;
}

// Limits are passed on as text. A value that cannot be used comes back from CommitPlot as a
// refused field, which ShowRefusal then points out.
AxisChoices TPlotSetup::ReadAxis(const AxisControls& axis) const {
  return {.Min = ToEngineText(axis.Min->text()),
          .Max = ToEngineText(axis.Max->text()),
          .Step = ToEngineText(axis.Step->text()),
          .StepShown = Shown(axis.Step),
          .Locked = !axis.Min->isEnabled(),
          .Log = axis.Log->isChecked(),
          .Grid = axis.Grid->isChecked(),
          .Format = {StyleOf(axis.Style), DigitsOf(axis.Digits)},
          .SideShown = Shown(axis.Scale),
          .Side = axis.Scale->currentIndex() + 1};
}

PlotChoices TPlotSetup::ReadChoices() const {
  PlotChoices choices;
  choices.Title = ToEngineText(heading_.Title->text());
  choices.Description = ToEngineText(heading_.Description->text());
  choices.PrintDescription = heading_.PrintDescription->isChecked();
  choices.FirstRow = first_row_->value();
  choices.LastRow = last_row_->value();
  choices.XColumn = XColumn();
  choices.YColumns = YColumns();
  choices.X = ReadAxis(x_);
  choices.Y = ReadAxis(y_);
  static constexpr std::array kOrientations = {TextOrientation::Horizontal, TextOrientation::Vertical,
                                               TextOrientation::AtAngle};
  choices.Labels = {.Shown = Shown(labels_),
                    .Enabled = labels_->isEnabled(),
                    .FontIndex = label_font_->currentIndex(),
                    .FontSize = label_size_->value(),
                    .FontStyle = kLabelStyleBits[std::max(label_style_->currentIndex(), 0)],
                    .Orientation = kOrientations[std::max(label_orientation_->currentIndex(), 0)]};
  choices.Spline = spline_->isChecked();
  choices.SplineAllowed = spline_->isEnabled();
  choices.AutoUpdate = auto_update_->isChecked();
  choices.Legend = legend_->isChecked();
  choices.ErrorBars = error_bars_->isChecked();
  // The line box is hidden for a bar plot, so its style is sent as 0, and the symbol number comes
  // from the bar box, whose positions equal the pattern numbers.
  choices.LineStyle = setup_.BarPlot ? 0 : line_->currentData().toInt();
  choices.Symbol = setup_.BarPlot ? bar_->currentIndex() : symbol_->currentData().toInt();
  choices.Color = color_->currentData().toInt();
  return choices;
}

// Leads the user to the field that stopped the commit. The row boxes are spin boxes, which
// RejectEditValue is not used for, so the small lambda gives them a sound, the focus and a full
// selection.
void TPlotSetup::ShowRefusal(CommitField field) {
  const auto spin = [](QSpinBox* box) {
    PlaySignal(Signal::ErrorSound);
    box->setFocus();
    box->selectAll();
  };
  switch (field) {
    case CommitField::FirstRow:
      spin(first_row_);
      break;
    case CommitField::LastRow:
      spin(last_row_);
      break;
    case CommitField::XMin:
      RejectEditValue(x_.Min);
      break;
    case CommitField::XMax:
      RejectEditValue(x_.Max);
      break;
    case CommitField::XStep:
      RejectEditValue(x_.Step);
      break;
    case CommitField::YMin:
      RejectEditValue(y_.Min);
      break;
    case CommitField::YMax:
      RejectEditValue(y_.Max);
      break;
    case CommitField::YStep:
      RejectEditValue(y_.Step);
      break;
    case CommitField::None:
      break;
  }
}

// CommitPlot may need answers in the middle of its work, so it receives two callbacks; each gives
// an empty optional when the user cancels the question. On a refusal this returns false with the
// field marked, and the plot window is not told of a new plot.
bool TPlotSetup::Apply() {
  setup_.ShowArrayIndices = array_indices_->isChecked();
  const CommitQuestions questions{
      .AskYTitle = [this](const std::string& proposal) -> std::optional<std::string> {
        const std::optional<QString> title =
            AskForText(this, ToQString(MessageText(Msg::EnterYAxisLabel)), QString(), ToQString(proposal));
        if (!title) return std::nullopt;
        return ToEngineText(*title);
      },
      .AskLabelSkip = [](int proposal) { return StringLabelSkip(proposal); },
  };
  const CommitResult result = CommitPlot(setup_, ReadChoices(), questions);
  if (!result.Done) {
    ShowRefusal(result.Refused);
    return false;
  }
  ShowCommittedPlot(setup_.CurvePlot, setup_.ShownPlot);
  return true;
}

void TPlotSetup::reject() {
  if (!overlay_) {
    // The plot is disposed of before the shown number is settled, because PlotCount falls with it:
    // if plot 3 was shown and 2 plots remain, plot 2 is shown. An overlay skips all this and keeps
    // its plot.
    DisposePlot(setup_.CurvePlot);
    g_plots.ShownPlot = std::min(setup_.ShownPlot, PlotCount());
  }
  if (!overlay_) ShowCommittedPlot(g_plots.ShownPlot);
  TDlgForm::reject();
}

void RunPlotSetup(bool overlay, bool bar_plot) {
  // An overlay needs a plot to draw on, and both uses need at least one kind with a current table.
  // Otherwise nothing opens, and no new plot is begun, since that happens in the dialog's
  // constructor.
  if (overlay && !ShownPlotRec()) return;
  if (std::none_of(kTableKinds.begin(), kTableKinds.end(), [](TableKind kind) { return CurrentTable(kind); }))
    return;
  MeasureStandardFont();
  TPlotSetup dialog(overlay, bar_plot);
  dialog.ShowModal();
}

}  // namespace zor
