#pragma once

// The panel under a 3-D surface plot: grid planes and their places, the scale of each axis and of the camera,
// the resolution, the colouring and the standard views, and the drawing tools. Each control edits the shown
// plot's records, which the picture is drawn from.

#include <QFrame>
#include <array>

#include "engine/plot/plot.h"
#include "engine/plot/surface_grid.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace zor {

class TPlotForm;

class SurfacePanel : public QFrame {
 public:
  static constexpr int kHeight = 105;

  explicit SurfacePanel(TPlotForm& form);

  // The controls as the plot keeps them.
  void Load(const MPRRec& plot);

  QCheckBox* ShowAxesCB;
  QCheckBox* ShowLegendCB;
  QCheckBox* PerspectiveCB;
  QCheckBox* ColorCB;
  QCheckBox* LightingCB;  // hidden: the scene has no lighting
  QComboBox* LightingBox;
  QSlider* ColorBar1;
  QSlider* ResolutionTB;
  std::array<QSlider*, 3> ScaleTB = {};  // XScaleTB, YScaleTB, ZscaleTB
  QCheckBox* XGridLinesCB;
  QCheckBox* YGridLinesCB;
  QSlider* FocalLengthTB;
  std::array<QSlider*, 3> GridPosition = {};  // XGridPosition, YGridPosition, ZGridPosition
  std::array<QCheckBox*, 3> GridCB = {};      // XGridCB, YGridCB, ZGridCB
  std::array<QLineEdit*, 3> Value = {};       // XValue, YValue, ZValue
  QPushButton* TopBtn;
  QPushButton* FrontBtn;
  QPushButton* SideBtn;
  QToolButton* SpeedButton2;  // the tools of the 2-D tool bar: add text,
  QToolButton* Line3DBtn;     // line,
  QToolButton* Box3DBtn;      // rectangle,
  QToolButton* Circle3DBtn;   // ellipse
  QToolButton* Align3DBtn;    // and align
  QToolButton* HelpButton;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  MPRRec* Plot() const;
  PlotRec* Surface() const;
  // The picture follows the records; `document` marks the document changed.
  void Changed(bool document = true);
  void ShowPlaneValue(int axis);
  void ValueExit(int axis);
  void GridLimitsPopup(int axis);
  void ScaleLimitsPopup(int axis);
  void SetCamera(const std::array<Real, 3>& position);

  TPlotForm& form_;
  bool loading_ = false;
};

}  // namespace zor
