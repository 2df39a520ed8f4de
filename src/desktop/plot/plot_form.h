#pragma once

#include <QTimer>

#include "desktop/toolkit/document_window.h"
#include "engine/plot/plot.h"

class QScrollArea;

namespace zor {

class PlotAnimationPanel;

// The Plot window: a tab for each plot of g_plots, and the shown one drawn below them. It edits the shown
// plot in place, and hides when the last plot goes.
class TPlotForm : public TGForm {
 public:
  static constexpr ChildWindowTag kTag = ChildWindowTag::Plot;

  TPlotForm();
  ~TPlotForm() override;

  // Takes in g_plots as it now is: the tabs, the shown plot and its drawing.
  void Reload();
  // Shows plot `plot_no`, loaded afresh: the tab change of a user or a command.
  void PlotTabControlChange(int plot_no);
  // Writes into the plot what only the window holds: its size.
  void MPRFreshen(int plot_no);
  // The table-tied curves of the shown plot read their tables again; repaints when they changed.
  void CheckHotWire();
  // The same once the program falls idle, after the tables have changed.
  void CheckHotWireSoon();

  // After a table run solved row `row` of an animated run: the tied curves read their tables again and
  // the point that the row gave is marked on each.
  void UpdateAnimate(int row);
  // The time sequence of the shown plot: its panel and its play.
  PlotAnimationPanel& Animation() const { return *animation_; }

  // The shown plot as an enhanced metafile and a bitmap on the clipboard, as the options ask.
  void CopyToClip();

  bool HasContent() const override;
  void Notify(ProblemEvent event) override;
  EditState StateOf(EditOperation operation) const override;
  void Perform(EditOperation operation) override;
  bool CanPrint() const override { return HasContent(); }
  void Print(PrintJob& job, int tab) override;
  QImage ReportImage(int tab) override;
  QStringList TabCaptions() const override;
  int CurrentTab() const override;
  void SelectTab(int index) override;

 protected:
  void FormActivate() override;
  QRect DefaultPlacement(const QSize& workspace) const override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  class TabStrip;
  class PlotView;

  MPRRec* Shown() const;
  void RefreshTabs();
  void TakeSizeOfPlot();
  void ShowTabMenu(int index);
  void SaveShownPlotAs();

  TabStrip* tabs_;
  QScrollArea* scroller_;
  PlotView* view_;
  PlotAnimationPanel* animation_;
  QTimer hot_wire_timer_;
  bool size_from_plot_ = false;  // a new document is being shown: sizes are not the user's until then
};

// The Plot window's UpdateAnimate, while it is shown; nothing otherwise.
void UpdateAnimate(int row);

// Shows plot `plot_no` of g_plots in the Plot window, after a dialog or a command has made or changed it.
void ShowPlot(int plot_no);
// The plots have changed in some other way: takes them in, and hides the window when none is left.
void RefreshPlotWindow();

}  // namespace zor
