/*
 * Builds the Plots menu as a list of command records that pair a caption with the function to run
 * and, for most, a predicate that says when the command is enabled. The predicates look up the
 * current plots, tables and active window on each call, so no state is kept here. Creating a plot
 * needs a table, changing one needs a plot, and overlaying needs both. The overlay item can also
 * split into two choices, depending on the plot that is shown.
 */
#include "desktop/plot/plot_form.h"
#include "desktop/plotsetup/contour_setup_dialog.h"
#include "desktop/plotsetup/delete_plot_dialog.h"
#include "desktop/plotsetup/modify_axis_dialog.h"
#include "desktop/plotsetup/modify_plot_dialog.h"
#include "desktop/plotsetup/plot_setup_dialog.h"
#include "desktop/plotsetup/property_plot_dialog.h"
#include "desktop/shell/analysis_commands.h"
#include "desktop/shell/menus/menus.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/errors.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/surface_grid.h"

namespace zor {
namespace {

bool HasPlot() { return PlotCount() > 0; }

// An overlay adds to an existing plot and takes its data from a table, so both must exist.
bool CanOverlay() { return HasPlot() && HasAnyTable(); }

// A 3-D surface in front has no curve to fit.
bool CanFitCurve() {
  // Both pointers can be null, hence the tests before use. A surface blocks the command only while
  // a plot window is active: with the equations in front, the same surface plot leaves Curve Fit
  // enabled.
  const TGForm* active = ActiveChild();
  const MPRRec* shown = ShownPlotRec();
  return HasPlot() && !(active && active->Tag() == ChildWindowTag::Plot && shown && IsSurfacePlot(*shown));
}

// Over a contour plot, Overlay Plot offers contour lines as well as x-y curves.
std::vector<MenuChoice> OverlayChoices() {
  const MPRRec* shown = ShownPlotRec();
  // An empty list offers no choice and leaves the item to its own Run, the x-y overlay.
  if (!shown || shown->Curves.empty()) return {};
  // The first curve decides for the whole plot, so the empty check above has to come before
  // front().
  const PlotKind kind = shown->Curves.front().Kind;
  if (kind != PlotKind::ContourLines && kind != PlotKind::ColorBands) return {};
  return {{"Overlay X-Y plot", [] { RunPlotSetup(/*overlay=*/true, /*bar_plot=*/false); }},
          {"Overlay contour", [] { RunContourSetup(/*overlay=*/true); }}};
}

}  // namespace

MenuSpec PlotsMenu() {
  // Made ahead of the main list because it is moved into the New Plot Window item as its submenu.
  std::vector<CommandSpec> new_plots = {
      {.Id = Command::XYPlot,
       .Caption = "X-Y Plot",
       .Icon = "new_plot",
       .Run = [] { RunPlotSetup(/*overlay=*/false, /*bar_plot=*/false); },
       .Enabled = HasAnyTable},
      {.Id = Command::BarPlot,
       .Caption = "Bar Plot",
       .Run = [] { RunPlotSetup(/*overlay=*/false, /*bar_plot=*/true); },
       .Enabled = HasAnyTable},
      {.Id = Command::ContourPlot,
       .Caption = "X-Y-Z Plot",
       .Run = [] { RunContourSetup(/*overlay=*/false); },
       .Enabled = HasAnyTable},
  };
  std::vector<CommandSpec> items = {
      {.Id = Command::NewPlotWindow, .Caption = "&New Plot Window", .Items = std::move(new_plots)},
      {.Id = Command::OverlayPlot,
       .Caption = "&Overlay Plot",
       .Icon = "overlay_plot",
       .Run = [] { RunPlotSetup(/*overlay=*/true, /*bar_plot=*/false); },
       .Enabled = CanOverlay,
       .Choices = OverlayChoices},
      {},
      {.Id = Command::ModifyPlot,
       .Caption = "&Modify Plot",
       .Run = [] { RunModifyPlot(); },
       .Enabled = HasPlot},
      {.Id = Command::ModifyAxes,
       .Caption = "Modify A&xes",
       .Run = [] { RunModifyAxis(); },
       .Enabled = HasPlot},
      {.Id = Command::ShowPlotToolBar,
       .Caption = ToQString(MessageText(Msg::MenuShowToolBar)),
       .Icon = "plot_tools",
       .Run = ShowToolBar1Click,
       .Enabled = HasPlot,
       .Update =
           [](QAction& action) {
             // The caption tells what the next click does, so it offers to hide the tool bar while
             // that is shown.
             action.setText(
                 ToQString(MessageText(PlotToolBarShown() ? Msg::MenuHideToolBar : Msg::MenuShowToolBar)));
           }},
      {.Id = Command::DeletePlotWindow,
       .Caption = "&Delete Plot Window",
       .Run = RunDeletePlot,
       .Enabled = HasPlot},
      {},
      {.Id = Command::PropertyPlot,
       .Caption = "&Property Plot",
       .Icon = "property_plot",
       .Run = RunPropertyPlot},
      {.Id = Command::CurveFit, .Caption = "&Curve Fit", .Run = CurveFit1Click, .Enabled = CanFitCurve},
  };
  return {.Caption = "&Plots", .Items = std::move(items)};
}

}  // namespace zor
