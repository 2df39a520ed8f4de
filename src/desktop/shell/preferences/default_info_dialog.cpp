/*
 * Edits the default guess, limits, format and units that variables take according to the first
 * letter of their name. The dialog works on its own table: cell edits pass through TakeEntry,
 * format keys and menus change the record directly, and ShowRow writes a record back to the grid.
 * An entry that cannot be used is remembered as the bad cell, and the user is sent back to it
 * before anything is applied or stored. ChangeDefaultVarInfo then puts the table in the settings,
 * passes changes on to existing variables and records them in the macro.
 */
#include "desktop/shell/preferences/default_info_dialog.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "desktop/shell/preferences/settings_lines.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr int kDefaultInfoHelpTopic = 39;

// The order is that of the header labels and of the texts in ShowRow. Columns before kStyle hold
// numbers, which the constructor relies on to align them right.
enum Column { kGuess, kLower, kUpper, kStyle, kDigits, kUnits, kColumnCount };

// Limits are shown in this fixed format, whatever display format the row has; only the guess
// follows the row.
constexpr NumberFormatRec kLimitsFormat = {NumberStyle::Exponential, 4};
// One digit key must be enough to type any allowed count, so 9 is the most that TypeFormat and the
// menu can both offer.
constexpr int kMaxDigits = 9;
constexpr int kRowsInView = 16;

bool IsFormatColumn(int column) { return column == kStyle || column == kDigits; }

// Typing is quicker than the menu for three styles; any other key means fixed decimals.
NumberStyle TypedStyle(QChar key) {
  switch (key.toUpper().toLatin1()) {
    case 'A':
      return NumberStyle::Auto;
    case 'E':
      return NumberStyle::Exponential;
    case 'N':
      return NumberStyle::Hidden;
    default:
      return NumberStyle::Fixed;
  }
}

// Only a field whose default has changed is copied, so a variable keeps its own values elsewhere.
// If just the guess for T is edited, the limits of every T variable stay as they were.
void PassOnChanges(const DefaultVarInfoRec& before, const DefaultVarInfoRec& info, VariableRec& variable) {
  if (info.Guess != before.Guess) variable.Guess = info.Guess;
  if (info.Lower != before.Lower) variable.LowerLimit = info.Lower;
  if (info.Upper != before.Upper) variable.UpperLimit = info.Upper;
  if (info.Format != before.Format) variable.Format = info.Format;
  if (info.Units != before.Units) {
    variable.Units = info.Units;
    // Units that come from a changed default no longer count as found automatically.
    variable.UnitsAuto = false;
  }
}

// The path becomes the starting point of the next load or store dialog, and its folder joins the
// search directories.
void RememberFile(const Path& file) {
  g_folders.DefaultVarInfoPath = file;
  AddSearchDirectory(file.parent_path());
}

}  // namespace

void ChangeDefaultVarInfo(const DefaultVarInfoTable& table) {
  // The exchange installs the new table and keeps the old one, which is needed below to tell which
  // fields have changed.
  const DefaultVarInfoTable before = std::exchange(g_settings.DefaultVarInfo, table);
  for (VariableRec& variable : MainModule().Variables) {
    // String variables and names that do not start with a letter have no row in the table.
    if (variable.IsString || !IsLetter(variable.Name[0])) continue;
    // Upper and lower case share a row: both "cp" and "Cp" give 'C' - 'A' = 2.
    const int row = ToUpper(variable.Name[0]) - 'A';
    PassOnChanges(before[row], table[row], variable);
  }
  for (size_t row = 0; row < table.size(); ++row) {
    // One macro line is written for each changed letter, and none for the others.
    if (table[row] != before[row])
      MacroMemoAdd(DefVarInfoLine(static_cast<char>('A' + row), before[row], table[row]));
  }
  MarkDocumentChanged();
  NotifyWindows(ProblemEvent::SettingsChanged);
}

