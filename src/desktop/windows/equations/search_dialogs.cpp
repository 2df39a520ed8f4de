/*
 * Runs the Find and Replace dialogs as front ends to g_search. The constructors fill the controls
 * from it, and a press on a search button writes the entries back before the target is called. The
 * target is handed no search text, so g_search has to be up to date by then. A press goes through
 * GetInfo, then a move to the top if one is due, then the action. UncoverMatch works from outside,
 * on whichever of these dialogs is the active modal window.
 */
#include "desktop/windows/equations/search_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "desktop/toolkit/text.h"

namespace zor {
namespace {

constexpr int kMaxSearchLength = 255;

// Leaves `text` as it was when the entry holds characters that engine text cannot store.
bool ReadText(QLineEdit* edit, std::string& text) {
  if (!UnstorableCharacters(edit->text()).isEmpty()) {
    RejectEditValue(edit);
    return false;
  }
  text = ToEngineText(edit->text());
  return true;
}

}  // namespace

// The shared constructor has already applied the saved options, so the settings for results must
// follow it to win.
TFindDialog::TFindDialog(SearchTarget& target, Subject subject) : TFindDialog("Find", "&Find Next", target) {
  g_search.ReplaceMode = false;
  if (subject == Subject::Results) {
    whole_word_->setChecked(true);
    top_->setChecked(true);
  }
}

TFindDialog::TFindDialog(const QString& caption, const QString& find_button, SearchTarget& target)
    : TDlgForm(caption, QDialogButtonBox::Cancel),
      target_(target),
      edits_(new QFormLayout),
      whole_word_(new QCheckBox("Match &whole word only")),
      match_case_(new QCheckBox("Match &case")),
      top_(new QRadioButton("Top of file")) {
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
  Body()->addLayout(edits_);
  find_what_ = AddEdit("Fi&nd what:", g_search.FindText);
  whole_word_->setChecked(g_search.Options.WholeWord);
  match_case_->setChecked(g_search.Options.MatchCase);

  auto* at_cursor = new QRadioButton("Cursor position");
  auto* start = new QGroupBox("Start at");
  auto* choices = new QVBoxLayout(start);
  choices->addWidget(at_cursor);
  choices->addWidget(top_);
  (g_search.StartAtCursor ? at_cursor : top_)->setChecked(true);
  // A click counts even when the button is already chosen, so the person can send a later search
  // back to the top.
  connect(top_, &QRadioButton::clicked, this, [this] { first_search_ = true; });

  auto* options = new QVBoxLayout;
  options->addStretch();
  options->addWidget(whole_word_);
  options->addWidget(match_case_);
  options->addStretch();
  auto* row = new QHBoxLayout;
  row->addLayout(options);
  row->addWidget(start, 1);
  Body()->addLayout(row);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  AddAction(find_button, [this] { target_.FindNext(); })->setDefault(true);
  find_what_->selectAll();
  find_what_->setFocus();
}

QLineEdit* TFindDialog::AddEdit(const QString& label, const std::string& text) {
  auto* edit = new QLineEdit(ToQString(text));
  edit->setMaxLength(kMaxSearchLength);
  edit->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
  edits_->addRow(label, edit);
  return edit;
}

QPushButton* TFindDialog::AddAction(const QString& caption, std::function<void()> action) {
  QPushButton* button = Buttons()->addButton(caption, QDialogButtonBox::ActionRole);
  connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
    if (!GetInfo()) return;
    // The exchange stands first so that the first press uses up the flag under either starting
    // point. GetInfo must run before it, as it reads the same flag.
    if (std::exchange(first_search_, false) && top_->isChecked()) target_.MoveToTop();
    action();
    Buttons()->button(QDialogButtonBox::Cancel)->setText("Done");
  });
  return button;
}

bool TFindDialog::GetInfo() {
  g_search.Options = {.WholeWord = whole_word_->isChecked(), .MatchCase = match_case_->isChecked()};
  // With the top chosen, the first press stores false. A second press goes on from the match and
  // stores true.
  g_search.StartAtCursor = !first_search_ || !top_->isChecked();
  return ReadText(find_what_, g_search.FindText) && !g_search.FindText.empty();
}

void UncoverMatch(const QRect& match) {
  auto* dialog = dynamic_cast<TFindDialog*>(QApplication::activeModalWidget());
  if (!dialog || !dialog->frameGeometry().intersects(match)) return;
  // Upwards if there is room, because the next matches lie below.
  const int above = match.top() - match.height() - dialog->frameGeometry().height();
  // With a match at 500, 20 high, and a dialog 200 high, the dialog moves to 280 and ends one
  // match height above the match. With the match at 100 that would be -120, so on a screen
  // starting at 0 it goes below, to 139.
  const bool fits = above >= dialog->screen()->availableGeometry().top();
  dialog->move(dialog->x(), fits ? above : match.bottom() + match.height());
}

TReplaceDialog::TReplaceDialog(ReplaceTarget& target)
    : TFindDialog("Replace", "Find Next", target),
      replace_with_(AddEdit("Re&place with:", g_search.ReplaceText)) {
  g_search.ReplaceMode = true;
  setTabOrder(findChild<QLineEdit*>(), replace_with_);
  AddAction("&Replace", [&target] { target.Replace(); });
  AddAction("Replace &All", [&target] { target.ReplaceAll(); });
}

// An empty replacement is accepted, unlike an empty search text.
bool TReplaceDialog::GetInfo() {
  return TFindDialog::GetInfo() && ReadText(replace_with_, g_search.ReplaceText);
}

}  // namespace zor
