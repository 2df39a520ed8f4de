#pragma once

// The dialogs of the diagram's run-mode controls: check boxes, radio groups and the push buttons. Each is
// filled from its item, shown modally and, on OK, applied to the item by its caller; Delete ends it with
// kDeleteItem, and the caller then deletes the item.

#include <QCheckBox>
#include <QFont>
#include <QSpinBox>
#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include "desktop/toolkit/color_panel.h"
#include "desktop/toolkit/dialog.h"
#include "engine/diagram/diagram.h"

class QButtonGroup;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace zor {

inline constexpr int kDeleteItem = 3;

// Puts radio buttons of those captions into the box, down one column after another, and into `group`, by
// index. The box's earlier buttons go.
void FillRadioGroup(QGroupBox& box, QButtonGroup& group, const std::vector<QString>& captions, int columns);

// The name of a named item: what its ".left" variable is called before ".LEFT".
QString ItemNameOf(int left_var);

// What every control dialog has: place, name, Hide and Delete. The name binds the item's place and
// visibility to variables; the labels that it binds are underlined while one is typed.
class ControlDialog : public TDlgForm {
 public:
  ControlDialog(const QString& caption, bool new_item);

  int Left = 10;
  int Top = 10;
  bool Hidden = false;
  int HideVar = 0;
  std::array<int, 4> PositionVar = {};

 protected:
  // Whether the item is hidden, and the variables that its name binds, from its record and back.
  template <class Item>
  void ReadBindings(const Item& item) {
    Hidden = item.Hidden;
    HideVar = item.HideVar;
    PositionVar = item.PositionVar;
  }
  template <class Item>
  void WriteBindings(Item& item) const {
    item.Hidden = Hidden;
    item.HideVar = HideVar;
    item.PositionVar = PositionVar;
  }

  // Fills the common boxes from the fields; the dialogs call it when their own are set.
  void ShowCommon();
  // Left and top must be integers of at least 0.
  bool TakePlace();
  // The name: refused with the error sound, or bound; `suffixes` beyond the first three are the
  // dialog's own, and their variables are returned in order.
  std::optional<std::vector<int>> TakeName(const std::vector<std::string>& own_suffixes = {});
  void UnderlineWhenNamed(QLabel* label) { named_labels_.push_back(label); }
  QLayout* PlaceRow();

  QLineEdit* left_;
  QLineEdit* top_;
  QLineEdit* name_;
  QCheckBox* hide_;
  QPushButton* delete_ = nullptr;  // for an item that exists

 private:
  void NameChanged();
  std::vector<QLabel*> named_labels_;
};

// The size, colour, bold and italic of a check box's or radio group's caption. The records keep the style as
// 1 for bold plus 2 for italic.
struct CaptionFont {
  CaptionFont(int smallest, int largest, std::function<void()> color_chosen = {});

  // "Font": the size, "Text color" and its colour, Bold and Italic, then `more`.
  QGroupBox* Group(std::initializer_list<QWidget*> more = {}) const;
  QFont Font() const;

  template <class Item>
  void Show(const Item& item) const {
    Size->setValue(item.FontSize);
    Color->SetValue(item.FontColor);
    Bold->setChecked(item.FontStyle & 1);
    Italic->setChecked(item.FontStyle & 2);
  }
  template <class Item>
  void Take(Item& item) const {
    item.FontSize = Size->value();
    item.FontColor = Color->Value();
    item.FontStyle = (Bold->isChecked() ? 1 : 0) | (Italic->isChecked() ? 2 : 0);
  }

  QSpinBox* Size;
  ColorPanel* Color;
  QCheckBox* Bold;
  QCheckBox* Italic;
};

class TCheckBoxDlg : public ControlDialog {
 public:
  explicit TCheckBoxDlg(const CheckBoxRec* box);

  // The record as the dialog leaves it; its size is measured for the caption.
  CheckBoxRec Result;

 protected:
  bool Apply() override;

 private:
  QLineEdit* caption_;
  CaptionFont font_;
  QCheckBox* execute_;
  QPlainTextEdit* unchecked_;
  QPlainTextEdit* checked_;
};

// The width and height that a check box needs for its caption.
QSize SizeCheckBox(const CheckBoxRec& box);

class TRadioDlg : public ControlDialog {
 public:
  explicit TRadioDlg(const RadioGroupRec* group);

  RadioGroupRec Result;

  // The height of the preview for that many buttons, in columns, at that font size.
  static int PreviewHeight(int buttons, int columns, int font_size);

 protected:
  bool Apply() override;

 private:
  void SetButtonCount();
  void ChooseButton(int index);
  void StoreShownStatements();
  void UpdatePreview();

