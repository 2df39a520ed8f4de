#pragma once

#include <QTextEdit>

#include "desktop/toolkit/document_window.h"

class QAction;

namespace zor {

// The Report window's editor. Pictures and formatted text paste through the Paste Special dialog.
class TReportEdit : public QTextEdit {
 public:
  TReportEdit();

  // While this is set, a change of the text does not count as the user's.
  bool SuppressChange = false;

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};

// The author's own text, in which codes such as "#2q" show the values of variables after each calculation.
class TReportForm : public TGForm {
 public:
  static constexpr ChildWindowTag kTag = ChildWindowTag::Report;

  TReportForm();

  TReportEdit& Editor() { return *editor_; }
  // Shows the codes, to be edited, or their values.
  void SetEditing(bool editing);
  bool Editing() const { return editing_; }

  void EditCut();
  void EditCopy();
  void EditPaste();
  void EditUndo();
  void InsertVariable();

  bool HasContent() const override;
  void Notify(ProblemEvent event) override;
  bool FinishEditing() override;
  EditState StateOf(EditOperation operation) const override;
  void Perform(EditOperation operation) override;
  bool CanPrint() const override;
  void Print(PrintJob& job, int tab) override;

 protected:
  QRect DefaultPlacement(const QSize& workspace) const override;
  void showEvent(QShowEvent* event) override;

 private:
  void Load();
  void ShowRendered();
  void StoreEdits();
  void ToggleFormat(QAction* action);

  TReportEdit* editor_;
  QAction* edit_action_;
  std::vector<QAction*> format_actions_;
  bool editing_ = false;
  bool edited_ = false;  // the text differs from g_report.RichText
};

}  // namespace zor
