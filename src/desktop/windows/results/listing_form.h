#pragma once

#include "desktop/toolkit/document_window.h"
#include "desktop/windows/equations/search_dialogs.h"
#include "desktop/windows/results/listing_view.h"

namespace zor {

// What the Residuals and Debug windows have in common: a listing that can be copied and searched, and whose
// lines answer to the mouse and the keyboard.
class TListingForm : public TGForm, private SearchTarget {
 public:
  ListingView& View() const { return *view_; }

  void Print(PrintJob& job, int tab) override;
  EditState StateOf(EditOperation operation) const override;
  void Perform(EditOperation operation) override;

 protected:
  TListingForm(ChildWindowTag tag, const QString& caption, const QString& icon, int line_spacing_percent);

  virtual Listing Printout() const { return view_->Shown(); }

  enum class Gesture { Click, DoubleClick, Enter, Menu };
  // True when the gesture has been dealt with. `point` is on the screen.
  virtual bool Act(Gesture gesture, const ListingLine& line, QPoint point) = 0;
  // `line` is null when the mouse is on none.
  virtual void Hover(const ListingLine* line, QPoint point_in_view) = 0;

  // Shows the Equations window with this range selected.
  static void JumptoEqns(TextRange range);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool HandleMouse(const QMouseEvent& event);
  bool ActOnCurrentLine(Gesture gesture);
  void MoveToTop() override;
  void FindNext() override;

  ListingView* view_;
};

}  // namespace zor
