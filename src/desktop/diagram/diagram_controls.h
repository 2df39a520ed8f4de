#pragma once

// The buttons, check boxes and radio groups of a diagram window as widgets over its canvas. In edit mode a
// press selects and drags them and a right press opens their dialog; in run mode they act.

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <map>

#include "desktop/diagram/diagram_form.h"

class QButtonGroup;

namespace zor {

class TPlotButton : public QPushButton {
 public:
  TPlotButton(DiagramItemId id, QWidget* parent);
  DiagramItemId Id() const { return id_; }
  // Caption, glyph and font from the record.
  void Load(const PlotButtonRec& button);
  // The movie's current picture, which an audio-visual button shows over its whole face.
  void SetMovieGlyph(const QImage& frame);
  const QImage& MovieGlyph() const { return movie_glyph_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DiagramItemId id_;
  std::string glyph_source_;  // what the glyph was made from, so that it is made once
  QImage movie_glyph_;
};

class TmyCheckBox : public QCheckBox {
 public:
  TmyCheckBox(DiagramItemId id, QWidget* parent);
  DiagramItemId Id() const { return id_; }
  void Load(const CheckBoxRec& box);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DiagramItemId id_;
};

class TmyRadioGroup : public QGroupBox {
 public:
  TmyRadioGroup(DiagramItemId id, QWidget* parent);
  DiagramItemId Id() const { return id_; }
  void Load(const RadioGroupRec& group);
  QButtonGroup& Buttons() const { return *buttons_; }
  // Shows the choice of the record.
  void ShowChoice(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DiagramItemId id_;
  QButtonGroup* buttons_;
  std::vector<std::string> captions_;
  int columns_ = 0;
};

// Makes every diagram window that is created from now on show its controls.
void InstallDiagramControls();

// The glyph of a button of that kind with the standard picture.
QIcon StandardGlyph(const PlotButtonRec& button);

// The diagram's list of standard images that a link button may show, by `IconIndex`: 2 is a new link's,
// 30 a load button's, 31 a save button's. Null outside the list.
inline constexpr int kDiagramImageCount = 36;
QIcon DiagramImage(int index);

// The tool bar's commands that add controls to the window.
void AddCheckBoxClick(TDiagramForm& window);
void AddRadioGroupClick(TDiagramForm& window);
void MakeCalcButtonClick(TDiagramForm& window);
void MakePrintButtonClick(TDiagramForm& window);
void AddHelpBtnClick(TDiagramForm& window);
void MakeSaveButtonClick(TDiagramForm& window);
void MakeLoadButtonClick(TDiagramForm& window);
void ZORLinkClick(TDiagramForm& window);
// An audio-visual button, which plays a movie or a sound.
void MovieButtonClick(TDiagramForm& window);
// A button that shows a plot, or a picture of the plot; only while there are plots.
void PlotButtonClick(TDiagramForm& window);

// The dialog of a plot picture drawn in the diagram: its plot, place, size and aspect; Delete removes it.
// False when it was deleted.
bool EditPlotPicture(TDiagramForm& window, DiagramItemId object);

// The plot pictures of the diagram are drawn again from their plots.
void UpdateDiagPlots();

// Pictures of the window's controls where paper and picture files need them; buttons only on paper.
std::vector<QRect> ControlPictureRects(int window_no, bool run_mode);
void PaintControlPictures(QPainter& painter, int window_no, bool run_mode, bool with_buttons);

// Opens the dialog of the control; false when it was deleted or is gone.
bool EditControl(TDiagramForm& window, DiagramItemId id);

}  // namespace zor