TDVarInfoDlg::TDVarInfoDlg()
    : TDlgForm("Default Variable Information"), grid_(new QTableWidget(std::ssize(table_), kColumnCount)) {
  SetHelpTopic(*this, kDefaultInfoHelpTopic);
  grid_->setHorizontalHeaderLabels({"Guess", "Lower", "Upper", "Display", "Display", "Units"});
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setCornerButtonEnabled(false);
  const int character = fontMetrics().horizontalAdvance('0');
  for (int column = 0; column < kColumnCount; ++column)
    grid_->setColumnWidth(column, character * (IsFormatColumn(column) ? 8 : 14));
  // The units column takes up the width that is left over.
  grid_->horizontalHeader()->setStretchLastSection(true);
  QHeaderView* letters = grid_->verticalHeader();
  letters->setDefaultAlignment(Qt::AlignCenter);
  letters->setFixedWidth(7 * character);
  // The table widget has no text for its corner, so a label is laid over it, set in by the frame
  // and sized to the two headers.
  auto* corner = new QLabel("Letter", grid_);
  corner->setAlignment(Qt::AlignCenter);
  corner->setGeometry(grid_->frameWidth(), grid_->frameWidth(), letters->width(),
                      grid_->horizontalHeader()->sizeHint().height());
  letters->setSectionResizeMode(QHeaderView::Fixed);
  letters->setDefaultSectionSize(fontMetrics().height() + 7);
  for (int row = 0; row < grid_->rowCount(); ++row) {
    grid_->setVerticalHeaderItem(row, new QTableWidgetItem(QChar('A' + row)));
    for (int column = 0; column < kColumnCount; ++column) {
      auto* item = new QTableWidgetItem;
      if (column < kStyle) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (IsFormatColumn(column)) item->setTextAlignment(Qt::AlignCenter);
      // Format cells take no typed text; they are changed through the event filter and the popup
      // menu, which bypass TakeEntry.
      if (IsFormatColumn(column)) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      grid_->setItem(row, column, item);
    }
  }
  ShowRows();
  grid_->setCurrentCell(0, kGuess);
  // Key presses in the format columns have to be seen before the grid handles them.
  grid_->installEventFilter(this);
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { TakeEntry(*item); });
  connect(grid_, &QTableWidget::cellClicked, this, &TDVarInfoDlg::ShowFormatMenu);
  // Queued, as the cell that is being left may not have handed in its text yet.
  connect(
      grid_, &QTableWidget::currentCellChanged, this,
      [this] {
        // Moving to the bad cell itself is what the user should do, so only a move elsewhere leads
        // back to it.
        if (grid_->currentItem() != bad_cell_) ReturnToBadCell();
      },
      Qt::QueuedConnection);
  Body()->addWidget(grid_);
  grid_->setFocus();

  QPushButton* store = Buttons()->addButton("&Store", QDialogButtonBox::ResetRole);
  QPushButton* load = Buttons()->addButton("&Load", QDialogButtonBox::ResetRole);
  connect(store, &QPushButton::clicked, this, &TDVarInfoDlg::StoreClick);
  connect(load, &QPushButton::clicked, this, &TDVarInfoDlg::LoadBTNClick);
  // Enter should not set off a store or load while values are being typed.
  for (QPushButton* button : {store, load}) button->setAutoDefault(false);
  resize(88 * character, (kRowsInView + 3) * letters->defaultSectionSize());
}

// Writes one record to its row. The flag is held for the whole function because setText and
// setForeground both emit itemChanged, and TakeEntry would read the rounded texts back into the
// record: a guess of 1.23456 shown as 1.23 would lose its other digits.
void TDVarInfoDlg::ShowRow(int row) {
  const ScopedValue showing(showing_, true);
  const DefaultVarInfoRec& info = table_[row];
  const std::string texts[] = {
      FormatNumber(info.Format, info.Guess),  FormatValue(kLimitsFormat, info.Lower),
      FormatValue(kLimitsFormat, info.Upper), std::string(1, DefaultStyleLetter(info.Format.Style)),
      std::to_string(info.Format.Digits),     info.Units};
  for (int column = 0; column < kColumnCount; ++column) {
    // The bad cell keeps the text that was typed, so that the user can correct it.
    if (grid_->item(row, column) != bad_cell_) grid_->item(row, column)->setText(ToQString(texts[column]));
  }
  // The digit count is greyed for the Auto style, for which ShowFormatMenu also offers no digits.
  const auto group = info.Format.Style == NumberStyle::Auto ? QPalette::Disabled : QPalette::Active;
  grid_->item(row, kDigits)->setForeground(palette().brush(group, QPalette::Text));
}

void TDVarInfoDlg::ShowRows() {
  // Forgets the bad cell first, or ShowRow would leave its old text standing after a load.
  bad_cell_ = nullptr;
  for (int row = 0; row < grid_->rowCount(); ++row) ShowRow(row);
}

void TDVarInfoDlg::TakeEntry(QTableWidgetItem& item) {
  if (showing_) return;
  DefaultVarInfoRec& info = table_[item.row()];
  const std::string text(Trim(ToEngineText(item.text())));
  const std::optional<Real> number = TextToNumber(text);
  // Units may be any text whose characters can be stored; every other column needs a number. A
  // refused entry leaves the record unchanged.
  if (item.column() == kUnits ? !UnstorableCharacters(item.text()).isEmpty() : !number) {
    bad_cell_ = &item;
    return;
  }
  // Only a good entry in the same cell clears the mark; correcting some other cell does not.
  if (bad_cell_ == &item) bad_cell_ = nullptr;
  if (item.column() == kGuess) info.Guess = *number;
  if (item.column() == kLower) info.Lower = *number;
  if (item.column() == kUpper) info.Upper = *number;
  // Longer units are cut to the greatest length without a message.
  if (item.column() == kUnits) info.Units = text.substr(0, kMaxUnitsLength);
  // Shows the entry as it was understood, for example with the guess put into the row's format.
  ShowRow(item.row());
}

bool TDVarInfoDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && IsFormatColumn(grid_->currentColumn())) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Keys without text, such as the arrows, and those TypeFormat declines go on to the usual
    // handling.
    if (!text.isEmpty() && TypeFormat(grid_->currentRow(), grid_->currentColumn(), text.front())) return true;
  }
  return TDlgForm::eventFilter(watched, event);
}

