#pragma once

#include <optional>

#include "desktop/toolkit/dialog.h"
#include "engine/plot/colors.h"
#include "engine/plot/plot.h"
#include "engine/tables/table.h"

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QSlider;
class QSpinBox;

namespace zor {

struct TabInfo {
  std::string Title;
  std::string Description;
  bool PrintDescription = false;
  ColorRef Color = kButtonFaceColor;
  int Position = 1;
  // A plot's time-sequence display.
  PlotAnimation Animation = PlotAnimation::Off;
  int AnimationSpeed = kDefaultAnimationSpeed;

  static constexpr int kDefaultAnimationSpeed = 20;
};

// What a right click on a tab opens. It changes nothing itself: the caller acts on the result.
class TTabInfoDlg : public TDlgForm {
 public:
  enum Result { Delete = Accepted + 1, Duplicate, Save };

  // `subject` is what the tab holds: "table".
  TTabInfoDlg(const QString& caption, const QString& subject, const TabInfo& info, int tab_count);

  TabInfo Info() const;

  // For a plot's tab: its time-sequence display, and templates that carry another plot's look over to it.
  // Cancel takes back every template applied meanwhile.
  void ForPlot(MPRRec& plot);
  void reject() override;

 private:
  bool Apply() override;
  void AddAnimation(const PlotSettingsRec& settings);
  void AddTemplates();
  void AddDescription(const QString& subject, const TabInfo& info);
  void SetColor(ColorRef color);

  QLineEdit* title_;
  QSpinBox* position_;
  QPushButton* color_button_;
  QPlainTextEdit* description_;
  QCheckBox* print_description_;
  ColorRef color_ = kButtonFaceColor;

  MPRRec* plot_ = nullptr;
  std::optional<MPRRec> plot_before_templates_;
  QGroupBox* animation_ = nullptr;
  QSlider* speed_ = nullptr;
  QCheckBox* loop_ = nullptr;
};

// Stores what the dialog says of a plot's time-sequence display.
void StorePlotAnimation(MPRRec& plot, const TabInfo& info);

// Runs the dialog for a Parametric or Lookup table, and does what was asked.
void EditTableInfo(TableRec& table);

}  // namespace zor
