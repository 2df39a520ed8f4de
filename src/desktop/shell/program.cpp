#include "desktop/shell/program.h"
#include "desktop/shell/dde_server.h"
#include "desktop/shell/textbook_menu.h"

#include <QApplication>
#include <QLoggingCategory>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "desktop/macros/interpreter.h"
#include "desktop/shell/about_box.h"
#include "desktop/shell/batch_host.h"
#include "desktop/shell/calculation.h"
#include "desktop/shell/command_line.h"
#include "desktop/shell/desktop_host.h"
#include "desktop/shell/distributable/distributable_run.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/document_windows.h"
#include "desktop/shell/macro_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/shell/parametric_commands.h"
#include "desktop/shell/placement.h"
#include "desktop/shell/single_instance.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/plain_text_labels.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/notify.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/substances.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/documents/libraries/library_scan.h"
#include "engine/documents/startup.h"
#include "engine/documents/update_check.h"
#include "engine/platform/process.h"
#include "engine/units/default_units.h"

namespace zor {
namespace {

constexpr std::string_view kWelcomeFile = "HELLO.TXT";

// False when a distributable program is damaged or its password was not given: the program ends.
bool StartEngine(bool batch) {
  const Path program = ExecutablePath();
  if (InitGlobals(program.parent_path(), program) == DistributableStart::Ended) return false;
  g_mode.BatchMode = batch;
  // Its author may have asked for the decimal point whatever the region.
  const bool decimal_point = g_mode.DistributableMode && g_distributable.Record.USNumberFormat;
  UseLocaleSeparators(decimal_point ? "." : LocaleDecimalSeparator());
  LoadDefaultVariableInfo();
  // A distributable program runs with its author's settings, and neither reads nor writes the person's.
  if (!g_mode.DistributableMode) LoadStartupPreferences();
  g_update.Settings = ReadUpdateSettings(UserConfigurationFolder(), g_folders.ProgramFolder);
  return true;
}

// The model that a distributable program carries, and what the command line asks of it.
void StartDistributable(const std::vector<std::string>& arguments) {
  g_distributable.VariantNumber = ParseVariantSwitch(arguments);
  OpenVariant(g_distributable.VariantNumber);
}

// /SOLVE and /SOLVETABLE end the program once the solve is done.
bool SolveAndEnd(const CommandLine& line) {
  if (line.Solve == SolveOnStart::No) return false;
  if (line.Solve == SolveOnStart::Solve) {
    Solve1Click();
  } else {
    SolveTable1Click();
  }
  Exit1Click();
  return true;
}

// What the user has added to the program. Ctrl skips it, in case one of the files is at fault.
void LoadUserAdditions() {
  if (!IsCtrlDown()) LoadUserPropertyFiles();
  ReadExternals();
}

// The windows of a batch run are never shown, but macros copy, print and read from them, and the engine asks
// which of them are open. They are made when a line first needs one, and then learn of the problem as they
// would have at start-up.
void MakeBatchWindowsOnDemand(std::unique_ptr<TZOR_D>& main_window) {
  InstallWindowHooks();
  AddMacroCommands();
  MakeWindowsOnDemand([&main_window] {
    QApplication::setWindowIcon(Icon("zor"));
    main_window = std::make_unique<TZOR_D>();
    ShowChild(ChildWindowTag::Equations);
    // Made during a compile, they read what they show when it ends.
    if (!g_run.IsBusy()) NotifyWindows(ProblemEvent::Replaced);
  });
}

int RunBatch(CommandLine line, const std::vector<std::string>& arguments) {
  BatchHost host;
  if (!StartEngine(true)) return EXIT_FAILURE;
  if (g_mode.DistributableMode) line = ParseCommandLine(arguments, true);
  std::unique_ptr<TZOR_D> main_window;
  MakeBatchWindowsOnDemand(main_window);
  LoadUserAdditions();
  StartNewDocument();
  if (g_mode.DistributableMode) StartDistributable(arguments);
  const MacroResult result = RunMacro(line.StartMacroFile, line.MacroArguments);
  // QUIT ends the program as its Exit command does, which asks nothing in a batch run.
  if (result == MacroResult::Quit) Exit1Click();
  // A run that made no window has most likely never started fontconfig, and draws nothing more now.
  if (WindowsAreDue()) SkipFontSetUpAtExit();
  MakeWindowsOnDemand(nullptr);
  return result == MacroResult::Failed ? EXIT_FAILURE : EXIT_SUCCESS;
}

void ShowMainWindow(TZOR_D& main_window, bool hidden) {
  if (hidden) return main_window.showMinimized();
  // Older versions kept the place beside the program, for every user: read while the user has none.
  if (!RestorePlacement(main_window, PlacementFile()))
    RestorePlacement(main_window, g_folders.StartFolder / kPlacementFileName);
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

int RunInteractive(CommandLine line, const std::vector<std::string>& arguments) {
  QApplication::setWindowIcon(Icon("zor"));
  DesktopHost host;
  if (!StartEngine(false)) return EXIT_FAILURE;
  if (g_mode.DistributableMode) line = ParseCommandLine(arguments, true);

  std::optional<InstanceLock> lock;
  if (!line.AllowMultiple && !IsAltDown()) lock.emplace(UserConfigurationFolder());
  if (lock && line.AsksBesideAnotherCopy() && !CheckSingleInstance(*lock)) return EXIT_SUCCESS;

  const QString title = lock ? lock->InstanceTitle() : "ZOR";
  TZOR_D main_window(title);
  const DdeServer dde_server(title);
  ShowMainWindow(main_window, line.StartHidden);
  if (g_mode.DistributableMode) SetUpDistributableMenus(main_window);
  LoadLibraries(line.ShowSplash && !line.StartHidden);
  // The splash's loop may have served a QUIT already: the rest of the start is then left out.
  if (!dde_server.QuitRequested()) {
    if (g_mode.DistributableMode) {
      // It offers no textbooks, and opens nothing but its own documents.
      ShowStartupMessage();
      StartNewDocument();
      StartDistributable(arguments);
      if (SolveAndEnd(line)) return EXIT_SUCCESS;
    } else {
      ChooseStartupTextbook();
      OpenStartFile(line);
    }
  }
  const int status = dde_server.QuitRequested() ? EXIT_SUCCESS : QApplication::exec();
  SaveDefaultUnits();
  SavePlacement(main_window, PlacementFile(), line.StartHidden);
  return status;
}

}  // namespace

int ProgramMain(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const CommandLine line = ParseCommandLine(arguments);
  // Qt is told through its arguments, which programs that we start do not inherit as they would a variable.
  std::string platform_option = "-platform", no_display = "offscreen";
  char* qt_arguments[] = {argv[0], platform_option.data(), no_display.data(), nullptr};
  int qt_argument_count = line.IsBatch() ? 3 : 1;
  // Standard error is for the macro's messages, not for remarks on a desktop that the run does not use.
  if (line.IsBatch()) QLoggingCategory::setFilterRules("*.warning=false");
  QApplication application(qt_argument_count, qt_arguments);
  ShowLabelsAsPlainText(application);
  std::setlocale(LC_NUMERIC, "C");  // Qt has just set the user's, which outside libraries do not expect
  QApplication::setApplicationName("ZOR");
  return line.IsBatch() ? RunBatch(line, arguments) : RunInteractive(line, arguments);
}

}  // namespace zor
