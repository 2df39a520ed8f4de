#pragma once

#include <vector>

#include "engine/equations/module.h"
#include "engine/tables/table.h"

// The Integral table, as an integration fills it and INTEGRALVALUE reads it.

namespace zor {

// The table, if it shows this integration; else null.
TableRec* IntegralTableOf(const IntegrationSlotRec& slot);

// Writes the rows of one integration. Where the table does not show it, this does nothing.
class IntegralTableWriter {
 public:
  // Sizes and blanks the table. The limits must be in the slot.
  IntegralTableWriter(const ModuleRec& module, IntegrationSlotRec& slot);

  // The variables have been solved for the slot's present point. One that is not beyond the point before
  // it takes that point's place: the step is being taken again.
  void StorePoint();

  // Drops the rows that were not needed.
  void Finish();

 private:
  Real RowPoint(int row) const;
  void StoreInterpolatedRows();
  void StoreRow(int row, Real weight);

  const ModuleRec& module_;
  IntegrationSlotRec& slot_;
  TableRec* const table_;
  const Real direction_;

  // The output variables at the last two points; the integration variable comes first.
  std::vector<Real> previous_;
  std::vector<Real> current_;
};

// INTEGRALVALUE: the value that the main program's variable had at t.
Real IntegralTableValue(Real t, int variable);

}  // namespace zor
