#pragma once

#include <vector>

#include "desktop/toolkit/dialog.h"
#include "engine/diagram/diagram.h"
#include "engine/equations/variable.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTextEdit;
class QToolButton;

namespace zor {

class TDiagramForm;
class ColorPanel;

// Makes and changes the text items of a diagram window: static text, inputs and outputs of variables, and
// formatted text. It works on the items in place, and puts them back as they were when it is cancelled.
class TDiagTextDlg : public TDlgForm {
 public:
  // With no item it makes a new one; with several selected it changes what they have in common.
  TDiagTextDlg(TDiagramForm& window, DiagramItemId item);
  ~TDiagTextDlg() override;

  // The item that OK made or changed.
  DiagramItemId Item() const { return current_; }

  void reject() override;

 protected:
  bool Apply() override;

 private:
  void BuildControls();
  void LoadFromItem(const DiagramTextRec& item);
  void ChooseKind(TextItemKind kind);
  void ChooseFormattedText();
  void FitToShownControls();
  void AddFormattedText();
  void FillList();
  void SetStringList();
  void ListBox1Click();
  bool NewStringVariable();
  void EditStrings();
  int TabPosition();
  void SetTabPosition();
  void InsertCode(const QString& before, const QString& after);
  void ShowSymbolGrid(int grid);
  void ApplyClick();
  void DeleteBtnClick();
  bool ApplyTo(DiagramTextRec& item);
  bool ApplyToSelected();
  bool BindName(DiagramTextRec& item);
  // The captions of what a name binds to variables are underlined while the item has a name.
  void NameEditChange();

  DiagramTextRec* Current() const;
  bool IsUntouchedNewText() const;
  bool IsWaitingNewItem() const;
  bool ApplyItem(bool closing);
  int ChosenVarNo() const;
  const VariableRec* ChosenVariable() const;
  TextItemKind Kind() const;

  TDiagramForm& window_;
  DiagramItemId current_ = 0;
  DiagramTextRec opening_;                 // the item as it was, to tell what the user changed
  std::vector<DiagramTextRec> list_copy_;  // the whole list, for Cancel
  bool new_item_ = false;
  bool applied_ = false;
  // The variable chosen when New made the waiting item: choosing another fills that item in.
  int carried_var_ = 0;
  bool several_ = false;
  int tab_at_opening_ = 0;

  QRadioButton* text_rb_;
  QRadioButton* input_rb_;
  QRadioButton* output_rb_;
  QRadioButton* formatted_rb_;
  QTextEdit* rich_edit_;  // the text of a new formatted text
  QGroupBox* look_group_;
  QLineEdit* text_edit_;
  QGroupBox* variable_group_;
  QListWidget* list_box_;
  QCheckBox* hide_arrays_;
  QCheckBox* show_name_;
  QCheckBox* show_units_;
  QPushButton* edit_button_;
  QCheckBox* draw_subs_;
  QSpinBox* tab_edit_;
  QLabel* tab_label_;
  QComboBox* font_box_;
  QLineEdit* size_edit_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QCheckBox* underline_;
  QCheckBox* opaque_;
  QCheckBox* frame_;
  QCheckBox* hide_;
  QRadioButton* horizontal_;
  QRadioButton* vertical_;
  ColorPanel* fill_color_;
  ColorPanel* text_color_;
  QLabel* color_label_ = nullptr;
  QLabel* left_label_ = nullptr;
  QLabel* top_label_ = nullptr;
  QGroupBox* position_group_;
  QLineEdit* left_edit_;
  QLineEdit* top_edit_;
  QGroupBox* name_group_;
  QLineEdit* name_edit_;
  QGroupBox* format_group_;
  QGroupBox* type_group_;
  QPushButton* apply_button_;
  QPushButton* delete_button_;
};

}  // namespace zor
