// The commands of the Equations window: those of the Edit and Search menus, and its popup menu.

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTextBlock>

#include "desktop/toolkit/clipboard.h"
#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/highlight_colors.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/text.h"
#include "desktop/units/unit_list_dialog.h"
#include "desktop/windows/equations/equation_editor.h"
#include "desktop/windows/equations/equation_form.h"
#include "desktop/windows/equations/password_dialog.h"
#include "desktop/windows/equations/print_equations.h"
#include "desktop/windows/results/format_dialog.h"
#include "engine/core/notify.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/documents/stored_text.h"
#include "engine/equations/editing/text_places.h"
#include "engine/language/directives/directive_state.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// Counted in characters of the engine's text: a selection of 99 still becomes the find text, one
// of 100 does not.
constexpr int kLongestFindSelection = 99;

// A caret is an empty range, with its start and end at the same engine position.
TextRange CaretAt(int position) { return {position, position}; }

// Beside the pointer, and wholly on the screen.
void PlaceAtPointer(QDialog& dialog) {
  const QPoint pointer = QCursor::pos();
  const QRect screen = dialog.screen()->availableGeometry();
  const QSize size = dialog.sizeHint();
  // A dialog that would pass the right edge goes to the left of the pointer instead, with a gap of
  // 5 pixels.
  const int left = pointer.x() + size.width() > screen.right() ? pointer.x() - size.width() - 5 : pointer.x();
  // The dialog is centred on the pointer's height, but kept 25 pixels clear of the bottom. On a
  // screen whose bottom is 1079, a dialog 400 high with the pointer at 1000 gets min(800, 654) =
  // 654.
  const int top = std::min(pointer.y() - size.height() / 2, screen.bottom() - size.height() - 25);
  // The left and top limits are applied last, so they win when the dialog is larger than the
  // screen, and its top left corner stays in sight.
  dialog.move(std::max(left, screen.left()), std::max(top, screen.top() + 10));
}

}  // namespace

// Tells the menus what can be done at this moment. Cut, Copy and Paste are also refused in
// distributable mode, whereas Undo, Delete and Highlight depend on the lock and on their own needs
// alone. Perform does not ask this again, so its callers have to.
EditState TEquationForm::StateOf(EditOperation operation) const {
  const bool editable = !EquationTextLocked();
  const bool selected = ActiveEditor().textCursor().hasSelection();
  const bool own_model = !g_mode.DistributableMode;
  switch (operation) {
    case EditOperation::Undo:
      return {editable && undo_.CanUndo()};
    case EditOperation::Redo:
      return {editable && undo_.CanRedo()};
    case EditOperation::Cut:
      return {editable && selected && own_model, "C&ut"};
    case EditOperation::Delete:
    case EditOperation::Highlight:
      return {editable && selected};
    case EditOperation::Copy:
      return {selected && own_model};
    case EditOperation::Paste:
      return {editable && own_model && ClipboardHasText()};
    case EditOperation::Replace:
      return {editable};
    case EditOperation::FindNext:
      return {!g_search.FindText.empty()};
    case EditOperation::SelectAll:
    case EditOperation::Find:
      return {true};
    default:
      return {};
  }
}

void TEquationForm::Perform(EditOperation operation) {
  switch (operation) {
    case EditOperation::Undo:
      // Undo is given the present place of the active editor; Redo needs none. Both yield a place
      // to go to, or nothing, in which case Step leaves everything as it is.
      return Step(undo_.Undo(ActiveEditor().Place()));
    case EditOperation::Redo:
      return Step(undo_.Redo());
    case EditOperation::Cut:
      // The text must reach the clipboard before ReplaceSelection removes it, for afterwards the
      // selection is an empty caret.
      PutTextOnClipboard(TextOf(ActiveEditor().Selection()));
      return ReplaceSelection("");
    case EditOperation::Delete:
      return ReplaceSelection("");
    case EditOperation::Copy:
      return Copy();
    case EditOperation::Paste:
      return Paste();
    case EditOperation::SelectAll:
      return ActiveEditor().selectAll();
    case EditOperation::Highlight:
      return Hilite(ToColorRef(HighlightColor(g_preferences.HighlightColor)));
    case EditOperation::Find:
      TakeSelectionAsFindText();
      return void(TFindDialog(*this).ShowModal());
    case EditOperation::Replace:
      TakeSelectionAsFindText();
      return void(TReplaceDialog(*this).ShowModal());
    case EditOperation::FindNext:
      // Repeats whichever search was used last. After a replace it replaces again, unless the text
      // has been locked, in which case it just finds.
      return g_search.ReplaceMode && !EquationTextLocked() ? Replace() : FindNext();
    default:
      return;
  }
}

