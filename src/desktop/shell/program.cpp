#include "desktop/shell/program.h"
#include "desktop/shell/dde_server.h"
#include "desktop/shell/textbook_menu.h"

#include <QApplication>
#include <QLoggingCategory>
#include <clocale>
#include <cstdlib>

#include "desktop/macros/interpreter.h"
#include "desktop/shell/about_box.h"
#include "desktop/shell/batch_host.h"
#include "desktop/shell/command_line.h"
#include "desktop/shell/desktop_host.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/shell/placement.h"
#include "desktop/shell/single_instance.h"
#include "desktop/toolkit/icons.h"
#include "engine/core/notify.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/substances.h"
#include "engine/documents/libraries/library_scan.h"
#include "engine/documents/startup.h"
#include "engine/documents/update_check.h"
#include "engine/platform/process.h"
#include "engine/units/default_units.h"

namespace zor {
namespace {

constexpr std::string_view kWelcomeFile = "HELLO.TXT";

void StartEngine(bool batch) {
  InitGlobals(ExecutablePath().parent_path());
  g_mode.BatchMode = batch;
  UseLocaleSeparators(LocaleDecimalSeparator());
  LoadDefaultVariableInfo();
  LoadStartupPreferences();
  g_update.Settings = ReadUpdateSettings(UserConfigurationFolder(), g_folders.ProgramFolder);
}

// What the user has added to the program. Ctrl skips it, in case one of the files is at fault.
void LoadUserAdditions() {
  if (!IsCtrlDown()) LoadUserPropertyFiles();
  ReadExternals();
}

int RunBatch(const CommandLine& line) {
  BatchHost host;
  StartEngine(true);
  // Never shown, but macros copy and print from its windows.
  const TZOR_D main_window;
  LoadUserAdditions();
  StartNewDocument();
  const MacroResult result = RunMacro(line.StartMacroFile, line.MacroArguments);
  // QUIT ends the program as its Exit command does, which asks nothing in a batch run.
  if (result == MacroResult::Quit) Exit1Click();
  return result == MacroResult::Failed ? EXIT_FAILURE : EXIT_SUCCESS;
}

void ShowMainWindow(TZOR_D& main_window, bool hidden) {
  if (hidden) return main_window.showMinimized();
  RestorePlacement(main_window, PlacementFile());
  main_window.show();
}

void LoadLibraries(bool with_splash) {
  if (!with_splash) return LoadUserAdditions();
  TAboutBox splash;
  splash.show();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  LoadUserAdditions();
  splash.WaitEvent();
}

void OpenStartFile(const CommandLine& line) {
  StartNewDocument();
  const Path welcome = g_folders.ProgramFolder / kWelcomeFile;
  if (!line.StartFile.empty() && !line.StartHidden) {
    const Path file = absolute(line.StartFile);
    UseFolderOf(file);
    OpenFileName(file);
  } else if (FileExists(welcome)) {
    OpenAsUntitled(welcome);
  }
}

int RunInteractive(const CommandLine& line) {
  DesktopHost host;
  StartEngine(false);

  std::optional<InstanceLock> lock;
  if (!line.AllowMultiple && !IsAltDown()) lock.emplace(UserConfigurationFolder());
  if (lock && !line.StartHidden && !CheckSingleInstance(*lock)) return EXIT_SUCCESS;

  const QString title = lock ? lock->InstanceTitle() : "ZOR";
  TZOR_D main_window(title);
  const DdeServer dde_server(title);
  ShowMainWindow(main_window, line.StartHidden);
  LoadLibraries(line.ShowSplash && !line.StartHidden);
  ChooseStartupTextbook();
  OpenStartFile(line);
  const int status = QApplication::exec();
  SaveDefaultUnits();
  if (!line.StartHidden) SavePlacement(main_window, PlacementFile());
  return status;
}

}  // namespace

int ProgramMain(int argc, char** argv) {
  const CommandLine line = ParseCommandLine({argv + 1, argv + argc});
  // Qt is told through its arguments, which programs that we start do not inherit as they would a variable.
  std::string platform_option = "-platform", no_display = "offscreen";
  char* qt_arguments[] = {argv[0], platform_option.data(), no_display.data(), nullptr};
  int qt_argument_count = line.IsBatch() ? 3 : 1;
  // Standard error is for the macro's messages, not for remarks on a desktop that the run does not use.
  if (line.IsBatch()) QLoggingCategory::setFilterRules("*.warning=false");
  const QApplication application(qt_argument_count, qt_arguments);
  std::setlocale(LC_NUMERIC, "C");  // Qt has just set the user's, which outside libraries do not expect
  QApplication::setApplicationName("ZOR");
  QApplication::setWindowIcon(Icon("zor"));
  return line.IsBatch() ? RunBatch(line) : RunInteractive(line);
}

}  // namespace zor
