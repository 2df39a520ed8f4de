#pragma once

// What a printout is made of.

#include <QStringList>
#include <string_view>
#include <vector>

#include "engine/core/host.h"

namespace zor {

class PrintJob;
class TGForm;

struct PrintableWindow {
  ChildWindowTag Tag;
  std::string_view MacroName;
  const char* Caption;
  const char* SelectCaption = nullptr;  // of the dialog that chooses among its tabs
  int SelectHelpTopic = 0;              // of that dialog; 0 takes the Print command's
};

// In the order of printing.
inline constexpr PrintableWindow kPrintableWindows[] = {
    {ChildWindowTag::Equations, "Equations", "&Equations"},
    {ChildWindowTag::FormattedEquations, "Formatted", "&Formatted equations"},
    {ChildWindowTag::Solution, "Solution", "&Solution", "Select Solution Windows to print"},
    {ChildWindowTag::Arrays, "Arrays", "&Arrays table"},
    {ChildWindowTag::Residuals, "Residuals", "&Residuals"},
    {ChildWindowTag::Debug, "Debug", "Debu&g"},
    {ChildWindowTag::Parametric, "Parametric", "Parametric &tables", "Select Parametric Tables to print"},
    {ChildWindowTag::Lookup, "Lookup", "&Lookup tables", "Select Lookup Tables to print", 174},
    {ChildWindowTag::Integral, "Integral", "&Integral tables", "Select Integral Tables to print"},
    {ChildWindowTag::Diagram, "Diagram", "&Diagram", "Select Diagram Windows to print"},
    {ChildWindowTag::Plot, "Plots", "Pl&ots", "Select Plots to print"},
    {ChildWindowTag::Report, "Report", "Re&port"},
};

// The captions of the tabs that can be printed now. A window without tabs has one, with an empty caption.
QStringList PrintableTabs(const TGForm* window);

struct PrintPlan {
  struct Item {
    ChildWindowTag Window;
    int Tab = 0;
  };

  std::vector<Item> Items;
  bool PageBreaks = false;  // each item begins a page

  void Print(PrintJob& job) const;
};

}  // namespace zor