// Builds the list afresh from the directives at each call. A choice holds a copy of the line
// number and not a reference to the bookmark, so it stays usable after BookmarkList has changed.
std::vector<MenuChoice> TEquationForm::Bookmarks() {
  std::vector<MenuChoice> choices;
  for (const BookmarkRec& bookmark : g_directives.BookmarkList) {
    choices.push_back({EscapeMnemonics(ToQString(bookmark.Name)), [this, line = bookmark.Line] {
                         // Bookmark lines count from 1 and blocks from 0. The text may have lost
                         // lines since the list was built, so the block is looked up and tested
                         // when the choice is made.
                         const QTextBlock block = document_->findBlockByNumber(line - 1);
                         if (!block.isValid()) return;
                         ActiveEditor().SelectAndScroll(
                             CaretAt(document_->ToEnginePosition(block.position())));
                       }});
  }
  // Bookmarks with equal captions keep the order they have in the directives.
  std::stable_sort(choices.begin(), choices.end(),
                   [](const MenuChoice& a, const MenuChoice& b) { return a.Caption < b.Caption; });
  return choices;
}

void TEquationForm::CreatePopupMenu() {
  popup_ = new QMenu(this);
  const auto add = [this](const QString& caption, const QString& shortcut, std::function<void()> run) {
    QAction* item = popup_->addAction(caption, this, [run = std::move(run)] {
      // Tested when the command runs and not when the menu opens, because a shortcut can arrive at
      // any time, also during a run or while a macro is logged.
      if (!g_run.IsBusy() && !g_mode.MacroLogOn) run();
    });
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    item->setShortcutVisibleInContextMenu(true);
    // The action belongs to the form as well as to the menu, so its shortcut works in the form and
    // its child widgets while the menu is closed.
    addAction(item);
    return item;
  };
  items_.Braces = add("Comment {  }", "Ctrl+Shift+[", [this] { Comment(kBraces); });
  items_.Quotes = add("Comment \"  \"", "Ctrl+Shift+'", [this] { Comment(kQuotes); });
  popup_->addSeparator();
  items_.Highlight = add("Highlight", "Ctrl+Shift+H", [this] { ToggleHilite(); });
  items_.Units = add("Units List", "Ctrl+Shift+U", [this] { EnterUnits(); });
  popup_->addSeparator();
  items_.Cut = add("Cut", {}, [this] { Perform(EditOperation::Cut); });
  items_.Copy = add("Copy", {}, [this] { Perform(EditOperation::Copy); });
  items_.Paste = add("Paste", {}, [this] { Perform(EditOperation::Paste); });
  popup_->addSeparator();
  add("Variable Info", "Ctrl+Shift+V", [this] { VariableInfo(); });
  popup_->addSeparator();
  items_.Print = add("Print Selection", "Ctrl+Shift+P", [this] {
    const std::string text(TextOf(ActiveEditor().Selection()));
    // The shortcut stays enabled without a selection, so an empty text has to be turned away here.
    if (!text.empty()) RunPrintJob([&](PrintJob& job) { PrintSelection(job, text, job.LeftMargin()); });
  });
  popup_->addSeparator();
  items_.Protected = add("Protected", {}, [this] { ToggleProtection(); });
  items_.Protected->setCheckable(true);
  popup_bookmarks_ = std::make_unique<ChoiceList>(popup_);

  // A shortcut must not meet the state in which the menu was last opened.
  connect(popup_, &QMenu::aboutToHide, this, [this] {
    for (QAction* item : actions()) item->setEnabled(true);
  });
}