// Returns true for every printable key, even one that only sounds a signal, so that the grid does
// not also act on it. Space opens the menu; in the digits column the keys 0 to 9 set the count at
// once.
bool TDVarInfoDlg::TypeFormat(int row, int column, QChar key) {
  if (!key.isPrint()) return false;
  NumberFormatRec& format = table_[row].Format;
  if (key == ' ') {
    ShowFormatMenu(row, column);
  } else if (column == kStyle) {
    format.Style = TypedStyle(key);
  } else if (key.isDigit()) {
    format.Digits = key.digitValue();
  } else {
    PlaySignal(Signal::UnexpectedSound);
  }
  ShowRow(row);
  return true;
}

void TDVarInfoDlg::ShowFormatMenu(int row, int column) {
  const NumberFormatRec format = table_[row].Format;
  // No menu opens while an entry waits to be corrected, nor for the digits of an Auto row.
  if (!IsFormatColumn(column) || bad_cell_ || (column == kDigits && format.Style == NumberStyle::Auto))
    return;
  auto* menu = new QMenu(this);
  // popup() returns while the menu is still open, so the menu lives on the heap and deletes itself
  // on closing. For the same reason the actions hold copies of the row and the choice.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const auto add = [&](const QString& caption, NumberFormatRec choice) {
    QAction* action = menu->addAction(caption, this, [this, row, choice] {
      table_[row].Format = choice;
      ShowRow(row);
    });
    action->setCheckable(true);
    action->setChecked(choice == format);
  };
  if (column == kStyle) {
    // Each choice changes one half of the format and keeps the other: in a row with 3 digits,
    // every style here comes with 3 digits.
    for (const DefaultStyle& style : kDefaultStyles) add(style.Caption, {style.Style, format.Digits});
  } else {
    for (int digits = 0; digits <= kMaxDigits; ++digits) add(QString::number(digits), {format.Style, digits});
  }
  menu->popup(grid_->viewport()->mapToGlobal(grid_->visualItemRect(grid_->item(row, column)).bottomLeft()));
}

// Returns true if there was a bad cell, which tells Apply and StoreClick to stop.
bool TDVarInfoDlg::ReturnToBadCell() {
  if (!bad_cell_) return false;
  PlaySignal(Signal::ErrorSound);
  grid_->setCurrentItem(bad_cell_);
  grid_->editItem(bad_cell_);
  return true;
}

bool TDVarInfoDlg::Apply() {
  grid_->setFocus();  // a cell that is still being edited hands in its text
  // This check must follow the focus change, since the handed-in text may itself turn out to be
  // unusable.
  if (ReturnToBadCell()) return false;
  ChangeDefaultVarInfo(table_);
  return true;
}

void TDVarInfoDlg::reject() {
  // Store may already have put the edited table into the settings, even if its file dialog was
  // then cancelled, so closing without OK puts the earlier table back.
  g_settings.DefaultVarInfo = old_table_;
  TDlgForm::reject();
}

void TDVarInfoDlg::StoreClick() {
  grid_->setFocus();
  if (ReturnToBadCell()) return;
  // The functions that save are given only a path, so the table has to be in the settings before
  // they run.
  ChangeDefaultVarInfo(table_);
  const std::optional<Path> file =
      ChooseFileToSave("Store Default Variable Information",
                       "Default Variable Information (*.dvi *.DVI);;ZOR Preference Files (*.prf *.PRF)",
                       g_folders.DefaultVarInfoPath);
  if (!file) return;
  if (HasExtension(*file, ".PRF")) {
    // Saving brings back the stored settings, but the problem is to keep its own.
    Settings working = g_settings;
    if (SavePreferences(*file)) working.OwnDefaultVarInfo.reset();
    // The working copy goes back whether or not the save succeeded; only OwnDefaultVarInfo depends
    // on the result. The dialog stays open after this kind of store.
    g_settings = std::move(working);
    return;
  }
  RememberFile(*file);
  // The table has already been applied, so the dialog can close at once. If the file cannot be
  // written, it stays open.
  if (SaveDefaultVariableInfo(*file)) QDialog::accept();
}

void TDVarInfoDlg::LoadBTNClick() {
  const std::optional<Path> file =
      ChooseFileToOpen("Load Default Variable Information", "Default Variable Information (*.dvi *.DVI)",
                       g_folders.DefaultVarInfoPath);
  if (!file) return;
  // The loader works on the global settings, so they hold the dialog's table for the length of
  // this function and get their own back at its end. A loaded table thus reaches the problem only
  // when it is applied.
  const ScopedValue working(g_settings.DefaultVarInfo, table_);
  if (!LoadDefaultVariableInfo(*file)) return;
  RememberFile(*file);
  // Has to be copied before the scope ends and the settings are put back. On a failed load this is
  // not reached, and the dialog keeps its edits.
  table_ = g_settings.DefaultVarInfo;
  ShowRows();
}

}  // namespace zor