  QLineEdit* caption_;
  QSpinBox* buttons_;
  QSpinBox* columns_;
  CaptionFont font_;
  ColorPanel* back_color_;
  QCheckBox* execute_;
  QLineEdit* width_;
  QLineEdit* height_;
  QGroupBox* preview_;
  QButtonGroup* preview_buttons_;
  QGroupBox* button_group_;
  QLineEdit* button_caption_;
  QPlainTextEdit* statements_;
  std::vector<RadioButtonRec> rows_;
  int shown_ = -1;
};

// The entries of a glyph choice, as their index is stored.
enum class GlyphChoice { Plain, StandardIcon, Picture, Transparent };

// What the push buttons' dialogs have besides the place: the caption or picture, the size.
class ButtonDialog : public ControlDialog {
 public:
  ButtonDialog(const QString& caption, const PlotButtonRec& button, bool new_button, bool transparent_choice);

  PlotButtonRec Result;
  GlyphChoice Glyph() const;

 protected:
  // Caption, picture, size, Hide and the name, after place. A link reads each box with a check.
  bool TakeButton(bool width_height_bindings);
  QLayout* SizeRow();
  QLabel* caption_label_;
  QLineEdit* caption_;
  QComboBox* glyph_;
  QLineEdit* width_;
  QLineEdit* height_;

  // With a picture chosen, the caption box holds its file: clicking or tabbing into it chooses another.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FixCaption();
  void GlyphChanged();
  void ChoosePicture();
  GlyphChoice last_glyph_ = GlyphChoice::Plain;
};

// The glyph choice that a button shows.
GlyphChoice GlyphOf(const PlotButtonRec& button);

// A button that shows a plot of the Plot window, or a picture of the plot drawn in the diagram.
class TDiagPlotButtonDlg : public ButtonDialog {
 public:
  // A new item may still become either; an existing one stays what it is, a button or a plot picture.
  TDiagPlotButtonDlg(const PlotButtonRec& button, bool new_item, bool picture = false,
                     bool maintain_aspect = false);

  bool AsButton() const;
  bool MaintainAspect() const;

 protected:
  bool Apply() override;

 private:
  void ModeChanged();
  void TakeFrameSize();
  void KeepRatio(bool width_changed);
  QComboBox* plots_;
  QRadioButton* as_button_;
  QRadioButton* as_picture_;
  QCheckBox* maintain_aspect_;
  QGroupBox* picture_group_;
  double ratio_ = 1;
};

class TCalcButtonDlg : public ButtonDialog {
 public:
  TCalcButtonDlg(const PlotButtonRec& button, bool new_button);

 protected:
  bool Apply() override;

 private:
  void ActionChanged();
  QButtonGroup* action_;
  QComboBox* tables_;
  QCheckBox* skip_;
};

// Fills the table choice of a calculation: every Parametric table, then each by its tab, the current one
// chosen; for an action that solves a table, its stored choice (the first entry when there is no such entry).
void FillParametricTableChoices(QComboBox& box, int stored_choice, bool table_action);

class TPrintButtonDlg : public ButtonDialog {
 public:
  TPrintButtonDlg(const PlotButtonRec& button, bool new_button);

 protected:
  bool Apply() override;

 private:
  QRadioButton* at_once_;
};

class THelpButtonInfoDlg : public ButtonDialog {
 public:
  THelpButtonInfoDlg(const PlotButtonRec& button, bool new_button);

 protected:
  bool Apply() override;

 private:
  QLineEdit* help_file_;
};

class TLoadSaveButtonInfoDlg : public ButtonDialog {
 public:
  TLoadSaveButtonInfoDlg(const PlotButtonRec& button, bool new_button);

 protected:
  bool Apply() override;
};

class TDiagLinkButtonDlg : public ButtonDialog {
 public:
  TDiagLinkButtonDlg(const PlotButtonRec& button, bool new_button);

 protected:
  bool Apply() override;

 private:
  // The kinds whose operand is a file that a Browse button beside it chooses.
  static constexpr int kBrowsedKinds[] = {1, 2, 5};

  void KindChosen(int kind);
  void Browse(int kind);
  void ShowGlyphOptions();
  QButtonGroup* kinds_;
  QLineEdit* external_;
  QLineEdit* document_;
  QSpinBox* variant_;
  QComboBox* child_;
  QLineEdit* macro_;
  QComboBox* lookup_;
  std::array<QPushButton*, 6> browse_{};  // by kind
  QComboBox* icon_;
  QFormLayout* icon_row_ = nullptr;
};

}  // namespace zor
