#pragma once

#include <functional>

#include "desktop/toolkit/document_window.h"
#include "desktop/windows/equations/search_dialogs.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/equations/editing/undo_ring.h"

class QMenu;

namespace zor {

class ChoiceList;
class EquationDocument;
class EquationStatusBar;
class TOwnerDrawMemo;

// The Equations window: an editor, a second pane that is pulled down from its top, and a status bar.
class TEquationForm : public TGForm, private EquationView, private ReplaceTarget {
 public:
  static constexpr ChildWindowTag kTag = ChildWindowTag::Equations;

  TEquationForm();
  ~TEquationForm() override;

  TOwnerDrawMemo& MainEditor() const { return *main_editor_; }
  TOwnerDrawMemo& ActiveEditor() const;

  // For a command that changes the text through the engine: one step of Undo, after which the results are
  // stale. False, and nothing is done, while the equations are locked.
  bool Edit(const std::function<void()>& change);
  // Forgets the undo history: the text as it stands becomes the oldest state. For a command that has
  // compiled the text, after which undoing an edit would leave the windows out of step with it.
  void RestartUndo();

  void Notify(ProblemEvent event) override;
  EditState StateOf(EditOperation operation) const override;
  void Perform(EditOperation operation) override;
  std::vector<MenuChoice> Bookmarks() override;
  bool CanPrint() const override;
  QRect KeptInSight() const override;
  void Print(PrintJob& job, int tab) override;

 private:
  struct PopupItems {
    QAction* Braces;
    QAction* Quotes;
    QAction* Highlight;
    QAction* Units;
    QAction* Cut;
    QAction* Copy;
    QAction* Paste;
    QAction* Print;
    QAction* Protected;
  };

  TOwnerDrawMemo* CreateEditor();
  void SetFontInfo();
  void NoteEdit();
  void Repaint();
  void ShowCaretPlace();

  void TextReplaced() override;
  void TextEdited(TextRange old_range, std::string_view replacement) override;
  void ColorsChanged() override { Repaint(); }
  void SelectionChanged() override;
  void EquationsChanged() override;

  // The commands are in equation_commands.cpp.
  void CreatePopupMenu();
  void PreparePopupMenu();
  void Step(const std::optional<EditorPlace>& place);
  void ReplaceSelection(std::string_view text);
  void Copy();
  void Paste();
  void Comment(CommentMarks marks);
  void Hilite(uint32_t color);
  void ToggleHilite();
  void EnterUnits();
  void VariableInfo();
  void ToggleProtection();
  void TakeSelectionAsFindText();

  void MoveToTop() override;
  void FindNext() override;
  void Replace() override;
  void ReplaceAll() override;
  void FindFrom(int position);

  UndoRing undo_;
  EquationDocument* document_;
  EquationStatusBar* status_bar_;
  TOwnerDrawMemo* main_editor_;
  TOwnerDrawMemo* split_editor_;
  QMenu* popup_ = nullptr;
  PopupItems items_ = {};
  std::unique_ptr<ChoiceList> popup_bookmarks_;
};

// After a command compiled the text, an undo in the editor would bring back a text that the windows no longer
// show, so the Equations window's undo starts afresh.
void RestartEquationsUndo();

}  // namespace zor
