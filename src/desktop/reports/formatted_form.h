#pragma once

#include "desktop/reports/formatted_page.h"
#include "desktop/toolkit/document_window.h"
#include "desktop/toolkit/picture.h"

class QScrollArea;

namespace zor {

// The Formatted Equations window: the equations as they would be printed.
class TFormattedForm : public TGForm {
 public:
  static constexpr ChildWindowTag kTag = ChildWindowTag::FormattedEquations;

  TFormattedForm();
  ~TFormattedForm() override;

  // The layout is made anew from the equation text before the window is next seen.
  void MarkForRebuild();

  bool IsSelected() const;
  // The selected equations as a picture, with their LaTeX as the text.
  void CopytoClip();
  // The selected equations as MathML, and as LaTeX for whatever takes only text.
  void CopyasMathType1Click();

  const FormattedPage& Page();  // up to date

  bool HasContent() const override;
  void Notify(ProblemEvent event) override;
  EditState StateOf(EditOperation operation) const override;
  void Perform(EditOperation operation) override;
  bool CanPrint() const override;
  void Print(PrintJob& job, int tab) override;

 protected:
  QRect DefaultPlacement(const QSize& workspace) const override;
  void showEvent(QShowEvent* event) override;

 private:
  class Canvas;

  void Rebuild();
  std::string SelectedLatex() const;
  Picture MakePicture() const;

  QScrollArea* scroll_;
  Canvas* canvas_;
  FormulaFonts fonts_;
  FormattedPage page_;
  bool rebuild_ = true;
};

}  // namespace zor
