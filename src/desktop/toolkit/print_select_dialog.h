#pragma once

#include <vector>

#include "desktop/toolkit/dialog.h"

class QListWidget;

namespace zor {

// Unchecked for none, Checked for all, else PartiallyChecked.
Qt::CheckState StateOfTicks(const std::vector<bool>& ticks);

inline constexpr int kPrintSelectHelpTopic = 206;

// Chooses which tabs of a window are printed. Only OK changes `ticks`, which has one entry for each. A help
// topic of 0 leaves the dialog the topic of the command that opens it.
class TPrintSelectDlg : public TDlgForm {
 public:
  TPrintSelectDlg(const QString& caption, const QStringList& entries, std::vector<bool>& ticks,
                  int help_topic = kPrintSelectHelpTopic);

 protected:
  bool Apply() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TickAll(Qt::CheckState state);

  std::vector<bool>& ticks_;
  QListWidget* list_;
  bool box_toggled_ = false;
};

}  // namespace zor
