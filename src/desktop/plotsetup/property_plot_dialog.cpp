/*
 * Lets the user pick a fluid, a kind of diagram and lines, and turns them into a property plot.
 * One choices record holds the state: the controls are read into it, the engine adapts it, and it
 * is shown again. Changes of fluid, kind and reference state share one handler for that round, and
 * a flag keeps the showing from starting the handler anew. Accepting reads the controls a last
 * time, builds the plot, and then either shows it or moves the focus to the box that was refused.
 */
#include "desktop/plotsetup/property_plot_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "desktop/plotsetup/plot_window_link.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"
#include "engine/plot/plot_list.h"

namespace zor {
namespace {

struct KindChoice {
  DiagramKind Kind;
  const char* Caption;
};
constexpr KindChoice kKindButtons[] = {{DiagramKind::Ts, "T - s"}, {DiagramKind::Tv, "T - v"},
                                       {DiagramKind::Pv, "P - v"}, {DiagramKind::Ph, "P - h"},
                                       {DiagramKind::hs, "h - s"}, {DiagramKind::Th, "T - h"}};

// The order has to match ReferenceState: the combo box's index is cast to that enum and back.
constexpr const char* kReferences[] = {"DFT", "NBP", "ASH", "IIR"};

// The plot text codes of a unit, shown plainly in a label.
QString PlainUnits(std::string_view units) {
  std::string text(units);
  for (const std::string_view code : {"\\u", "\\d", "\\"}) {
    for (size_t at = text.find(code); at != std::string::npos; at = text.find(code))
      text.erase(at, code.size());
  }
  return ToQString(text);
}

}  // namespace

TPropPlotDlg::TPropPlotDlg() : TDlgForm("Property Plot Information") {
  setObjectName("PropPlotDlg");
  fluids_ = new QListWidget;
  fluids_->setObjectName("ListBox1");
  // ListIndex in the choices is a row number of this list, so the rows must keep the order of
  // SortedSubstances.
  for (const Substance substance : SortedSubstances())
    fluids_->addItem(ToQString(SubstanceAt(substance).Name));
  // Every name shows whole, the longest too.
  fluids_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The larger of 18 average characters and the widest name, the latter with the frame, the
  // vertical scroll bar and one character to spare.
  fluids_->setMinimumWidth(std::max(fontMetrics().averageCharWidth() * 18,
                                    fluids_->sizeHintForColumn(0) + 2 * fluids_->frameWidth() +
                                        fluids_->verticalScrollBar()->sizeHint().width() +
                                        fontMetrics().averageCharWidth()));

  type_ = new QGroupBox("Type");
  auto* type_layout = new QGridLayout(type_);
  for (size_t i = 0; i < std::size(kKindButtons); ++i) {
    const KindChoice& button = kKindButtons[i];
    auto* radio = new QRadioButton(button.Caption);
    // Stored by the enum's value and not by the place in the table, so that a kind can be used
    // directly as the index.
    kinds_[static_cast<size_t>(button.Kind)] = radio;
    // Three buttons go to a column: i = 4, the "h - s" button, lands in row 1, column 1.
    type_layout->addWidget(radio, static_cast<int>(i % 3), static_cast<int>(i / 3));
    // The clicked signal comes from the user's press and not from setChecked, so ShowChoices can
    // set a button without running this handler.
    connect(radio, &QRadioButton::clicked, this, [this, kind = button.Kind] { KindClick(kind); });
  }

  pressure_group_ = new QGroupBox("Pressure");
  auto* pressure_layout = new QHBoxLayout(pressure_group_);
  pressure_ = new QLineEdit;
  pressure_->setObjectName("PressureV");
  pressure_units_ = new QLabel;
  pressure_layout->addWidget(pressure_);
  pressure_layout->addWidget(pressure_units_);
  temperature_group_ = new QGroupBox("Temperature");
  auto* temperature_layout = new QGridLayout(temperature_group_);
  t_low_ = new QLineEdit;
  t_low_->setObjectName("TLowEB");
  t_high_ = new QLineEdit;
  t_high_->setObjectName("THighEB");
  low_units_ = new QLabel;
  high_units_ = new QLabel;
  temperature_layout->addWidget(new QLabel("from"), 0, 0);
  temperature_layout->addWidget(t_low_, 0, 1);
  temperature_layout->addWidget(low_units_, 0, 2);
  temperature_layout->addWidget(new QLabel("to"), 1, 0);
  temperature_layout->addWidget(t_high_, 1, 1);
  temperature_layout->addWidget(high_units_, 1, 2);
  mollier_ = new QCheckBox("Mollier format");

  quality_ = new QCheckBox("Show lines of constant quality");
  quality_->setObjectName("doQualityB");
  // Written to the shared memory at the click, without waiting for Apply.
  connect(quality_, &QCheckBox::clicked, this, [this](bool on) { g_prop_plot_memory.QualityLinesOn = on; });

  auto* info = new QPushButton("Fluid Info");
  info->setObjectName("FluidInfo");
  // Push buttons in a QDialog are auto-default, and Enter in a text box could otherwise press this
  // one.
  info->setAutoDefault(false);
  connect(info, &QPushButton::clicked, this, &TPropPlotDlg::FluidInfoClick);
  reference_group_ = new QGroupBox("Reference");
  auto* reference_layout = new QHBoxLayout(reference_group_);
  reference_ = new QComboBox;
  for (const char* reference : kReferences) reference_->addItem(reference);
  reference_layout->addWidget(reference_);
  // The activated signal comes only from a choice by the user; setCurrentIndex in ShowChoices
  // therefore does not reset the solution.
  connect(reference_, &QComboBox::activated, this, &TPropPlotDlg::ReferenceListChange);
  // Shown for some fluids only: were its room given back, the list would grow and shrink under the user's
  // typing, and the fluid just found would slip out of view.
  QSizePolicy keep_room = reference_group_->sizePolicy();
  keep_room.setRetainSizeWhenHidden(true);
  reference_group_->setSizePolicy(keep_room);

  auto* left = new QVBoxLayout;
  left->addWidget(fluids_, 1);
  left->addWidget(info);
  left->addWidget(reference_group_);
  auto* middle = new QVBoxLayout;
  middle->addWidget(type_);
  middle->addWidget(pressure_group_);
  middle->addWidget(temperature_group_);
  middle->addWidget(mollier_);
  middle->addStretch();
  auto* sets = new QVBoxLayout;
  sets->addWidget(BuildSet(first_, "GroupBox1"));
  sets->addWidget(BuildSet(second_, "GroupBox2"));
  sets->addWidget(quality_);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(middle);
  columns->addLayout(sets);
  Body()->addLayout(columns);

  // Unlike clicked, this signal is also emitted when code sets the row, so the flag has to hold it
  // back while ShowChoices fills the controls.
  connect(fluids_, &QListWidget::currentRowChanged, this, [this] {
    if (!showing_) ListBox1Click();
  });

  // FormActivate: the remembered fluid and kind, with the rows as the last plot left them.
  choices_ = OpenPropPlot();
  ShowChoices();
}

// Fills `set` with a heading row and kIsolineRows rows below it. The toggle's handler keeps a
// reference to `set`, which therefore has to live as long as the dialog, as its members first_ and
// second_ do.
QGroupBox* TPropPlotDlg::BuildSet(LineSet& set, const QString& name) {
  set.Group = new QGroupBox;
  set.Group->setObjectName(name);
  auto* layout = new QGridLayout(set.Group);
  set.Toggle = new QPushButton("[X]");
  set.Toggle->setFlat(true);
  set.Toggle->setAutoDefault(false);
  set.Toggle->setToolTip("Check or clear every row");
  layout->addWidget(set.Toggle, 0, 0);
  layout->addWidget(new QLabel("Include lines of"), 0, 1, 1, 2);
  connect(set.Toggle, &QPushButton::clicked, this, [this, &set] { GroupClick(set); });
  for (int r = 0; r < kIsolineRows; ++r) {
    Row& row = set.Rows[static_cast<size_t>(r)];
    row.Check = new QCheckBox;
    row.Edit = new QLineEdit;
    row.Edit->setFixedWidth(fontMetrics().averageCharWidth() * 11);
    row.Edit->installEventFilter(this);
    row.Units = new QLabel;
    layout->addWidget(row.Check, r + 1, 0);
    layout->addWidget(row.Edit, r + 1, 1);
    layout->addWidget(row.Units, r + 1, 2);
  }
  return set.Group;
}

// A press in a row's box checks the row; leaving it blank unchecks it.
bool TPropPlotDlg::eventFilter(QObject* watched, QEvent* event) {
  for (LineSet* set : {&first_, &second_}) {
    for (Row& row : set->Rows) {
      if (watched != row.Edit) continue;
      // Focus gained with the Tab key leaves the check as it is, so that moving through the rows
      // does not switch them on.
      if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
        if (event->type() == QEvent::MouseButtonPress) row.Check->setChecked(true);
      } else if (event->type() == QEvent::FocusOut) {
        // A text of blanks counts as empty. This also takes back the check that a press set when
        // nothing was typed afterwards.
        if (TrimLeft(ToEngineText(row.Edit->text())).empty()) row.Check->setChecked(false);
      }
    }
  }
  // The event goes on to the base class in each case, so the box still handles the press or the
  // focus change itself.
  return TDlgForm::eventFilter(watched, event);
}

