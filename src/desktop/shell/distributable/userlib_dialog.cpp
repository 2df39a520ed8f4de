/*
 * Fills a tick list with library folder names and any files picked through Include, and on OK
 * copies the ticked entries for the chosen output. Both kinds of entry share one list, so the row
 * number alone tells them apart: the constructor adds the folders first and notes how many there
 * are. Apply reads the ticks back and keeps the result of the copy for the caller to fetch.
 */
#include "desktop/shell/distributable/userlib_dialog.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"

namespace zor {
namespace {

constexpr int kDistributableHelpTopic = 187;

constexpr const char* kExplanation =
    "The names below are the folders in the USERLIB folder of this program.\n\n"
    "The libraries that the documents use load automatically as the distributable program starts only when "
    "they lie in a USERLIB folder in the same folder as the distributable program. The folders that you "
    "tick are copied into such a folder, which is created in the folder chosen for the program.\n\n"
    "Include adds single files.";

QListWidgetItem* AddEntry(QListWidget& list, const QString& text, bool ticked) {
  auto* item = new QListWidgetItem(text, &list);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  return item;
}

}  // namespace

TStdAloneMsgDlg::TStdAloneMsgDlg(std::filesystem::path output)
    : TDlgForm("Notice!"), output_(std::move(output)), list_(new QListWidget) {
  SetHelpTopic(*this, kDistributableHelpTopic);
  auto* explanation = new QPlainTextEdit(kExplanation);
  explanation->setReadOnly(true);
  explanation->setFixedHeight(explanation->fontMetrics().lineSpacing() * 11);
  Body()->addWidget(explanation);
  Body()->addWidget(list_, 1);
  for (const std::string& name : UserLibFolderNames()) AddEntry(*list_, ToQString(name), false);
  // Must follow the loop and come before any file is added: rows below this count are folder
  // names, later rows are file paths. With 3 folders, rows 0 to 2 are folders and row 3 is the
  // first included file.
  folder_entry_count_ = list_->count();
  QPushButton* include = Buttons()->addButton("Include", QDialogButtonBox::ActionRole);
  // Otherwise Include could become the dialog's default button, and Enter would open the file
  // chooser.
  include->setAutoDefault(false);
  connect(include, &QPushButton::clicked, this, &TStdAloneMsgDlg::IncludeBtnClick);
  resize(480, 420);
}

void TStdAloneMsgDlg::IncludeBtnClick() {
  for (const Path& file : ChooseFilesToOpen("Include File in UserLib folder", "All files (*)")) {
    AddEntry(*list_, PathToQString(file), true);
  }
}

bool TStdAloneMsgDlg::Apply() {
  std::vector<std::string> folders;
  std::vector<Path> files;
  for (int row = 0; row < list_->count(); ++row) {
    const QListWidgetItem* item = list_->item(row);
    if (item->checkState() != Qt::Checked) continue;
    if (row < folder_entry_count_) {
      folders.push_back(ToEngineText(item->text()));
    } else {
      files.push_back(ToPath(item->text()));
    }
  }
  copied_ = CopyToUserLib(output_, folders, files);
  return true;
}

}  // namespace zor
