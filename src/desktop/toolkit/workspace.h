#pragma once

#include <QMdiArea>
#include <functional>
#include <vector>

#include "desktop/toolkit/document_window.h"

namespace zor {

// The area of the main window that holds the document windows. There is one at a time.
class Workspace : public QMdiArea {
 public:
  explicit Workspace(QWidget* parent = nullptr);
  ~Workspace() override;

  static Workspace& Instance();

  // Staggers the shown windows, all of one size. QMdiArea's own cascade shrinks each to its least useful
  // size.
  void Cascade();
  // Side by side in rows and columns; a window that needs more room than its share keeps its minimum size.
  void Tile();

 protected:
  // A window that reaches the right or lower edge goes on doing so.
  void resizeEvent(QResizeEvent* event) override;

  void showEvent(QShowEvent* event) override;

 private:
  friend class TGForm;
  friend TGForm* ActiveChild();
  friend std::vector<TGForm*> DocumentWindows();

  std::vector<TGForm*> Arranged() const;  // the shown windows that stay inside the area
  void Add(TGForm& window);
  static void Forget(TGForm& window);
  void Activate(TGForm* window);
  void ActivateTopmost();
  // QMdiArea activates another window whenever one is shown or hidden; this undoes that.
  void KeepingActiveChild(const std::function<void()>& change);
  // The window in front takes over the maximised state from one that has gone, and no other keeps it.
  void MaximiseActiveChild();
  void FollowFocus(QWidget* frame);
  void SetActiveChild(TGForm* window);

  std::vector<TGForm*> windows_;  // the most recently active last
  TGForm* active_ = nullptr;
  QSize room_;
  bool rearranging_ = false;
};

// A batch run makes the main window and its document windows when something first asks for one of them
// (or for the command table), not at start-up, so that a macro which needs no window never waits for them.
// `make` builds them and brings them up to the state of the problem. Asking for a window that only its own
// command makes (Debug, Macro, Calculator) makes nothing, nor does going through the windows that exist.
void MakeWindowsOnDemand(std::function<void()> make);
// Makes the windows now if they are made on demand and not made yet.
void MakeWindowsIfDue();
// Whether they are made on demand and not made yet.
bool WindowsAreDue();

// The window on which the Edit and Search commands act; null when none is shown.
TGForm* ActiveChild();
// Every document window, shown or not; the most recently active is the last.
std::vector<TGForm*> DocumentWindows();

// The window with this tag, or null when there is none.
TGForm* FindChild(ChildWindowTag tag);
// The same for a class that states its tag as kTag.
template <typename Form>
Form* FindChild() {
  return static_cast<Form*>(FindChild(Form::kTag));
}
// Whether the window exists and has something to show.
bool HasWindow(ChildWindowTag tag);
// Brings the window to the front if it exists, and tells whether it does.
bool ShowChild(ChildWindowTag tag);
void HideChild(ChildWindowTag tag);

void NotifyWindows(ProblemEvent event);
// Asks every window to finish its editing.
bool FinishEditing();

// The parent for a dialog: the dialog that is open, or else the main window.
QWidget* DialogParent();

}  // namespace zor
