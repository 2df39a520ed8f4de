// A variable-information file applied to every block of a problem, whose variables must still be fit to show.

#include "engine/analysis/diagnosis/residuals.h"
#include "engine/analysis/name_uses.h"
#include "engine/analysis/variable_info/var_file.h"
#include "engine/analysis/variable_info/variable_edits.h"
#include "engine/documents/startup.h"
#include "engine/equations/source_text.h"
#include "engine/language/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zor;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  InitGlobals(ExecutablePath().parent_path());
  // A function, a subprogram and the main program give several blocks, with an array element and a
  // string among the variables. Solved, x = 2*1 = 2, y = 2+1 = 3 and z[1,2] = 3.
  SetEquationText(
      "function f(a)\n f=2*a\nend\nsubprogram s(a:b)\n b=a+1\nend\n"
      "x=f(1); call s(x:y); z[1,2]=y; n$='text'");
  // Solving comes before the file is applied, so the sheets and the residuals have values to show.
  SolveEquations();

  TypedNames names;
  for (const VariableBlock block : ListVariableBlocks()) {
    ApplyVarInfoText(text, block, {.AllVariables = true, .CheckDocument = true});
    // The sheet is built after the text is applied, so each cell is read with the changed
    // information.
    const VariableSheet sheet(block, {}, names);
    for (int row = 0; row < sheet.RowCount(); ++row) {
      for (int column = 0; column < sheet.ColumnCount(); ++column)
        sheet.Text(row, static_cast<SheetColumn>(column));
    }
  }
  ApplyVarInfoCommand(text);
  FindNameUses(text);
  ListResiduals();
  return 0;
}