// Copies choices_ into the controls, the reverse of ReadChoices. The flag stays up for the whole
// copy: setCurrentRow emits its signal at once, and the handler would read half-filled controls
// back into choices_.
void TPropPlotDlg::ShowChoices() {
  showing_ = true;
  const PropPlotChoices& c = choices_;
  fluids_->setCurrentRow(c.ListIndex);
  if (QListWidgetItem* item = fluids_->currentItem()) fluids_->scrollToItem(item);
  type_->setVisible(c.KindButtonsShown);
  // A kind without a button has a null slot, and the buttons then stay as they are.
  if (QRadioButton* button = kinds_[static_cast<size_t>(c.Kind)]) button->setChecked(true);
  // Used without a null check, so kKindButtons has to keep its entry for Th.
  kinds_[static_cast<size_t>(DiagramKind::Th)]->setEnabled(c.ThEnabled);
  pressure_group_->setVisible(c.PsychrometricShown);
  temperature_group_->setVisible(c.PsychrometricShown);
  mollier_->setVisible(c.PsychrometricShown);
  mollier_->setChecked(c.Mollier);
  pressure_->setText(ToQString(c.Pressure));
  t_low_->setText(ToQString(c.TLow));
  t_high_->setText(ToQString(c.THigh));
  pressure_units_->setText(PlainUnits(SUnits(2).Text));
  const QString temperature_units = PlainUnits(SUnits(1).Text).mid(1);
  low_units_->setText(temperature_units);
  high_units_->setText(temperature_units);
  quality_->setVisible(c.QualityShown);
  quality_->setChecked(c.QualityLines);
  quality_->setText(ToQString(c.QualityCaption));
  second_.Group->setVisible(c.SecondShown);
  reference_group_->setVisible(c.ReferenceShown);
  // The reference state is read from the fluid's own record and not from the choices;
  // ReferenceListChange writes it there.
  if (c.ReferenceShown) reference_->setCurrentIndex(static_cast<int>(SubstanceAt(c.Fluid).RefStateOption));
  const auto show = [](LineSet& set, const std::array<IsolineRow, kIsolineRows>& rows,
                       const std::string& caption, const std::string& units) {
    for (size_t r = 0; r < rows.size(); ++r) {
      set.Rows[r].Check->setText(ToQString(caption));
      set.Rows[r].Check->setChecked(rows[r].On);
      set.Rows[r].Edit->setText(ToQString(rows[r].Text));
      set.Rows[r].Units->setText(PlainUnits(units));
    }
  };
  show(first_, c.First, c.FirstCaption, c.FirstUnits);
  show(second_, c.Second, c.SecondCaption, c.SecondUnits);
  showing_ = false;
}

