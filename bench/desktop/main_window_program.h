#pragma once

// The program's main window, off-screen, for the benchmarks that work through its windows and commands.

#include <QSize>
#include <memory>

#include "bench/desktop/offscreen_program.h"
#include "desktop/shell/desktop_host.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "engine/core/run_state.h"

namespace zor {

// A main window of one benchmark's own, on a new document: shown, at `size` when one is given, or hidden;
// with the desktop's host, which answers the program's questions as the user's windows would, or none.
class MainWindowProgram {
 public:
  enum class Shown { Yes, No };
  enum class Host { None, Desktop };

  explicit MainWindowProgram(Shown shown = Shown::Yes, QSize size = {}, Host host = Host::None) {
    StartOffscreenProgram();
    if (host == Host::Desktop) host_ = std::make_unique<DesktopHost>();
    main_window_ = std::make_unique<TZOR_D>();
    if (size.isValid()) main_window_->resize(size);
    if (shown == Shown::Yes) main_window_->show();
    StartNewDocument();
  }

  TZOR_D& MainWindow() const { return *main_window_; }

 private:
  std::unique_ptr<DesktopHost> host_;
  std::unique_ptr<TZOR_D> main_window_;
};

// One main window for all the benchmarks of a program, in batch mode so that nothing asks the user; each call
// starts a new document in it.
inline TZOR_D& SharedProgram() {
  static TZOR_D* const main_window = [] {
    StartOffscreenProgram();
    static const DesktopHost host;
    auto* window = new TZOR_D;
    g_mode.BatchMode = true;
    return window;
  }();
  StartNewDocument();
  return *main_window;
}

}  // namespace zor
