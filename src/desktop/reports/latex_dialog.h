#pragma once

#include <QStringList>
#include <deque>
#include <filesystem>
#include <vector>

#include "desktop/toolkit/dialog.h"
#include "engine/core/host.h"

class QCheckBox;
class QLineEdit;

namespace zor {

// What goes into a LaTeX report, and what is done with it.
struct LatexRequest {
  struct Part {
    ChildWindowTag Window;
    int Tab = 0;
  };
  std::vector<Part> Parts;
  std::filesystem::path Tex;
  std::string Command = "pdflatex";
  bool MakePdf = false;
  bool ShowPdf = false;
};

// The windows that a report can hold, in the order of the print dialog, with the words of their macro lines.
struct LatexWindow {
  ChildWindowTag Tag;
  std::string_view MacroName;
  const char* Caption;
};
extern const std::vector<LatexWindow> kLatexWindows;

// The tabs of a window that can go into a report now; one empty caption for a window without tabs.
QStringList ReportableTabs(ChildWindowTag window);

// The LaTeX command that the dialog last used.
std::string LatexCommandSetting();

// Writes the .tex, and the PDF when asked. Messages go to the user; false after an error.
bool CreateLatexReport(const LatexRequest& request);
// "LaTeXReport Equations Solution Parametric='Table 1' FILE='model.tex' PDF".
std::string LatexMacroLine(const LatexRequest& request);

// The settings live in ZOR_TEX.ini, between runs.
class TMakeLatexDlg : public TDlgForm {
 public:
  TMakeLatexDlg();

 protected:
  bool Apply() override;

 private:
  struct Row {
    LatexWindow Window;
    QStringList Tabs;
    std::vector<bool> Ticks;
    QCheckBox* Box;
  };

  void AddRow(class QGridLayout& grid, const LatexWindow& window);
  void Browse();
  LatexRequest Request() const;
  void SaveSettings() const;

  // A deque, so that the handlers of each row can hold on to it while the later rows are added.
  std::deque<Row> rows_;
  QLineEdit* file_;
  QLineEdit* command_;
  QCheckBox* make_pdf_;
  QCheckBox* show_pdf_;
};

}  // namespace zor
