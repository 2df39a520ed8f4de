#pragma once

// The dialog of an audio-visual button: its file, how it plays, and where and how large it stands. A box of
// the place takes a number or the name of a variable that is to give it.

#include <QSize>
#include <array>
#include <optional>

#include "desktop/toolkit/dialog.h"
#include "engine/diagram/diagram.h"
#include "engine/diagram/place_entry.h"

class QCheckBox;
class QLineEdit;

namespace zor {

class TDiagAVIDlg : public TDlgForm {
 public:
  TDiagAVIDlg(const PlotButtonRec& button, bool new_button);

  // The button as the dialog leaves it.
  PlotButtonRec Result;

 protected:
  bool Apply() override;
  // Leaving "Lock aspect ratio" makes the height follow the width.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Browse();
  void FileChanged();
  // With the aspect locked, one side follows the other by the movie's frame.
  void WidthLeft();
  void HeightLeft();
  void LockLeft();
  bool KeepAspect(QLineEdit* from, QLineEdit* to, int from_frame, int to_frame);

  QLineEdit* file_;
  QCheckBox* sound_;
  QCheckBox* repeat_;
  QCheckBox* lock_;
  QCheckBox* controls_;
  QLineEdit* left_;
  QLineEdit* top_;
  QLineEdit* width_;
  QLineEdit* height_;
  int movie_width_ = 0;
  int movie_height_ = 0;
};

// The new audio-visual button that the tool offers.
PlotButtonRec NewMovieButton();

// The upper limits of left, top, width and height: the screen less 10 for a place, the screen for a size.
std::array<int, 4> PlaceLimits();
// Reads a place or size box; a refusal keeps the dialog open with the box in focus and the error sound.
std::optional<PlaceEntry> ReadPlaceBox(QLineEdit* box, int upper_limit, int current);

}  // namespace zor
