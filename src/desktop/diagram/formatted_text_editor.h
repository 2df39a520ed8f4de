#pragma once

// The editor that stands in place of a selected formatted text in edit mode, with the pop-up menu that
// styles its selection.

#include <QTextEdit>
#include <functional>

#include "engine/diagram/diagram.h"

class QMenu;

namespace zor {

// The menu of a formatted text, over the selection of `control`: the editor in edit mode, the control that
// shows the values in run mode. Cut and Copy need a selection and Undo something to undo; without
// `properties` that item is disabled.
void FillFormattedTextMenu(QMenu& menu, QTextEdit& control, std::function<void()> properties);
// The same menu, open at that point of the screen until it is closed.
void PopUpFormattedTextMenu(QTextEdit& control, QPoint screen_point, std::function<void()> properties);

class FormattedTextEditor : public QTextEdit {
 public:
  // `properties` opens the object's dialog, as a double click on it does.
  FormattedTextEditor(QWidget* canvas, std::function<void()> properties);

  // Shows the object's text over it; the text it showed before is kept first.
  void Open(DiagramObject& item);
  // Hides the editor. The object's text changes only when it was edited, so that what the reader of the
  // stored form passes over survives.
  void Close();
  // Follows its object after a move or a resize.
  void Place(const SmallRectRec& bounds);

  DiagramItemId Object() const { return object_; }

  // The menu of the formatted text, as it pops up over the selection.
  void FillMenu(QMenu& menu);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Store();

  std::function<void()> properties_;
  DiagramItemId object_ = 0;
};

}  // namespace zor