// Has to run before the menu is shown, since captions, checks and enabled states depend on the
// selection and the lock. Trailing line ends are first taken out of the selection itself, so that
// the commands work on the same range that the captions were chosen for.
void TEquationForm::PreparePopupMenu() {
  const TextRange selection = WithoutTrailingLineEnds(ActiveEditor().Selection());
  if (selection != ActiveEditor().Selection()) ActiveEditor().Select(selection);
  const bool selected = selection.Length() > 0;
  const bool editable = !EquationTextLocked();
  items_.Braces->setText(IsComment(selection, kBraces) ? "Undo Comment { }" : "Comment { }");
  items_.Quotes->setText(IsComment(selection, kQuotes) ? "Undo Comment \" \"" : "Comment \" \"");
  items_.Highlight->setText(selected && HasHighlight(selection) ? "Remove Highlight" : "Highlight");
  for (QAction* item : {items_.Braces, items_.Quotes, items_.Highlight})
    item->setEnabled(selected && editable);
  // Units are offered at a bare caret, the opposite of the commands that need a selection.
  items_.Units->setEnabled(!selected && editable);
  items_.Cut->setEnabled(StateOf(EditOperation::Cut).Enabled);
  items_.Copy->setEnabled(StateOf(EditOperation::Copy).Enabled);
  items_.Paste->setEnabled(StateOf(EditOperation::Paste).Enabled);
  items_.Print->setEnabled(selected);
  // A click flips the check mark even if the password is then refused, so it is set from the real
  // state at each opening. Setting it does not trigger the action.
  items_.Protected->setChecked(g_source.Protected);
  popup_bookmarks_->Set(Bookmarks());
}

void TEquationForm::Step(const std::optional<EditorPlace>& place) {
  if (!place) return;
  ActiveEditor().GoTo(*place);
  MarkEquationsEdited();
}

// Puts the text in place of the selection and leaves the caret behind it; an empty text deletes.
// Replacing 10 to 14 by three characters leaves the caret at 13. The range is read before the
// edit, because the edit moves the selection.
void TEquationForm::ReplaceSelection(std::string_view text) {
  const TextRange range = ActiveEditor().Selection();
  Edit([&] {
    EditEquationText(range, text);
    ActiveEditor().Select(CaretAt(range.Start + static_cast<int>(text.size())));
  });
}

void TEquationForm::Copy() {
  TextRange range = ActiveEditor().Selection();
  // One line end at the end of the selection is left out, and the selection on screen shrinks to
  // match. A selection that is nothing but a line end is copied as it is.
  if (range.Length() > std::ssize(kLineEnd) && TextOf(range).ends_with(kLineEnd)) {
    range.End -= std::ssize(kLineEnd);
    ActiveEditor().Select(range);
  }
  PutTextOnClipboard(TextOf(range));
  // The range is described after it was shortened, so the macro copies the same text.
  MacroMemoAdd("COPY Equations " + DescribeRange(g_source.Text, range));
}

void TEquationForm::Paste() {
  // Takes the clipboard's plain text through InsertChecked, which tests the lock and the length
  // and replaces what cannot be stored.
  Edit([this] { ActiveEditor().InsertChecked(QGuiApplication::clipboard()->text()); });
}

void TEquationForm::Comment(CommentMarks marks) {
  // ToggleComment changes the text and returns the range to select afterwards, so the selection
  // fits the text with or without its marks.
  Edit([&] { ActiveEditor().Select(ToggleComment(ActiveEditor().Selection(), marks)); });
}

// A highlight changes the document, but leaves the results as they are.
void TEquationForm::Hilite(uint32_t color) {
  const TextRange range = ActiveEditor().Selection();
  // The lock is tested here too, since the shortcut stays enabled when the menu is closed.
  if (EquationTextLocked() || range.Length() == 0) return;
  // This does not go through Edit, so it makes its own undo step: a snapshot before the change, a
  // note that something was edited, and a snapshot after it.
  ActiveEditor().TakeSnapshot();
  SetHighlight(range, color);
  ActiveEditor().Select(CaretAt(range.Start));
  undo_.NoteEdit();
  ActiveEditor().TakeSnapshot();
  MarkDocumentChanged();
}

void TEquationForm::ToggleHilite() {
  // A preference of 0 or less counts as 1 here, whereas Perform passes the preference on
  // unchanged.
  const int chosen = std::max(g_preferences.HighlightColor, 1);
  Hilite(HasHighlight(ActiveEditor().Selection()) ? kNoHighlight : ToColorRef(HighlightColor(chosen)));
}