// Takes back what is typed or ticked. The kind and the list row are left out because their
// handlers set them, and the reference state because it is kept with the fluid.
void TPropPlotDlg::ReadChoices() {
  const auto read = [](const LineSet& set, std::array<IsolineRow, kIsolineRows>& rows) {
    for (size_t r = 0; r < rows.size(); ++r)
      rows[r] = {set.Rows[r].Check->isChecked(), ToEngineText(set.Rows[r].Edit->text())};
  };
  read(first_, choices_.First);
  read(second_, choices_.Second);
  choices_.QualityLines = quality_->isChecked();
  choices_.Mollier = mollier_->isChecked();
  choices_.Pressure = ToEngineText(pressure_->text());
  choices_.TLow = ToEngineText(t_low_->text());
  choices_.THigh = ToEngineText(t_high_->text());
}

// The order matters: the controls are read first, so that ChooseFluid starts from what the user
// has typed, and shown last, so that they display what it made of the record. Showing before
// reading would overwrite the typed texts.
void TPropPlotDlg::ListBox1Click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ReadChoices();
  // currentRow is -1 when no row is current; the first row is taken then.
  choices_.ListIndex = std::max(fluids_->currentRow(), 0);
  ChooseFluid(choices_);
  // An error left over from choosing the fluid is dropped here, so that it is not still pending
  // when a plot is built.
  ClearError();
  ShowChoices();
  QApplication::restoreOverrideCursor();
  // The new fluid's rows may move the dialog's layout once it settles; the fluid found stays in view.
  QTimer::singleShot(0, fluids_, [list = fluids_] {
    // The list is the timer's context object, so this call lapses if the dialog is destroyed
    // first.
    if (QListWidgetItem* item = list->currentItem()) list->scrollToItem(item);
  });
}

