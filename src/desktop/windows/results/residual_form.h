/*
 * Adds to the common listing window a status bar for the values in a line, a menu of unit
 * commands, and the rules for when the listing is made, kept or dropped.
 */
#pragma once

#include "desktop/windows/results/listing_form.h"

class QLabel;

namespace zor {

// The Residuals window. Its listing is made when it is first shown after a calculation.
class TResidualForm : public TListingForm {
 public:
  static constexpr ChildWindowTag kTag = ChildWindowTag::Residuals;

  TResidualForm();

  // Selects the equation's line.
  void FindEqn(const EquationLink& equation);

  bool CanPrint() const override;
  void Notify(ProblemEvent event) override;

 protected:
  Listing Printout() const override;
  // Does nothing while a listing is there, so it can be called at every show.
  void FormActivate() override;
  QRect DefaultPlacement(const QSize& workspace) const override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool Act(Gesture gesture, const ListingLine& line, QPoint point) override;
  void Hover(const ListingLine* line, QPoint point_in_view) override;

 private:
  void SetupDisplay();
  void Clear();
  void ShowValuesOf(const ListingLine* line);
  void ShowPopup(const ListingLine& line, QPoint point);
  void CheckUnits(EquationLink link);
  void ToggleUnitChecking(EquationLink link);
  void UpdateUnitsColumn(const EquationLink& link);
  const ListingLine* LineOf(const EquationLink& link) const;

  QLabel* status_bar_;
  // Concerns the status bar only; the listing is made without regard to it.
  bool show_units_ = true;
};

}  // namespace zor
