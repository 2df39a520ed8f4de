#pragma once

#include <vector>

#include "desktop/toolkit/document_window.h"
#include "desktop/toolkit/line_printer.h"
#include "engine/results/listing.h"

class QTabBar;

namespace zor {

class SolutionView;
struct Picture;

class TSolutionForm : public TGForm {
 public:
  static constexpr ChildWindowTag kTag = ChildWindowTag::Solution;

  TSolutionForm();

  // For whoever changes a value, a format or units. The page is made anew before it is next seen.
  void Invalidate();

  SolutionView& View();  // up to date

  // As text and, unless Ctrl is held, as a picture.
  void CopytoClip();
  void PrintTab(LinePrinter& printer, int tab);

  bool HasContent() const override { return VarinSolution(); }
  void Notify(ProblemEvent event) override;
  EditState StateOf(EditOperation operation) const override;
  void Perform(EditOperation operation) override;

  bool CanPrint() const override;
  void Print(PrintJob& job, int tab) override;

  QStringList TabCaptions() const override;
  int CurrentTab() const override;
  void SelectTab(int index) override;

 protected:
  void FormActivate() override { Invalidate(); }
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void UpdateTabs();
  void Refresh();
  void Format(VariableRef variable);
  void MoveKey(VariableRef variable, VariableRef onto);
  Picture MakePicture() const;

  QTabBar* tab_bar_;
  SolutionView* view_;
  std::vector<SolutionTab> tabs_;
  bool stale_ = true;
};

}  // namespace zor
