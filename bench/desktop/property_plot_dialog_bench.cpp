// Choosing a fluid in the Property Plot dialog, which asks the fluid for its default lines. Limit: 0.2 s.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

#include "bench/desktop/main_window_program.h"
#include "desktop/plotsetup/property_plot_dialog.h"
#include "desktop/shell/desktop_host.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "engine/documents/startup.h"
#include "engine/platform/files.h"

namespace zor {
namespace {

// Opens the dialog once over a hidden main window and then times the choice of a fluid, with the
// events that follow it, switching between two fluids.
void ChooseFluidsInTurn(benchmark::State& state) {
  const MainWindowProgram program(MainWindowProgram::Shown::No, {}, MainWindowProgram::Host::Desktop);
  const QApplication& application = OffscreenApplication();
  TPropPlotDlg dialog;
  dialog.show();
  application.processEvents();
  QListWidget& fluids = *dialog.FluidList();
  // Both names must be in the list exactly as written, since front() needs at least one match.
  const int steam = fluids.row(fluids.findItems("Steam_IAPWS", Qt::MatchExactly).front());
  const int r134a = fluids.row(fluids.findItems("R134a", Qt::MatchExactly).front());
  bool flip = false;
  for (auto _ : state) {
    // Goes to steam on the first pass, R134a on the second and so on; choosing the current row
    // again would signal no change and time nothing.
    fluids.setCurrentRow((flip = !flip) ? steam : r134a);
    application.processEvents();
  }
  dialog.reject();
}
BENCHMARK(ChooseFluidsInTurn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
