#pragma once

#include <functional>

#include <QFileDialog>
#include <string>

#include "engine/platform/files.h"

class QCheckBox;
class QComboBox;

namespace zor {

struct MPRRec;

// Chooses the picture file that a plot is saved to, and whether it is saved in colour and at what resolution.
// The kind and the resolution last chosen are proposed again, for as long as the program runs.
class TPlotSaveDialog : public QFileDialog {
 public:
  explicit TPlotSaveDialog(const MPRRec& plot);
  ~TPlotSaveDialog() override;

  Path File() const;
  bool InColour() const;
  // As the Preferences' resolution: 0 the default of the kind, 1 the screen's, 2 300 dpi, 3 600, 4 1200.
  int Resolution() const;

 private:
  QCheckBox* colour_;
  QComboBox* resolution_;
};

// Saves the plot to the chosen file, in colour and at the resolution chosen, which hold for this picture
// only.
// `save` writes the file, the plot's picture unless another is given (the frames of a time sequence).
bool SaveChosenPicture(MPRRec& plot, const TPlotSaveDialog& dialog,
                       const std::function<bool(MPRRec&, const Path&)>& save = {});

// The plot's name as a file name: no colons, quotes or slashes, and no extension of its own.
std::string ProposedPictureName(const std::string& plot_title);

}  // namespace zor
