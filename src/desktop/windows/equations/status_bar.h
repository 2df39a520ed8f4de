#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class QKeyEvent;
class QLabel;
class QToolButton;

namespace zor {

// Shows the settings that matter most while typing and solving. A click on one switches it.
class EquationStatusBar : public QWidget {
 public:
  EquationStatusBar();

  std::function<void()> OnOverwriteClick;

  void UpdateStatusBar();
  void ShowPlace(int line, int column);
  void ShowOverwrite(bool overwrite);
  // Only key events tell the state of Caps Lock.
  void FollowKey(const QKeyEvent& key);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Panel {
    QToolButton* Button;
    std::function<QString()> Text;
  };

  void AddPanel(const QString& hint, std::function<QString()> text, std::function<void()> click);
  QLabel* AddLabel(const QString& widest_text);
  // In a narrow window the last panels are shortened, each down to a letter and an ellipsis.
  void FitPanels();

  QWidget* strip_;             // keeps its own width, which FitPanels brings within the bar's
  std::vector<Panel> panels_;  // the first switches the others on and off
  QLabel* place_ = nullptr;
  bool status_details_ = true;
  bool overwrite_ = false;
  bool caps_lock_ = false;
};

}  // namespace zor
