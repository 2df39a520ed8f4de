#include "engine/core/statement.h"

#include "engine/core/errors.h"
#include "engine/core/warnings.h"

namespace zor {

StatementRec::~StatementRec() {
  if (g_error.ErrorLocation == this) g_error.ErrorLocation = nullptr;
  if (g_warnings.WarningSource == this) g_warnings.WarningSource = nullptr;
  for (WarningLine& line : g_warnings.Lines) {
    if (line.Source == this) line.Source = nullptr;
  }
}

}  // namespace zor
