#pragma once

#include <optional>
#include <string>

#include "desktop/toolkit/dialog.h"
#include "engine/analysis/listing.h"
#include "engine/analysis/variable_info/statement_units.h"

class QTableWidget;

namespace zor {

// Asks for the units of the variables of one statement of a FUNCTION or PROCEDURE.
class TFuncProcUnits : public TDlgForm {
 public:
  TFuncProcUnits(const QString& caption, RoutineRec& routine, std::vector<StatementVariable> variables);

 protected:
  bool Apply() override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void PickUnits();

  RoutineRec& routine_;
  std::vector<StatementVariable> variables_;
  QTableWidget* grid_;
};

// Lets the user set the units of the equation's variables, in the dialog that suits its block.
void EditUnitsOfEquation(const EquationLink& link);

// Shows the list of units to the right of the dialog, a little above it; where the screen ends, `shift_back`
// and a gap further left than its own width.
std::optional<std::string> PickUnits(const QWidget& dialog, int shift_back);

}  // namespace zor
