/*
 * Shows the library manager file as a list of check boxes and writes the ticks back when the
 * dialog is applied. The constructor reads the choices into choices_, and each list row stands for
 * the choice at the same index. Moving through the list looks for that library's help file, which
 * decides whether the Help button is enabled.
 */
#include "desktop/shell/library_manager_dialog.h"

#include <QListWidget>
#include <QPushButton>

#include "desktop/toolkit/help_dialog.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/documents/libraries/outside_libraries.h"
#include "engine/platform/encoding.h"

namespace zor {
namespace {

constexpr int kLibraryManagerHelpTopic = 378;

}  // namespace

TLibMangDlg::TLibMangDlg()
    : TDlgForm("Select Library Files that Load when ZOR Starts"),
      choices_(ReadLibraryChoices(LibraryManagerFile())),
      list_(new QListWidget) {
  setObjectName("TLibMangDlg");
  list_->setObjectName("ListBox");
  Body()->addWidget(list_, 1);
  // Rows are added in the order of choices_, and HelpFileOfSelection and Apply index it by row.
  // Sorting or filtering the list would break that match.
  for (const LibraryChoice& choice : choices_) {
    auto* item = new QListWidgetItem(ToQStringWithPaths(choice.File), list_);
    item->setCheckState(choice.Load ? Qt::Checked : Qt::Unchecked);
    // The program's own libraries always load.
    if (choice.System) item->setFlags(item->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
  }
  QPushButton* all = Buttons()->addButton("All", QDialogButtonBox::ActionRole);
  QPushButton* none = Buttons()->addButton("None", QDialogButtonBox::ActionRole);
  help_ = Buttons()->addButton("&Help", QDialogButtonBox::ActionRole);
  help_->setObjectName("HelpBtn");
  connect(all, &QPushButton::clicked, this, [this] { SetAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { SetAll(false); });
  connect(help_, &QPushButton::clicked, this, &TLibMangDlg::HelpBtnClick);
  connect(list_, &QListWidget::currentRowChanged, this, &TLibMangDlg::ListBoxClick);
  SetHelpTopic(*this, kLibraryManagerHelpTopic, HelpButton::None);  // its Help is the library's
  setSizeGripEnabled(true);
  setMinimumSize(740, 174);
  resize(740, 590);
  list_->setCurrentRow(0);
  // An empty list emits no currentRowChanged, so the Help button's state is set here in any case.
  ListBoxClick();
}

void TLibMangDlg::SetAll(bool load) {
  for (int row = 0; row < list_->count(); ++row) {
    QListWidgetItem* item = list_->item(row);
    // The system libraries lost this flag in the constructor, so All and None pass them by.
    if (item->flags() & Qt::ItemIsUserCheckable) item->setCheckState(load ? Qt::Checked : Qt::Unchecked);
  }
}

Path TLibMangDlg::HelpFileOfSelection() const {
  const int row = list_->currentRow();
  // No current row gives an empty path, which ListBoxClick and HelpBtnClick both take to mean that
  // there is no help.
  if (row < 0) return {};
  return FindHelpFile(PathFromText(choices_[static_cast<size_t>(row)].File),
                      {".CHM", ".HLP", ".PDF", ".HTM", ".TXT"});
}

void TLibMangDlg::ListBoxClick() { help_->setEnabled(!HelpFileOfSelection().empty()); }

void TLibMangDlg::HelpBtnClick() {
  const Path help = HelpFileOfSelection();
  if (!help.empty()) ShowHelp({.HelpFile = help, .Topic = TextFromPath(help.stem())});
}

// Copies the ticks into choices_ and replaces the whole manager file. System rows are copied too,
// but their ticks cannot have changed. A failed write is shown to the user and returns false.
bool TLibMangDlg::Apply() {
  for (int row = 0; row < list_->count(); ++row)
    choices_[static_cast<size_t>(row)].Load = list_->item(row)->checkState() == Qt::Checked;
  if (const IOError error = ReplaceFile(LibraryManagerFile(), LibraryChoicesText(choices_));
      error != IOError::None) {
    ShowIOError(error, LibraryManagerFile());
    return false;
  }
  return true;
}

}  // namespace zor
