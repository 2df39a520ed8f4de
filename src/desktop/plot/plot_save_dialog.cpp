/*
 * Adds a colour box and a resolution list to the file dialog and runs the save that uses them. The
 * constructor takes its starting values from the settings and from g_last_choice, which the
 * destructor writes back for the next dialog. SaveChosenPicture lends the dialog's choices to the
 * global settings for one save, since the save functions do not get them as arguments.
 */
#include "desktop/plot/plot_save_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>
#include <cctype>

#include "desktop/plot/plot_export.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/file_search.h"
#include "engine/core/preferences.h"
#include "engine/core/settings.h"
#include "engine/plot/plot.h"

namespace zor {
namespace {

constexpr const char* kPictureKinds =
    "Bitmap (*.bmp);;JPEG (*.jpg);;TIFF (*.tif);;Picture (enhanced metafile) (*.emf);;Picture (*.wmf)";

// What the last save chose, proposed to the next.
struct LastChoice {
  // Index into the filters of kPictureKinds, counted from 0, so it depends on their order.
  int Kind = 0;
  int Resolution = 0;
};
LastChoice g_last_choice;

// Without a default folder the bare name is proposed; without a name the folder is left out too.
Path ProposedFile(const MPRRec& plot) {
  const Path name = ToPath(ToQString(ProposedPictureName(plot.Title)));
  const Path& folder = g_preferences.FolderList[kDefaultFileFolder];
  return folder.empty() || name.empty() ? name : folder / name;
}

}  // namespace

std::string ProposedPictureName(const std::string& plot_title) {
  std::string name;
  for (const char c : plot_title) {
    if (c == ':') {
      name += ' ';
    } else if (c != '"' && c != '/' && c != '\\') {
      name += c;
    }
  }
  // "pump.bmp" loses its extension, "Plot 1.5" and "T vs. P" keep what follows their point.
  const size_t dot = name.find_last_of('.');
  const auto letter = [](unsigned char c) { return std::isalpha(c) != 0; };
  // An ending goes only if it has one to four letters or digits, at least one of them a letter.
  // "pump.bmp" has 8 - 4 = 4 characters from the point on and becomes "pump". A leading point
  // stays, so this step cannot empty the name.
  if (dot != std::string::npos && dot > 0 && name.size() - dot <= 5 &&
      std::all_of(name.begin() + dot + 1, name.end(), [](unsigned char c) { return std::isalnum(c) != 0; }) &&
      std::any_of(name.begin() + dot + 1, name.end(), letter))
    name.erase(dot);
  return name;
}

TPlotSaveDialog::TPlotSaveDialog(const MPRRec& plot)
    : QFileDialog(DialogParent()),
      colour_(AddCheckBox(*this, "Save Plot in Color")),
      resolution_(new QComboBox) {
  colour_->setChecked(g_settings.Options.CopyPlotInColour);
  resolution_->addItems({"Default", "100 dpi", "300 dpi", "600 dpi", "1200 dpi"});
  resolution_->setCurrentIndex(g_last_choice.Resolution);
  resolution_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* grid = static_cast<QGridLayout*>(layout());
  const int row = grid->rowCount();
  grid->addWidget(new QLabel("Resolution:"), row, 0);
  grid->addWidget(resolution_, row, 1, Qt::AlignLeft);

  SetUpForSaving(*this, "Save Plot as", kPictureKinds, ProposedFile(plot));
  if (g_last_choice.Kind > 0) SelectKind(*this, g_last_choice.Kind);
}

TPlotSaveDialog::~TPlotSaveDialog() {
  // Remembered whether the picture was saved or not.
  g_last_choice = {std::max(ChosenKind(*this), 0), resolution_->currentIndex()};
}

// With nothing selected, value(0) gives an empty string and so an empty path.
Path TPlotSaveDialog::File() const { return ToPath(selectedFiles().value(0)); }

bool TPlotSaveDialog::InColour() const { return colour_->isChecked(); }

int TPlotSaveDialog::Resolution() const { return resolution_->currentIndex(); }

bool SaveChosenPicture(MPRRec& plot, const TPlotSaveDialog& dialog,
                       const std::function<bool(MPRRec&, const Path&)>& save) {
  const Path file = dialog.File();
  AddSearchDirectory(file.parent_path());
  OptionsRec& options = g_settings.Options;
  // Each exchange sets the dialog's choice and keeps the previous setting, which goes back after
  // the save whether it returned true or false.
  const bool colour = std::exchange(options.CopyPlotInColour, dialog.InColour());
  const int resolution = std::exchange(options.ClipboardResolution, dialog.Resolution());
  const bool saved = save ? save(plot, file) : SavePlotPicture(plot, file);
  options.CopyPlotInColour = colour;
  options.ClipboardResolution = resolution;
  return saved;
}

}  // namespace zor
