#pragma once

// "Format Text Item": makes and edits the text items of a plot: a text with codes, the value of a variable
// or the integral of a curve, with its face, size, colour, style, orientation, background and frame; a
// legend entry of a curve, or a label pinned to one of its points; its frame of a time sequence. With
// several items selected it formats them all. It writes into the items as it goes, and Cancel puts back
// what it changed.

#include <functional>
#include <vector>

#include "desktop/toolkit/dialog.h"
#include "engine/plot/plot.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace zor {

class TPlotTextDlg : public TDlgForm {
 public:
  // A new item of plot `plot_no` when `new_item`; else item `item_index`, or with several `selected` items
  // all of them. `changed` repaints the Plot window.
  TPlotTextDlg(int plot_no, bool new_item, int item_index = 0, std::vector<int> selected = {},
               std::function<void()> changed = {});
  ~TPlotTextDlg() override;

  void reject() override;

  // The buttons of the format group and the symbol picker, as a click gives them.
  void BoldButtonClick();
  void ItalicButtonClick();
  void UnderlineButtonClick();
  void SubscriptBClick();
  void SuperscriptBClick();
  void NewLineBClick();
  void ApplyBtnClick();
  void DeleteBtnClick();
  // Cell 1 to 24 of picker table 1 to 3; 0 or beyond the grid inserts nothing.
  void PickSymbol(int table, int cell);
  // What leaving the size box does.
  void SizeVExit();

  int ItemIndex() const { return item_index_; }
  QLineEdit* TextEdit() const { return text_edit_; }
  QLineEdit* SizeV() const { return size_; }
  QComboBox* SFontBox() const { return font_; }
  QComboBox* ColorBox() const { return color_; }
  QComboBox* VariableBox() const { return variable_box_; }
  QComboBox* LegendBox() const { return legend_; }
  QComboBox* PlotListBox() const { return plot_list_; }
  QSpinBox* SpinIndex() const { return spin_index_; }
  QSpinBox* SpinFrame() const { return spin_frame_; }
  QComboBox* EqualGreaterCB() const { return equal_greater_; }
  QRadioButton* TextRB() const { return text_rb_; }
  QRadioButton* ZORVarRB() const { return var_rb_; }
  QRadioButton* IntegralRB() const { return integral_rb_; }
  QRadioButton* AngleRB() const { return angle_rb_; }
  QRadioButton* VerticalBox() const { return vertical_; }
  QCheckBox* BoldCB() const { return bold_cb_; }

 protected:
  bool Apply() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Preview;
  class SymbolPicker;

  MPRRec* Plot() const;
  PlotTextRec* Item() const;
  int TextCount() const;
  bool Several() const { return selected_count_ > 1; }

  void BuildControls();
  void Activate();
  void HandleTextVar();
  void FillPlotListBox();
  void FillLegendBox();
  void PlotListBoxChange();
  void VariableBoxChange();
  void TextRBClick();
  void ZORVarRBClick();
  void IntegralRBClick();
  // A face, or a legend entry, was chosen.
  void SFontBoxChange(bool face);
  void ColorBoxChange();
  void CheckInclined();
  void TextEditChange();
  void ToggleStyle(std::string_view code, bool& item_flag);
  void WrapSelection(const QString& before, const QString& after);
  void EnableLineCodes(bool enabled);
  bool Commit();
  void RemoveItemsFrom(int first);
  void Changed();

  int plot_no_;
  bool new_item_;
  int item_index_;
  int first_new_index_ = 0;
  std::vector<int> selected_;
  int selected_count_ = 0;
  PlotTextRec saved_item_;
  std::vector<PlotTextRec> saved_selected_;  // the other selected items, for Cancel
  int item_font_ = 0;
  int item_size_ = 12;
  int item_color_ = 0;
  bool item_bold_ = false;
  bool item_italic_ = false;
  bool item_underline_ = false;
  bool pending_item_ = false;
  bool input_error_ = false;
  bool filling_ = false;  // the controls are being filled, not changed by the user
  std::function<void()> changed_;

  QLineEdit* text_edit_ = nullptr;
  QGroupBox* text_group_ = nullptr;
  QGroupBox* kind_group_ = nullptr;
  QRadioButton* text_rb_ = nullptr;
  QRadioButton* var_rb_ = nullptr;
  QRadioButton* integral_rb_ = nullptr;
  QWidget* var_info_ = nullptr;
  QComboBox* variable_box_ = nullptr;
  QCheckBox* show_name_ = nullptr;
  QCheckBox* show_units_ = nullptr;
  QCheckBox* auto_update_ = nullptr;
  QGroupBox* format_group_ = nullptr;
  QComboBox* font_ = nullptr;
  QLineEdit* size_ = nullptr;
  QComboBox* color_ = nullptr;
  std::vector<QToolButton*> code_buttons_;  // bold, italic, underline, superscript, subscript, new line
  std::vector<QToolButton*> symbol_buttons_;
  QCheckBox* bold_cb_ = nullptr;
  QCheckBox* italic_cb_ = nullptr;
  QCheckBox* underline_cb_ = nullptr;
  QRadioButton* horizontal_ = nullptr;
  QRadioButton* vertical_ = nullptr;
  QRadioButton* angle_rb_ = nullptr;
  QSpinBox* orientation_ = nullptr;
  QCheckBox* opaque_ = nullptr;
  QCheckBox* frame_ = nullptr;
  QLabel* legend_label_ = nullptr;
  QComboBox* legend_ = nullptr;
  Preview* preview_ = nullptr;
  SymbolPicker* picker_ = nullptr;
  QGroupBox* animation_ = nullptr;
  QSpinBox* spin_frame_ = nullptr;
  QComboBox* equal_greater_ = nullptr;
  QGroupBox* point_group_ = nullptr;
  QComboBox* plot_list_ = nullptr;
  QSpinBox* spin_index_ = nullptr;
  QSpinBox* spin_x_ = nullptr;
  QSpinBox* spin_y_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* delete_ = nullptr;
};

// "Add text": a new item in plot `plot_no`. True when OK added it.
bool AddPlotText(int plot_no, std::function<void()> changed = {});
// Properties of item `item_index`, or of all `selected` items. True when the texts changed.
bool EditPlotText(int plot_no, int item_index, std::vector<int> selected, std::function<void()> changed = {});

}  // namespace zor
