/*
 * Builds the Equations window from two editor panes over one document and one undo history, with a
 * status bar below, and keeps the selection in g_source in step with them. Typing arrives through
 * the document's OnTyped. Changes made through the engine arrive as TextReplaced, TextEdited or
 * SelectionChanged, once the constructor has registered the form with SetEquationView. Commands
 * that change the text wrap the change in Edit, which puts a snapshot on either side of it.
 * ActiveEditor decides which pane's caret and selection count.
 */
#include "desktop/windows/equations/equation_form.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QSplitter>

#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/equations/equation_editor.h"
#include "desktop/windows/equations/links.h"
#include "desktop/windows/equations/print_equations.h"
#include "desktop/windows/equations/status_bar.h"
#include "engine/analysis/diagnosis/equation_display.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"
#include "engine/results/results.h"

namespace zor {
namespace {

// While the upper pane is closed, only a small red grip shows that there is one.
class PaneSplitter : public QSplitter {
 public:
  PaneSplitter() : QSplitter(Qt::Vertical) { setHandleWidth(7); }

 protected:
  QSplitterHandle* createHandle() override { return new Handle(this); }

 private:
  class Handle : public QSplitterHandle {
   public:
    explicit Handle(QSplitter* parent) : QSplitterHandle(Qt::Vertical, parent) {
      setToolTip("Drag to split the window");
    }

