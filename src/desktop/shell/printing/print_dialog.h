#pragma once

#include <deque>
#include <map>

#include "desktop/shell/printing/print_plan.h"
#include "desktop/toolkit/dialog.h"

class QCheckBox;
class QGridLayout;

namespace zor {

class PrinterPanel;

// What the Print dialog remembers from one time to the next.
struct PrintChoices {
  // By window and tab caption. Until the user has chosen, what is on the screen is printed.
  std::map<std::pair<ChildWindowTag, QString>, bool> Ticks;
  bool PageBreaks = false;
};
inline PrintChoices g_print_choices;

// Chooses the windows to print, shows the preview, and prints.
class TPrintDlg : public TDlgForm {
 public:
  TPrintDlg();

 protected:
  bool Apply() override;

 private:
  struct WindowRow {
    const PrintableWindow& Window;
    QStringList Tabs;
    std::vector<bool> Ticks;
    QCheckBox* Box;
  };

  void AddRow(QGridLayout& grid, const PrintableWindow& window);
  void TicksChanged(const WindowRow& row);
  void EnableButtons();
  PrintPlan Plan() const;
  void TakeOptions();
  void Preview();

  std::deque<WindowRow> rows_;
  PrinterPanel* printer_;
  QCheckBox* page_breaks_;
  QCheckBox* colour_;
  QPushButton* print_;
  QPushButton* preview_;
};

}  // namespace zor
