#pragma once

#include <QAbstractScrollArea>
#include <functional>
#include <memory>

#include "desktop/windows/results/solution_layout.h"

class QPushButton;

namespace zor {

// Shows a page of the solution, and lets the user select its variables and drag the key variables into order.
class SolutionView : public QAbstractScrollArea {
 public:
  SolutionView();

  std::function<void(VariableRef)> OnFormat;                  // for this variable and the selected ones
  std::function<void(VariableRef, VariableRef onto)> OnMove;  // a key variable is to take the other's place

  void SetPage(SolutionPage page);
  const SolutionPage& Page() const { return page_; }
  // Where the variable is in the viewport; empty when the page does not list it.
  QRect RectOf(VariableRef variable) const;

  const std::set<VariableRef>& Selection() const { return selection_; }
  void SelectAll();
  void Unselect();
  void Unselect(VariableRef variable);

  bool UnderlineComments() const { return underline_comments_; }
  void ResetDisplay();  // scrolls to the start

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  struct Drag {
    SolutionLayout::Item Item;
    qreal StartY = 0;
    qreal Distance = 0;  // 0 until the mouse has really moved
  };

  QPoint Origin() const;  // of the layout, in the viewport
  void Arrange();
  void PlaceButton();
  int ButtonGap() const;
  bool IsOnWarnings(QPoint point) const;
  void Toggle(VariableRef variable);
  std::optional<VariableRef> FormatTarget() const;
  void FormatAt(QPoint point);
  void ShowCommentMenu(QPoint point);
  void Drop(const Drag& drag);

  SolutionPage page_;
  std::unique_ptr<SolutionLayout> layout_;
  QPushButton* check_units_;
  std::set<VariableRef> selection_;
  std::optional<VariableRef> last_selected_;
  std::optional<Drag> drag_;
  bool activating_click_ = false;
  bool underline_comments_ = false;
};

}  // namespace zor
