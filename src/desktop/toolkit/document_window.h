#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "engine/core/host.h"

class QMdiSubWindow;

namespace zor {

class PrintJob;

// The commands of the Edit and Search menus, which each window carries out in its own way.
enum class EditOperation {
  Undo,
  Redo,
  Cut,
  Copy,
  CopyAlternate,  // "Copy Table with Headers", or whatever second form of copy the window has
  Paste,
  Delete,
  SelectAll,
  Highlight,  // colour the selection with g_preferences.HighlightColor
  Find,
  Replace,
  FindNext,
};

// Whether an operation is possible now, and what its menu item says (empty: the usual caption).
struct EditState {
  bool Enabled = false;
  QString Caption;
};

// What every window is told, shown or not, so that it can follow the engine's data.
enum class ProblemEvent {
  Replaced,             // by New or Open: reload everything and forget the undo history
  Saving,               // write back what only the window holds
  Saved,                // by the user; an autosave does not count
  EquationsChanged,     // the results no longer belong to the text
  CheckStarting,        // Check/Format is about to compile
  Compiled,             // a compile that was no calculation has ended, well or badly
  CalculationStarting,  // let go of everything that a compile frees
  CalculationEnded,     // well or badly
  SettingsChanged,      // fonts, units or other preferences
};

// An entry of a menu whose entries depend on the problem: a tab or a bookmark.
struct MenuChoice {
  QString Caption;
  std::function<void()> Run;
  QString Shortcut;
};

// The base of the document windows. `new` puts one, hidden, into the workspace, which owns it; closing
// only hides it. Place and size it through Frame(), and show it with Show(), never with show().
class TGForm : public QWidget {
 public:
  TGForm(ChildWindowTag tag, const QString& caption, const QString& icon);
  ~TGForm() override;

  ChildWindowTag Tag() const { return tag_; }
  QMdiSubWindow* Frame() const { return frame_; }

  // Shows the window within reach, restored if it was minimised, without making it the active one.
  void Show();
  // Shows the window, and makes it the active one with the keyboard focus (see setFocusProxy).
  void BringToFront();
  void Hide();
  bool IsShown() const;
  // Removes the window from the workspace at once, and frees it when control returns to the event loop.
  void Release();
  // Gives the frame that size, no larger than the workspace, and moves it left and up as far as it must to
  // stay wholly inside: a window that grows at the right edge would otherwise hide its own right part.
  void ResizeWithinWorkspace(QSize frame_size);

  // A floating window has left the main window, to be moved to another monitor. Only one floats at a time.
  bool IsFloating() const;
  void SetFloating(bool floating);

  // False while there is nothing to see: a table window without a table, a solution without a variable.
  virtual bool HasContent() const { return true; }
  virtual void Notify(ProblemEvent) {}
  // Takes in what is half typed, before a command runs. False refuses the entry, and so the command.
  virtual bool FinishEditing() { return true; }

  // Asked whenever the program falls idle, so it must be quick.
  virtual EditState StateOf(EditOperation) const { return {}; }
  virtual void Perform(EditOperation) {}
  // The entries that follow the commands of the Search menu.
  virtual std::vector<MenuChoice> Bookmarks() { return {}; }

  virtual bool CanPrint() const { return false; }
  // `tab` is a position in TabCaptions(), and 0 when there are none.
  virtual void Print(PrintJob&, int /*tab*/) {}

  // What a report shows of a tab of a window that draws, such as a plot or a diagram; null for the others.
  virtual QImage ReportImage(int /*tab*/) { return {}; }

  virtual QStringList TabCaptions() const { return {}; }
  virtual int CurrentTab() const { return 0; }
  virtual void SelectTab(int /*index*/) {}

 protected:
  // The window has become the active one.
  virtual void FormActivate() {}
  // Where the window goes when it is first shown and has not been placed.
  virtual QRect DefaultPlacement(const QSize& workspace) const;
  // What a window that is placed for the first time must leave in sight, in this window's coordinates.
  virtual QRect KeptInSight() const { return {}; }

 private:
  friend class Workspace;
  class FrameWindow;

  QRect FirstPlace(QSize room) const;

  const ChildWindowTag tag_;
  QMdiSubWindow* frame_;  // the parent widget
};

}  // namespace zor
