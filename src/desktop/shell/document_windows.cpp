/*
 * Creates the document windows and installs the callbacks through which plots, diagrams and the
 * engine reach their dialogs. The plot callbacks capture nothing and open their dialog only when
 * called, so they can be set before a window exists.
 */
#include "desktop/shell/document_windows.h"

#include "desktop/diagram/diagram_controls.h"
#include "desktop/diagram/diagram_editing.h"
#include "desktop/diagram/diagram_form.h"
#include "desktop/plot/plot_form.h"
#include "desktop/plot/plot_object_dialogs.h"
#include "desktop/plotsetup/modify_axis_dialog.h"
#include "desktop/plotsetup/modify_plot_dialog.h"
#include "desktop/plotsetup/plot_label_dialogs.h"
#include "desktop/reports/formatted_form.h"
#include "desktop/reports/report_form.h"
#include "desktop/shell/analysis_commands.h"
#include "desktop/shell/diagram_commands.h"
#include "desktop/tables/table_window.h"
#include "desktop/windows/equations/equation_form.h"
#include "desktop/windows/results/debug_form.h"
#include "desktop/windows/results/residual_form.h"
#include "desktop/windows/results/solution_form.h"
#include "desktop/windows/varinfo/var_info_dialog.h"

namespace zor {

void InstallWindowHooks() {
  AttachDebugWindow();
  AttachMinMaxDialog();
  // Plain assignments, so a second call, as when a batch run makes its windows later, just sets
  // the same callbacks again.
  PlotDialogs().ModifyAxis = [](PlotAxis axis) { return RunModifyAxis(axis); };
  PlotDialogs().ModifyPlot = [] { return RunModifyPlot(); };
  PlotDialogs().Limits = [](const QString& caption, Real min, Real max) {
    return AskMinMax(caption, min, max);
  };
  InstallPlotItemDialogs();
  InstallDiagramEditing();
  InstallDiagramControls();
  InstallDiagramHooks();
}

void CreateDocumentWindows() {
  // The pointers are not kept here; other code finds a window by its tag or type, as with
  // FindChild.
  new TEquationForm;
  new TSolutionForm;
  new TResidualForm;
  new TFormattedForm;
  new TReportForm;
  ForgetVarInfoLayout();
  CreateTableWindows();
  new TPlotForm;
  // The hooks are in place before the diagram window is created.
  InstallWindowHooks();
  CreateDiagramWindow();
}

}  // namespace zor
