/*
 * Lists the tabs of a window that can be printed, and prints a plan item by item; an item's Tab is
 * an index into that list.
 */
#include "desktop/shell/printing/print_plan.h"

#include "desktop/diagram/diagram_form.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/workspace.h"

namespace zor {
namespace {

// Fewer than these at the foot of a page would be little more than a heading.
constexpr int kLeastOpeningLines = 5;

}  // namespace

QStringList PrintableTabs(const TGForm* window) {
  if (!window || !window->CanPrint()) return {};
  if (window->Tag() == ChildWindowTag::Diagram)
    return static_cast<const TDiagramForm*>(window)->PrintCaptions();
  QStringList captions = window->TabCaptions();
  if (window->Tag() == ChildWindowTag::Plot) {
    for (int tab = 0; tab < captions.size(); ++tab) {
      // An unnamed third plot becomes "Plot 3", which a macro can then ask for.
      if (captions[tab].isEmpty()) captions[tab] = QString("Plot %1").arg(tab + 1);
    }
  }
  // The single empty caption lets callers' loops over tabs run once, with tab 0.
  return captions.empty() ? QStringList(QString()) : captions;
}

void PrintPlan::Print(PrintJob& job) const {
  for (const Item& item : Items) {
    if (job.Aborted()) return;
    job.SkipLine();
    PageBreaks ? job.NewPrintPage() : job.KeepTogether(kLeastOpeningLines);
    FindChild(item.Window)->Print(job, item.Tab);
  }
}

}  // namespace zor