// The kind has to be stored first: ReadChoices does not look at the radio buttons, and ChooseFluid
// learns of the new kind only through choices_.
void TPropPlotDlg::KindClick(DiagramKind kind) {
  choices_.Kind = kind;
  ListBox1Click();
}

// The first row with a text decides: checked rows all clear, else every row with a text is checked.
void TPropPlotDlg::GroupClick(LineSet& set) {
  const auto blank = [](const Row& row) { return TrimLeft(ToEngineText(row.Edit->text())).empty(); };
  const auto first = std::find_if_not(set.Rows.begin(), set.Rows.end(), blank);
  // With every row blank nothing changes, the toggle's caption included.
  if (first == set.Rows.end()) return;
  const bool was_on = first->Check->isChecked();
  // With the rows blank, "100" checked and "200" unchecked, the second row decides: all are
  // cleared and the caption becomes "[ ]". The next press checks "100" and "200"; the blank row
  // stays unchecked.
  for (Row& row : set.Rows) row.Check->setChecked(!blank(row) && !was_on);
  set.Toggle->setText(was_on ? "[ ]" : "[X]");
}

// A built-in fluid has its help page; a property file's fluid the description of its first line.
void TPropPlotDlg::FluidInfoClick() {
  if (choices_.Fluid == Substance::Defer) return;
  const SubstanceRec& substance = SubstanceAt(choices_.Fluid);
  // The help page goes first when a fluid has both; with neither, the button does nothing.
  if (substance.HelpTopic > 0) return ShowHelpTopic(substance.HelpTopic);
  if (!substance.Description.empty())
    ShowMessageBox(substance.Description, MessageKind::Information, /*play_sound=*/false);
}

// The reference state changes every value the fluid gives, so nothing computed before may survive.
void TPropPlotDlg::ReferenceListChange() {
  if (choices_.Fluid == Substance::Defer) return;
  ResetSolution(ResetMode::DisposeRoutines);
  // Kept in the fluid's record, so the choice holds even if no plot is built afterwards. It has to
  // be set before ListBox1Click, which chooses the fluid again under the new state.
  SubstanceAt(choices_.Fluid).RefStateOption = static_cast<ReferenceState>(reference_->currentIndex());
  ListBox1Click();
}

// Returns false when no plot could be built. A refused box gets the focus with its text selected,
// ready to be typed over; a failure that belongs to no box shows the pending error instead.
bool TPropPlotDlg::Apply() {
  ReadChoices();
  // Taken before the build, which may change ShownPlot; ShowCommittedPlot needs the plot that was
  // on show until now.
  const int shown_before = g_plots.ShownPlot;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const PropPlotResult result = BuildPropertyPlot(choices_);
  QApplication::restoreOverrideCursor();
  if (!result.Done) {
    QLineEdit* box = nullptr;
    switch (result.Refused) {
      case PropPlotField::FirstRow:
        // Row counts from 1, so row 3 is Rows[2]. A refused row must never be reported as 0, since
        // the unsigned subtraction would wrap round.
        box = first_.Rows[static_cast<size_t>(result.Row) - 1].Edit;
        break;
      case PropPlotField::SecondRow:
        box = second_.Rows[static_cast<size_t>(result.Row) - 1].Edit;
        break;
      case PropPlotField::Pressure:
        box = pressure_;
        break;
      case PropPlotField::TLow:
        box = t_low_;
        break;
      case PropPlotField::THigh:
        box = t_high_;
        break;
      case PropPlotField::None:
        ShowPendingError();
        break;
    }
    if (box) {
      box->setFocus();
      box->selectAll();
    }
    return false;
  }
  // A finished build may carry plot number 0; there is then nothing to show, yet the step still
  // succeeds.
  if (result.PlotNo != 0) ShowCommittedPlot(result.PlotNo, shown_before);
  return true;
}

void RunPropertyPlot() {
  if (g_run.IsBusy()) return void(Fail(Msg::Cancelled));
  // Measured before the dialog runs, because the plot is built while ShowModal is active and its
  // titles and labels are placed by these sizes.
  MeasureStandardFont();
  TPropPlotDlg dialog;
  dialog.ShowModal();
}

}  // namespace zor
