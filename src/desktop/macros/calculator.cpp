#include "desktop/macros/calculator.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include "desktop/macros/calculator_answers.h"
#include "desktop/toolkit/plain_text_commands.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/run_state.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

TCalculator* g_calculator = nullptr;
bool g_calculator_active = false;

// The state of a block that holds an answer, which the next evaluation of the line above replaces.
constexpr int kAnswerLine = 1;
constexpr int kPlainLine = -1;

bool IsAnswer(const QTextBlock& block) {
  if (block.userState() == kAnswerLine) return true;
  const QString text = block.text().trimmed();
  return text.startsWith("= ") || text.startsWith("Error: ");
}

// Answers stand apart from what was typed, and errors stand out.
class AnswerColors : public QSyntaxHighlighter {
 public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

 protected:
  void highlightBlock(const QString& text) override {
    if (!IsAnswer(currentBlock())) return;
    QTextCharFormat format;
    const bool error = text.trimmed().startsWith("Error: ");
    format.setForeground(error ? QColor(0xB0, 0x20, 0x20) : QColor(0x10, 0x50, 0xA0));
    if (!error) format.setFontWeight(QFont::Bold);
    setFormat(0, static_cast<int>(text.size()), format);
  }
};

void FollowFocus(QWidget* /*old*/, QWidget* now) {
  // Focus that leaves the program, for another program or a menu, says nothing about which window is meant.
  if (now && g_calculator) g_calculator_active = now->window() == g_calculator;
}

}  // namespace

TCalculator* TCalculator::Instance() { return g_calculator; }

TCalculator::TCalculator(QWidget* main_window) : QWidget(main_window, Qt::Tool), editor_(new QPlainTextEdit) {
  setWindowTitle("Calculator");
  setObjectName("Calculator");
  editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  editor_->setPlaceholderText(
      "Type an expression, such as 2*pi*sqrt(9.81), or name = expression, and press Enter.\n"
      "Shift+Enter starts a new line without evaluating.");
  editor_->installEventFilter(this);
  new AnswerColors(editor_->document());
  setFocusProxy(editor_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(editor_);

  const QFontMetrics metrics(editor_->font());
  resize(metrics.horizontalAdvance('0') * 48, metrics.lineSpacing() * 14);
  if (main_window) {
    const QRect frame = main_window->geometry();
    move(frame.right() - width() - 24, frame.top() + 96);
  }
  connect(qApp, &QApplication::focusChanged, this, FollowFocus);
}

TCalculator::~TCalculator() {
  if (g_calculator == this) g_calculator = nullptr;
  g_calculator_active = false;
  ForgetCalculatorNames();
}

void TCalculator::BringToFront() {
  show();
  raise();
  activateWindow();
  editor_->setFocus();
  g_calculator_active = true;
}

void TCalculator::EvaluateCaretLine() {
  QTextCursor cursor = editor_->textCursor();
  const QTextBlock line = cursor.block();
  const QString text = line.text();
  cursor.beginEditBlock();
  // A calculation or a macro that is under way owns the variables until it ends.
  const bool may_evaluate = !g_run.IsBusy() && !g_mode.MacroLogOn;
  if (!IsAnswer(line) && !text.trimmed().isEmpty() && may_evaluate) {
    const CalculatorAnswer answer = EvaluateCalculatorLine(ToEngineText(text));
    cursor.setPosition(line.position());
    cursor.movePosition(QTextCursor::EndOfBlock);
    if (line.next().isValid() && IsAnswer(line.next())) {
      cursor.movePosition(QTextCursor::NextBlock);
      cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    } else {
      cursor.insertBlock();
    }
    // Marked before it is written, so that its colours come with it.
    cursor.block().setUserState(kAnswerLine);
    cursor.insertText(ToQString(answer.Text));
  } else {
    cursor.movePosition(QTextCursor::EndOfBlock);
  }
  // The caret goes on to the line after the answer, which is made when there is none.
  if (cursor.block().next().isValid()) {
    cursor.movePosition(QTextCursor::NextBlock);
    cursor.movePosition(QTextCursor::EndOfBlock);
  } else {
    cursor.insertBlock();
    cursor.block().setUserState(kPlainLine);
  }
  cursor.endEditBlock();
  editor_->setTextCursor(cursor);
  editor_->ensureCursorVisible();
}

// Of the Edit commands the calculator takes Undo, Cut, Copy, Paste, Delete and Select All; Redo rests.
EditState TCalculator::StateOf(EditOperation operation) const {
  return operation == EditOperation::Redo ? EditState{} : PlainTextEditState(*editor_, operation);
}

void TCalculator::Perform(EditOperation operation) {
  if (operation != EditOperation::Redo && PerformOnPlainText(*editor_, operation)) BringToFront();
}

bool TCalculator::eventFilter(QObject* watched, QEvent* event) {
  if (watched != editor_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::ShiftModifier) {
    // A new line of its own, where QPlainTextEdit would break the line within it.
    editor_->textCursor().insertBlock();
    return true;
  }
  if (modifiers != Qt::NoModifier) return false;
  EvaluateCaretLine();
  return true;
}

void Calculator1Click() {
  if (!g_calculator) g_calculator = new TCalculator(Workspace::Instance().window());
  g_calculator->BringToFront();
}

bool CalculatorActive() { return g_calculator && g_calculator_active && g_calculator->isVisible(); }

void ShowCalculatorIfOpen() {
  if (g_calculator) g_calculator->BringToFront();
}

void FreeCalculator() { delete g_calculator; }

}  // namespace zor