   protected:
    void paintEvent(QPaintEvent*) override {
      QPainter painter(this);
      const bool open = splitter()->sizes().front() > 0;
      // When closed, the handle takes the text background of the lower pane, so that only the red
      // stroke stands out.
      painter.fillRect(rect(), open ? palette().window() : splitter()->widget(1)->palette().base());
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(QPen(QColor(214, 69, 65), 3, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(QLineF(width() - 13, height() / 2.0, width() - 3, height() / 2.0));
    }
  };
};

}  // namespace

// CreateEditor hands document_ and undo_ to each pane, so the class must go on declaring both of
// them before the two editor pointers.
TEquationForm::TEquationForm()
    : TGForm(kTag, "Equations Window", "equations"),
      document_(new EquationDocument(this)),
      status_bar_(new EquationStatusBar),
      main_editor_(CreateEditor()),
      split_editor_(CreateEditor()) {
  auto* splitter = new PaneSplitter;
  splitter->addWidget(split_editor_);
  splitter->addWidget(main_editor_);
  splitter->setCollapsible(1, false);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({0, 1});
  // A collapsed pane must not take the focus; disabled, it is also passed over by ActiveEditor.
  // The splitterMoved handler enables it as soon as its height is above 0.
  split_editor_->setEnabled(false);
  connect(splitter, &QSplitter::splitterMoved, this, [this, splitter] {
    split_editor_->setEnabled(splitter->sizes().front() > 0);
    splitter->handle(1)->update();
  });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins({});
  column->setSpacing(0);
  column->addWidget(splitter, 1);
  column->addWidget(status_bar_);
  setFocusProxy(main_editor_);
  CreatePopupMenu();

  document_->OnTyped = [this] {
    NoteEdit();
    MarkEquationsEdited();
  };
  status_bar_->OnOverwriteClick = [this] {
    ActiveEditor().setOverwriteMode(!ActiveEditor().overwriteMode());
    status_bar_->ShowOverwrite(ActiveEditor().overwriteMode());
  };
  g_search = {};
  SetEquationView(this);
  // Loads the text that g_source already holds, and takes the first undo snapshot.
  TEquationForm::TextReplaced();
}

TEquationForm::~TEquationForm() {
  // Unregistered before anything is torn down. The panes are then deleted by hand because undo_,
  // being a member, would be destroyed before the base class gets to its child widgets.
  SetEquationView(nullptr);
  // They use the document and the undo history to the last.
  delete split_editor_;
  delete main_editor_;
}

TOwnerDrawMemo* TEquationForm::CreateEditor() {
  auto* editor = new TOwnerDrawMemo(*document_, undo_);
  editor->OnURLClick = RichEditUrlClick;
  editor->OnPointed = [this](int line, int column) { status_bar_->ShowPlace(line, column); };
  editor->OnKey = [this, editor](const QKeyEvent& key) {
    status_bar_->FollowKey(key);
    status_bar_->ShowOverwrite(editor->overwriteMode());
  };
  editor->OnEditKey = [this](EditOperation operation) {
    // A key does not pass through a menu item that could be greyed out, so the state is checked
    // here.
    if (StateOf(operation).Enabled) Perform(operation);
  };
  editor->OnPopup = [this](QPoint point) {
    PreparePopupMenu();
    popup_->popup(point);
  };
  const auto report_selection = [this, editor] {
    // An edit in one pane can move the cursor of the other. Without this test the idle pane would
    // overwrite the shared selection and the place shown.
    if (editor != &ActiveEditor()) return;
    g_source.Selection = editor->Selection();
    ShowCaretPlace();
  };
  connect(editor, &QPlainTextEdit::cursorPositionChanged, this, report_selection);
  connect(editor, &QPlainTextEdit::selectionChanged, this, report_selection);
  return editor;
}

// focusWidget() remembers the last child that had the focus even while another window is active,
// so commands started elsewhere still reach the pane last used.
TOwnerDrawMemo& TEquationForm::ActiveEditor() const {
  return focusWidget() == split_editor_ && split_editor_->isEnabled() ? *split_editor_ : *main_editor_;
}

bool TEquationForm::Edit(const std::function<void()>& change) {
  if (EquationTextLocked()) return false;
  ActiveEditor().TakeSnapshot();
  change();
  // Asked before the closing snapshot. A change that leaves undo_ without a noted edit does not
  // make the results stale.
  if (undo_.IsEdited()) MarkEquationsEdited();
  ActiveEditor().TakeSnapshot();
  return true;
}

void TEquationForm::Notify(ProblemEvent event) {
  switch (event) {
    case ProblemEvent::Replaced:
      return TextReplaced();
    case ProblemEvent::CalculationEnded:
      RestartUndo();  // well or badly, the problem was rebuilt from this text
      return SetFontInfo();
    case ProblemEvent::Compiled:
    case ProblemEvent::SettingsChanged:
      return SetFontInfo();
    default:
      return;
  }
}

// The status bar, which tells the state of the settings that matter most while typing.
QRect TEquationForm::KeptInSight() const {
  return status_bar_->isVisible() ? status_bar_->geometry() : QRect();
}

bool TEquationForm::CanPrint() const { return !EquationsHidden() && !Trim(g_source.Text).empty(); }

void TEquationForm::Print(PrintJob& job, int) { PrintEquations(job, g_source.Text); }

void TEquationForm::SetFontInfo() {
  main_editor_->SetFontInfo();
  split_editor_->SetFontInfo();
  status_bar_->UpdateStatusBar();
  // Once hidden, the bar also drops out of KeptInSight, which then returns an empty rectangle.
  status_bar_->setVisible(!g_mode.DistributableMode);
  update();
}

void TEquationForm::RestartUndo() {
  undo_.RestartUndo();
  ActiveEditor().TakeSnapshot();
}

void RestartEquationsUndo() {
  if (auto* equations = FindChild<TEquationForm>()) equations->RestartUndo();
}

void TEquationForm::Repaint() {
  main_editor_->viewport()->update();
  split_editor_->viewport()->update();
}

void TEquationForm::TextReplaced() {
  // Copied first, because reloading can move the cursors, and their signals write to
  // g_source.Selection.
  const TextRange selection = g_source.Selection;
  document_->Reload();
  for (TOwnerDrawMemo* editor : {main_editor_, split_editor_}) editor->Select(selection);
  SetFontInfo();
  RestartUndo();
  ShowCaretPlace();
}

// The caret moves with every edit, find, undo, new text and opened file, and the status bar goes with it;
// the mouse shows its own place as it moves.
void TEquationForm::ShowCaretPlace() {
  const QTextCursor caret = ActiveEditor().textCursor();
  // Qt counts blocks and positions from 0 and the status bar from 1: a caret at the very start of
  // the third line shows as 3, 1.
  status_bar_->ShowPlace(caret.blockNumber() + 1, caret.positionInBlock() + 1);
}

void TEquationForm::TextEdited(TextRange old_range, std::string_view replacement) {
  // The document changes first, so that NoteEdit reads the selection as it is after the edit.
  document_->ApplyEdit(old_range, replacement);
  NoteEdit();
}

void TEquationForm::NoteEdit() {
  undo_.NoteEdit();
  g_source.Selection = ActiveEditor().Selection();
}

void TEquationForm::SelectionChanged() { main_editor_->SelectAndScroll(g_source.Selection); }

void TEquationForm::EquationsChanged() {
  using Tag = ChildWindowTag;
  if (TGForm* debug = FindChild(Tag::Debug)) debug->Release();
  if (g_settings.Options.HideSolutionAfterChange) {
    DiscardResults();
    for (const Tag tag : {Tag::Solution, Tag::Residuals, Tag::Arrays, Tag::FormattedEquations})
      HideChild(tag);
  }
  // Comes last, so that windows reacting to the event find stale results already discarded if the
  // option asks for that.
  NotifyWindows(ProblemEvent::EquationsChanged);
}

}  // namespace zor