void TEquationForm::EnterUnits() {
  if (EquationTextLocked()) return;
  TSelUnitsDlg dialog;
  PlaceAtPointer(dialog);
  if (!dialog.ShowModal() || dialog.SelectedUnit().empty()) return;
  // The position is read after the dialog has closed, and UnitsToInsert decides from it what text
  // goes in. If there is a selection, which the shortcut allows, the units replace it.
  ReplaceSelection(UnitsToInsert(ActiveEditor().Selection().Start, dialog.SelectedUnit()));
}

void TEquationForm::VariableInfo() {
  const TextRange range = ActiveEditor().Selection();
  const std::optional<NamedVariable> found = FindVariableInText(TextOf(range), range.Start);
  // Without a known variable in the selection, the general command for variable information runs
  // instead.
  if (!found) return Commands().Run(Command::VariableInformation);
  TFormatSolnDlg({.Variable = found->Variable, .Caption = ToQString(found->Title), .HideHighlight = true})
      .ShowModal();
}

// Taking the protection away needs the password; setting it asks for a new one, typed with
// confirmation. If either dialog is given up, nothing has changed.
void TEquationForm::ToggleProtection() {
  if (g_source.Protected) {
    if (!AskForPassword(UnlocksEquations)) return;
  } else {
    TPassWordDlg dialog(/*confirm_mode=*/true);
    if (!dialog.ShowModal()) return;
    g_source.Password = dialog.Password();
    // The salt of an earlier password must not stay beside the new one.
    g_source.PasswordSalt.clear();
  }
  // The flag changes before the display is refreshed, because EquationTextLocked reads it.
  g_source.Protected = !g_source.Protected;
  SetFontInfo();
  MarkDocumentChanged();
}

// A selection that is empty, too long or spread over several lines leaves the former find text in
// place.
void TEquationForm::TakeSelectionAsFindText() {
  const std::string_view text = TextOf(ActiveEditor().Selection());
  if (!text.empty() && text.size() <= kLongestFindSelection && !Contains(text, kLineEnd))
    g_search.FindText = text;
}

void TEquationForm::MoveToTop() { ActiveEditor().Select(CaretAt(0)); }

void TEquationForm::FindNext() {
  const TextRange selection = ActiveEditor().Selection();
  // Starting one character past the start of the selection avoids finding the same match again,
  // yet still finds one that overlaps it: for "aa" in "aaa", the match at 0 is followed by the one
  // at 1. A bare caret searches from where it stands.
  FindFrom(selection.Length() > 0 ? selection.Start + 1 : selection.Start);
}

void TEquationForm::FindFrom(int position) {
  if (const auto match = SearchText(g_source.Text, position, g_search.FindText, g_search.Options)) {
    ActiveEditor().Select(*match);
    // Comes after the selection was made, as it needs the place of the match on the screen. If
    // there is no match, the selection stays and a sound is played.
    UncoverMatch(ActiveEditor().SelectionOnScreen());
  } else {
    PlaySignal(Signal::CompletedSound);
  }
}

void TEquationForm::Replace() {
  const TextRange selection = ActiveEditor().Selection();
  // The selection is replaced if the match covers it from end to end. Otherwise the first call
  // merely finds, and the next one replaces.
  const bool is_sought =
      SearchText(TextOf(selection), 0, g_search.FindText, {}) == TextRange{0, selection.Length()};
  if (is_sought) ReplaceSelection(g_search.ReplaceText);
  // After a replacement the caret stands behind the new text, so a replacement that holds the find
  // text, such as "aa" for "a", is not matched again.
  FindFrom(ActiveEditor().Selection().Start);
}

void TEquationForm::ReplaceAll() {
  Edit([this] {
    // Starts from the selection. Without a resulting position the selection is left alone; the
    // sound is played either way.
    const std::optional<int> end = ReplaceAllMatches(ActiveEditor().Selection().Start, g_search.FindText,
                                                     g_search.ReplaceText, g_search.Options);
    if (end) ActiveEditor().Select(CaretAt(*end));
  });
  PlaySignal(Signal::CompletedSound);
}

}  // namespace zor
