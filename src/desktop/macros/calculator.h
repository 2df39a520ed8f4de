#pragma once

#include <QWidget>

#include "desktop/toolkit/document_window.h"

class QPlainTextEdit;

namespace zor {

// A scratch pad over the main window: Enter evaluates the line that holds the caret and writes the answer
// on the line below it. It has no slot among the document windows, and its text lasts until the program ends.
class TCalculator : public QWidget {
 public:
  // Null until the calculator has first been opened.
  static TCalculator* Instance();

  ~TCalculator() override;

  QPlainTextEdit* Editor() const { return editor_; }

  void BringToFront();
  // Enter: the line that holds the caret. A blank line or an answer only moves on to a new line.
  void EvaluateCaretLine();

  // The Edit commands while the calculator is active: Undo, Cut, Copy, Paste, Delete and Select All.
  EditState StateOf(EditOperation operation) const;
  void Perform(EditOperation operation);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend void Calculator1Click();
  explicit TCalculator(QWidget* main_window);

  QPlainTextEdit* editor_;
};

// The Calculator command: opens the calculator the first time, and brings it forward.
void Calculator1Click();
// Whether the calculator has the focus, or had it last among the program's windows.
bool CalculatorActive();
// Brings the calculator forward when it has been opened, as $SHOWWINDOW CALCULATOR asks.
void ShowCalculatorIfOpen();
// At shutdown.
void FreeCalculator();

}  // namespace zor
