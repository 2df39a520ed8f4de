#include "desktop/shell/document_windows.h"

#include "desktop/windows/equations/equation_form.h"
#include "desktop/windows/results/solution_form.h"

namespace zor {

void CreateDocumentWindows() {
  new TEquationForm;
  new TSolutionForm;
}

}  // namespace zor
