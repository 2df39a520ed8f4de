#pragma once

// The dialogs of drawn lines and arrows ("Plot Line Characteristics") and of rectangles, ellipses and
// pictures ("Plot Object Characteristics"). Plots and diagram windows share them: each tells the dialog
// whose objects it edits through an ObjectDialogOwner.

#include <QWidget>
#include <functional>
#include <vector>

#include "desktop/toolkit/dialog.h"
#include "engine/plot/plot.h"
#include "engine/plotsetup/drawn_object_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace zor {

// Whose objects a dialog edits: the shown plot's, or one diagram window's.
class ObjectDialogOwner {
 public:
  virtual ~ObjectDialogOwner() = default;

  // The selected objects, in drawing order.
  virtual std::vector<PlotObjectRec*> SelectedObjects() = 0;
  // Removes the selected objects that `which` accepts.
  virtual void RemoveSelected(const std::function<bool(const PlotObjectRec&)>& which) = 0;
  virtual void UnselectAll() = 0;
  virtual void Repaint() = 0;

  // A diagram window keeps an undo copy while the dialog is open, and offers names, angles and hiding.
  virtual bool IsDiagram() const { return false; }
  virtual void MakeBackup() {}
  virtual void DisposeBackup() {}
  // Whether the plot plays as a time sequence, so that objects have frames.
  virtual bool Animated() const { return false; }
  // What "Set width to fill window" makes the width.
  virtual int ClientWidth() const { return 0; }
};

// The objects of a plot, selected by their Selected flag.
class PlotObjectsOwner : public ObjectDialogOwner {
 public:
  PlotObjectsOwner(MPRRec& plot, std::function<void()> repaint) : plot_(plot), repaint_(std::move(repaint)) {}

  std::vector<PlotObjectRec*> SelectedObjects() override;
  void RemoveSelected(const std::function<bool(const PlotObjectRec&)>& which) override;
  void UnselectAll() override;
  void Repaint() override {
    if (repaint_) repaint_();
  }
  bool Animated() const override { return plot_.Settings.AnimationMode != PlotAnimation::Off; }

 private:
  MPRRec& plot_;
  std::function<void()> repaint_;
};

// A picture of the five arrow kinds; a press picks one.
class ArrowSamples : public QWidget {
 public:
  explicit ArrowSamples(std::function<void(ArrowHead)> picked);
  void Show(int size, bool double_arrow);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::function<void(ArrowHead)> picked_;
  int size_ = kDefaultArrowSize;
  bool double_ = false;
};

class ColorPanel;

// The Line dialog, on the first selected line of its owner.
class TPlotLineDlg : public TDlgForm {
 public:
  explicit TPlotLineDlg(ObjectDialogOwner& owner);
  ~TPlotLineDlg() override;

  // False when the owner has no selected line: the dialog is then not shown.
  bool HasLine() const { return line_ != nullptr; }
  void reject() override;

  LineForm ReadForm() const;
  void SetArrowKind(ArrowHead kind);

  QLineEdit* NameEdit() const { return name_; }
  QLineEdit* EndEdit(int i) const { return ends_[i]; }
  QComboBox* LineBox() const { return line_box_; }
  ColorPanel* LineColorBox() const { return color_; }
  QSpinBox* SpinFrame() const { return frame_; }
  QComboBox* EqualGreaterCB() const { return equal_greater_; }
  QSlider* SizeBar() const { return size_bar_; }
  QGroupBox* AnimationGroup() const { return animation_; }

 protected:
  bool Apply() override;

 private:
  void DeleteClick();
  void NameEditChange();

  ObjectDialogOwner& owner_;
  PlotObjectRec* line_ = nullptr;
  int selected_count_ = 0;

  std::array<QRadioButton*, 5> kinds_ = {};
  ArrowSamples* samples_ = nullptr;
  QSlider* size_bar_ = nullptr;
  QCheckBox* double_arrow_ = nullptr;
  QComboBox* line_box_ = nullptr;
  ColorPanel* color_ = nullptr;
  std::array<QLineEdit*, 4> ends_ = {};
  std::vector<QWidget*> bound_captions_;
  QCheckBox* locked_ = nullptr;
  QCheckBox* hide_ = nullptr;
  QGroupBox* animation_ = nullptr;
  QSpinBox* frame_ = nullptr;
  QComboBox* equal_greater_ = nullptr;
  QGroupBox* name_group_ = nullptr;
  QLineEdit* name_ = nullptr;
};

// The Object dialog, on the first selected rectangle, ellipse or picture (or embedded control of a diagram).
class TPlotBoxDlg : public TDlgForm {
 public:
  explicit TPlotBoxDlg(ObjectDialogOwner& owner);
  ~TPlotBoxDlg() override;

  bool HasObject() const { return object_ != nullptr; }
  void reject() override;

  BoxForm ReadForm() const;

  QLineEdit* LeftE() const { return place_[0]; }
  QLineEdit* TopE() const { return place_[1]; }
  QLineEdit* WidthE() const { return place_[2]; }
  QLineEdit* HeightE() const { return place_[3]; }
  QCheckBox* AspectCB() const { return aspect_; }
  QLineEdit* AngleEdit() const { return angle_; }
  QLineEdit* NameEdit() const { return name_; }
  QComboBox* LineBox() const { return line_box_; }
  QComboBox* FillStyleBox() const { return fill_box_; }
  ColorPanel* FillColorBox() const { return fill_color_; }
  QSlider* CurveBar() const { return curve_bar_; }

 protected:
  bool Apply() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Facsimile;

  void DeleteClick();
  void NameEditChange();
  void SizeEdited(int changed);
  void FillStyleChosen();
  void FillColorChosen();

  ObjectDialogOwner& owner_;
  PlotObjectRec* object_ = nullptr;
  int selected_count_ = 0;
  std::array<QString, 2> remembered_size_;  // width and height when a size edit got the focus
  bool updating_size_ = false;

  QGroupBox* type_group_ = nullptr;
  Facsimile* facsimile_ = nullptr;
  QSlider* curve_bar_ = nullptr;
  QGroupBox* line_group_ = nullptr;
  QComboBox* line_box_ = nullptr;
  ColorPanel* line_color_ = nullptr;
  QGroupBox* fill_group_ = nullptr;
  QComboBox* fill_box_ = nullptr;
  ColorPanel* fill_color_ = nullptr;
  QCheckBox* transparent_ = nullptr;
  QGroupBox* location_group_ = nullptr;
  std::array<QLineEdit*, 4> place_ = {};
  QCheckBox* aspect_ = nullptr;
  QGroupBox* angle_group_ = nullptr;
  QLineEdit* angle_ = nullptr;
  QLabel* angle_mark_ = nullptr;
  QGroupBox* name_group_ = nullptr;
  QLineEdit* name_ = nullptr;
  std::vector<QWidget*> bound_captions_;
  QCheckBox* locked_ = nullptr;
  QCheckBox* hide_ = nullptr;
  QCheckBox* picture_transparent_ = nullptr;
  QCheckBox* fill_window_ = nullptr;
  QGroupBox* animation_ = nullptr;
  QSpinBox* frame_ = nullptr;
  QComboBox* equal_greater_ = nullptr;
};

// Opens the dialog that fits the first selected object of the owner: the Line dialog for a line, else the
// Object dialog. True when OK or Delete changed something.
bool EditDrawnObjects(ObjectDialogOwner& owner, ObjectKind kind);

// Gives the Plot window its line, object and text dialogs.
void InstallPlotItemDialogs();

}  // namespace zor
