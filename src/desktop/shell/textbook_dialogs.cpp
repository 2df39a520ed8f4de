/*
 * Offers two lists to choose from: the problems of a textbook chapter, and the textbooks found at
 * start-up. In TIndexDlg a change of row runs theListClick, which settles whether OK and Help can
 * be used and finds the help file; Apply then copies the chosen problem for the caller to read.
 * List rows follow the order of the source data, so a row number serves as its index.
 */
#include "desktop/shell/textbook_dialogs.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "desktop/toolkit/help_dialog.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/core/settings.h"
#include "engine/platform/encoding.h"

namespace zor {
namespace {

constexpr int kTextbookHelpTopic = 192;

QLabel* Heading(const std::string& text) {
  auto* label = new QLabel(ToQString(text));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

}  // namespace

TIndexDlg::TIndexDlg(const Path& textbook, int entry_number)
    : TDlgForm("Select File"),
      folder_(textbook.parent_path()),
      chapter_(ReadTextbookChapter(textbook, entry_number)),
      list_(new QListWidget) {
  setObjectName("TIndexDlg");
  QLabel* title = Heading(chapter_.Headings[0]);
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  title->setFont(bold);
  title->setStyleSheet("color: red");
  Body()->addWidget(title);
  Body()->addWidget(Heading(chapter_.Headings[1]));
  Body()->addWidget(Heading(chapter_.Headings[2]));
  Body()->addWidget(list_, 1);
  list_->setObjectName("theList");
  for (const TextbookProblem& problem : chapter_.Problems) list_->addItem(ToQString(problem.Caption));
  // What could be read of a malformed chapter is listed all the same.
  if (chapter_.Malformed) ShowMessageBox(MessageText(Msg::ErrorInFile, TextFromPath(textbook)));

  ok_ = Buttons()->button(QDialogButtonBox::Ok);
  help_ = Buttons()->addButton("&Help", QDialogButtonBox::HelpRole);
  help_->hide();
  SetHelpTopic(*this, kTextbookHelpTopic, HelpButton::None);  // its Help is the problem's
  connect(list_, &QListWidget::currentRowChanged, this, &TIndexDlg::theListClick);
  connect(list_, &QListWidget::itemDoubleClicked, this, &TIndexDlg::accept);
  connect(help_, &QPushButton::clicked, this, &TIndexDlg::HelpBtnClick);
  // The signals are connected by now, so selecting a sole problem runs theListClick, which turns
  // OK on again.
  ok_->setEnabled(false);
  if (list_->count() == 1) list_->setCurrentRow(0);
  resize(480, 420);
}

void TIndexDlg::theListClick() {
  const int row = list_->currentRow();
  ok_->setEnabled(row >= 0);
  // Cleared first, so that a problem without help, or whose help file is not found, does not keep
  // the file of the row before.
  help_file_.clear();
  help_->hide();
  if (row < 0) return;
  const TextbookProblem& problem = chapter_.Problems[static_cast<size_t>(row)];
  if (problem.Help.empty()) return;
  const Path help = TextbookPath(problem.Help, folder_, g_folders.ProgramFolder);
  if (std::optional<Path> found = FindFile(help)) {
    help_file_ = *found;
    // For a "-" problem OK itself opens the help, through Apply, so the button stays hidden.
    help_->setVisible(problem.File != "-");
  }
}

bool TIndexDlg::Apply() {
  const int row = list_->currentRow();
  if (row < 0) return false;
  chosen_ = chapter_.Problems[static_cast<size_t>(row)];
  // Such a problem has no document to open: its help is shown instead, and the choice still counts
  // as accepted.
  if (chosen_.File == "-") HelpBtnClick();
  return true;
}

void TIndexDlg::HelpBtnClick() {
  if (help_file_.empty() || list_->currentItem() == nullptr) return;
  ShowHelp({.HelpFile = help_file_,
            .Topic = MessageText(Msg::HelpFor) + ToEngineText(list_->currentItem()->text())});
}

TSelTXB::TSelTXB(const QStringList& names) : TDlgForm("Select .TXB file"), list_(new QListWidget) {
  Body()->addWidget(new QLabel("The following textbook menu (.txb) files are in the USERLIB folder."));
  Body()->addWidget(new QLabel("Select the file you wish to automatically load."));
  Body()->addWidget(list_, 1);
  list_->addItems(names);
  // Preselects the last name, row 2 of three. Without names this is -1, no row, and Chosen returns
  // -1.
  list_->setCurrentRow(static_cast<int>(names.size()) - 1);
  connect(list_, &QListWidget::itemDoubleClicked, this, &TSelTXB::accept);
}

int TSelTXB::Chosen() const { return list_->currentRow(); }

}  // namespace zor
