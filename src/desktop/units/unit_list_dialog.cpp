/*
 * Edits units_, a copy of the default units, and shows it in a list whose rows follow
 * DefaultUnitsList. The edit buttons change the copy and then call Edited, which redraws the list
 * and enables Exit. However the dialog closes, done decides the outcome: a rejected dialog drops
 * the copy, and any other result makes it the new g_default_units.
 */
#include "desktop/units/unit_list_dialog.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "desktop/toolkit/dialog.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/settings.h"

namespace zor {
namespace {

constexpr int kUnitListHelpTopic = 429;
// Must differ from QDialog's Rejected and Accepted: done then keeps the copy, and the dialog does
// not count as accepted.
constexpr int kExitResult = 4;  // keeps the edits, and pastes nothing
constexpr const char* kFilter = "ZOR units files (*.unt);;Text files (*.txt);;All files (*.*)";

// After Load or Save.
bool Succeeded(IOError error, const Path& file) {
  if (error != IOError::None) {
    ShowIOError(error, file);
    return false;
  }
  // A folder joins the search directories only after a file in it was loaded or saved
  // successfully.
  AddSearchDirectory(file.parent_path());
  return true;
}

}  // namespace

TSelUnitsDlg::TSelUnitsDlg() : TDlgForm("", QDialogButtonBox::Cancel), list_(new QListWidget) {
  // Has to come before the copy is taken, or units_ would lack what it loads.
  LoadStandardDefaultUnits();
  units_ = g_default_units;

  Buttons()->addButton("Paste", QDialogButtonBox::AcceptRole)->setDefault(true);
  SetHelpTopic(*this, kUnitListHelpTopic);
  auto* row = new QHBoxLayout;
  row->addWidget(list_, 1);
  row->addWidget(MakeEditButtons());
  Body()->addLayout(row);
  resize(sizeHint().width(), 24 * fontMetrics().lineSpacing());

  ShowList();
  list_->setFocus();
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

QWidget* TSelUnitsDlg::MakeEditButtons() {
  auto* box = new QGroupBox;
  auto* column = new QVBoxLayout(box);
  const auto add = [&](const char* caption, const char* hint, auto action) {
    auto* button = new QPushButton(caption);
    button->setToolTip(hint);
    // Push buttons in a dialog are auto-default, so Enter on a focused one would press it; this
    // leaves Enter to Paste.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, action);
    column->addWidget(button);
    return button;
  };
  add("Load", "Load unit file", [this] { Load(); });
  add("Save ", "Save unit file", [this] { Save(); });
  add("Add New", "Add a new unit", [this] { AddNew(); });
  add("Merge", "Merge variables in current file", [this] {
    units_.MergeVariableUnits();
    Edited();
  });
  add("Remove", "Remove unit from list", [this] { Remove(); });
  add("Clear All", "Remove all units from list", [this] {
    units_.Clear();
    Edited();
  });
  column->addStretch();
  exit_ = add("Exit", "Save changes and exit without pasting", [this] { done(kExitResult); });
  // Edited enables it at the first change.
  exit_->setEnabled(false);
  return box;
}

std::string TSelUnitsDlg::SelectedUnit() const {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? "" : ToEngineText(selected.front()->text());
}

void TSelUnitsDlg::done(int result) {
  // Paste, Exit and a successful Save all pass here, so edits are kept in each case.
  if (result != Rejected) g_default_units = units_;
  TDlgForm::done(result);
}

void TSelUnitsDlg::ShowList() {
  setWindowTitle(PathToQString(units_.DefaultUnitsFile));
  list_->clear();
  for (const std::string& units : units_.DefaultUnitsList) list_->addItem(ToQString(units));
}

void TSelUnitsDlg::Edited() {
  ShowList();
  exit_->setEnabled(true);
}

void TSelUnitsDlg::AddNew() {
  const QString text =
      AskForText(this, "New Unit String", "Enter a unit designation").value_or(QString()).trimmed();
  if (UnstorableCharacters(text).isEmpty()) {
    units_.Add(ToEngineText(text));
  } else {
    PlaySignal(Signal::ErrorSound);
  }
  Edited();
  // ShowList has made new items, so the unit is looked up by its text. The match ignores case, and
  // the first hit is taken.
  const QList<QListWidgetItem*> added = list_->findItems(text, Qt::MatchFixedString);
  if (!added.isEmpty()) list_->setCurrentItem(added.front());
}

void TSelUnitsDlg::Remove() {
  if (list_->selectedItems().isEmpty()) return;
  // The row is read before Edited, which deletes the items, and it doubles as the index into
  // units_.
  const int row = list_->row(list_->selectedItems().front());
  units_.Remove(row);
  Edited();
  // Selects the unit that moved up, or the new last one: removing row 4 of 5 selects row 3. In an
  // emptied list the row is -1, which selects nothing.
  list_->setCurrentRow(std::min(row, list_->count() - 1));
}

void TSelUnitsDlg::Load() {
  const std::optional<Path> file =
      ChooseFileToOpen("Open Units List File", kFilter, units_.DefaultUnitsFile.parent_path());
  // After a cancelled choice or a failed load, neither the list display nor Exit changes.
  if (file && Succeeded(units_.Load(*file), *file)) Edited();
}

void TSelUnitsDlg::Save() {
  const std::optional<Path> file = ChooseFileToSave(
      "Save Units List File as", kFilter, g_folders.ProgramFolder / units_.DefaultUnitsFile.filename());
  // A successful save also closes the dialog and keeps the edits without pasting; after a failed
  // one it stays open.
  if (file && Succeeded(units_.Save(*file), *file)) done(kExitResult);
}

}  // namespace zor
