#pragma once

#include "desktop/toolkit/dialog.h"
#include "engine/plot/colors.h"
#include "engine/tables/table.h"

class QCheckBox;
class QPlainTextEdit;
class QSpinBox;

namespace zor {

struct TabInfo {
  std::string Title;
  std::string Description;
  bool PrintDescription = false;
  ColorRef Color = kButtonFaceColor;
  int Position = 1;
};

// What a right click on a tab opens. It changes nothing itself: the caller acts on the result.
class TTabInfoDlg : public TDlgForm {
 public:
  enum Result { Delete = Accepted + 1, Duplicate, Save };

  // `subject` is what the tab holds: "table".
  TTabInfoDlg(const QString& caption, const QString& subject, const TabInfo& info, int tab_count);

  TabInfo Info() const;

 private:
  bool Apply() override;
  void AddDescription(const QString& subject, const TabInfo& info);
  void SetColor(ColorRef color);

  QLineEdit* title_;
  QSpinBox* position_;
  QPushButton* color_button_;
  QPlainTextEdit* description_;
  QCheckBox* print_description_;
  ColorRef color_ = kButtonFaceColor;
};

// Runs the dialog for a Parametric or Lookup table, and does what was asked.
void EditTableInfo(TableRec& table);

}  // namespace zor
