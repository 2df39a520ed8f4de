/*
 * Lets the user type a list of strings, one to a line, or take them from a text file. The check
 * box switches between the two: `UseFile` sets which controls respond, and `LoadStrings` fills the
 * text box from the named file. `Strings` reads the text box in both cases, so the file's contents
 * must be loaded there first.
 */
#include "desktop/toolkit/allowed_strings_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/text.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/settings.h"
#include "engine/core/text_items.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {

namespace {

// The fixed words take 28 characters, which leaves 30 for the variable's name before the caption
// is cut.
constexpr int kLongestCaption = 58;
constexpr QSize kLeastSize(220, 180);

}  // namespace

TGetDiagramStrings::TGetDiagramStrings(std::string_view variable_name,
                                       const std::vector<std::string>& strings, std::string_view file_name)
    : TDlgForm(("Enter allowable strings for " + ToQString(variable_name)).left(kLongestCaption)),
      choices_(new QPlainTextEdit(ToQString(Join(strings, "\n")))),
      from_file_(new QCheckBox("&Read strings from file:")),
      file_name_(new QLineEdit(ToQStringWithPaths(file_name))),
      browse_(new QPushButton("&Browse")) {
  // Tab moves to the next control instead of being typed into a string.
  choices_->setTabChangesFocus(true);
  // Keeps Enter from pressing Browse in place of the dialog's default button.
  browse_->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addWidget(from_file_);
  row->addWidget(file_name_, 1);
  row->addWidget(browse_);
  Body()->addWidget(choices_, 1);
  Body()->addLayout(row);

  from_file_->setChecked(!file_name.empty());
  // Called directly because the signal is not connected yet, and an unchanged check box would send
  // none anyway.
  UseFile(from_file_->isChecked());
  connect(from_file_, &QCheckBox::toggled, this, [this](bool use) { UseFile(use); });
  connect(file_name_, &QLineEdit::editingFinished, this, [this] { LoadStrings(); });
  connect(browse_, &QPushButton::clicked, this, [this] { Browse(); });
  setMinimumSize(kLeastSize);
}

std::vector<std::string> TGetDiagramStrings::Strings() const {
  std::vector<std::string> strings;
  for (const std::string& line : SplitLines(ToEngineText(choices_->toPlainText()))) {
    // Emptiness is tested before the quotes come off, so a line holding just a pair of quotes is
    // kept as an entry.
    if (!line.empty()) strings.push_back(StripOuterQuotes(line));
  }
  return strings;
}

std::string TGetDiagramStrings::FileName() const {
  return from_file_->isChecked() ? TextFromPath(ToPath(file_name_->text())) : std::string();
}

bool TGetDiagramStrings::Apply() {
  // Text with characters the engine cannot store is refused: the first one is selected in the box
  // for the user to see.
  const QString lost = UnstorableCharacters(choices_->toPlainText());
  if (lost.isEmpty()) return true;
  PlaySignal(Signal::ErrorSound);
  choices_->moveCursor(QTextCursor::Start);
  // The search runs from the cursor, hence the move to the start. Case matters because the other
  // case of a letter may be storable.
  choices_->find(lost.left(1), QTextDocument::FindCaseSensitively);
  choices_->setFocus();
  return false;
}

void TGetDiagramStrings::UseFile(bool use) {
  file_name_->setEnabled(use);
  browse_->setEnabled(use);
  choices_->setReadOnly(use);
  // Starts from the dialog's own palette each time, so switching back to typing restores the
  // normal text color.
  QPalette colors = palette();
  if (use) colors.setColor(QPalette::Text, colors.color(QPalette::PlaceholderText));
  choices_->setPalette(colors);
  LoadStrings();
}

void TGetDiagramStrings::LoadStrings() {
  // With the box unchecked the text stays as it is, so strings loaded from a file can then be
  // edited by hand.
  if (!from_file_->isChecked()) return;
  const std::optional<Path> file = LocateFile(FileName());
  // A file that cannot be located empties the list.
  choices_->setPlainText(file ? ToQString(NormalizeLineEnds(ReadFileText(*file).Text, "\n")) : QString());
}

void TGetDiagramStrings::Browse() {
  const std::optional<Path> file = ChooseFileToOpen(
      "Read strings from file:", "Text files (*.txt);;All files (*)", ToPath(file_name_->text()));
  if (!file) return;
  // A file in the start folder is kept by its bare name, any other by its full path. `setText`
  // does not emit `editingFinished`, so the strings are loaded explicitly.
  file_name_->setText(PathToQString(file->parent_path() == g_folders.StartFolder ? file->filename() : *file));
  LoadStrings();
}

}  // namespace zor
