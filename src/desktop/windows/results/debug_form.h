#pragma once

#include "desktop/windows/results/listing_form.h"

namespace zor {

struct ModuleRec;

enum class DebugMode { Diagnosis, Constrained, CheckUnits, Traceback };

// The Debug window. It is made when there is something to explain, and lasts until the equations are changed
// or solved.
class TDebugForm : public TListingForm {
 public:
  static constexpr ChildWindowTag kTag = ChildWindowTag::Debug;

  // Only a diagnosis is about one set; the other pages cover the whole problem.
  static void Open(DebugMode mode, const ModuleRec& module);

  bool CanPrint() const override { return true; }
  void Notify(ProblemEvent event) override;

 protected:
  QRect DefaultPlacement(const QSize& workspace) const override;
  void hideEvent(QHideEvent* event) override;
  bool Act(Gesture gesture, const ListingLine& line, QPoint point) override;
  void Hover(const ListingLine* line, QPoint point_in_view) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TDebugForm();

  void Refresh();
  void ShowPopup(const EquationLink& link, QPoint point);
  void DisableUnitChecking(const EquationLink& link);

  DebugMode mode_ = DebugMode::Diagnosis;
};

// Lets the solver open the window. Also forgets where the last one stood.
void AttachDebugWindow();

}  // namespace zor
