// Help and its neighbours: a 40 KB help page with tables, Function Info opened with 2,000 contents files
// under USERLIB and a choice of fluid in it, the materials of a property among 500 tables, a textbook menu of
// 1,000 chapters, a library manager list of 1,000 files, a SOLVE that another program asks for, and 1,000
// conversations with it.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QLocalSocket>
#include <QRadioButton>

#include "bench/desktop/main_window_program.h"
#include "desktop/shell/calculation.h"
#include "desktop/shell/dde_server.h"
#include "desktop/shell/desktop_host.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/function_info_dialog.h"
#include "desktop/shell/library_manager_dialog.h"
#include "desktop/shell/main_window.h"
#include "desktop/shell/textbook_menu.h"
#include "desktop/toolkit/help_window.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/libraries/solid_liquid.h"
#include "engine/documents/libraries/textbook.h"
#include "engine/documents/startup.h"
#include "engine/equations/source_text.h"
#include "engine/platform/files.h"
#include "engine/platform/scoped_value.h"
#include "engine/tables/files/binary_lookup.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

Path Scratch() {
  static const Path folder = [] {
    Path made = std::filesystem::temp_directory_path() / fmt::format("zor-help-bench-{}", getpid());
    std::filesystem::create_directories(made);
    return made;
  }();
  return folder;
}

void WriteScratch(const Path& file, std::string_view text) {
  std::filesystem::create_directories(file.parent_path());
  if (ReplaceFile(file, text) != IOError::None) std::abort();
}

// Two pages of tables, shown in turn so that each is read again. A page shows what fills the window first and
// takes in the rest while it is read; a heading to scroll to waits for the whole page.
std::pair<Path, Path> PagesOf40KB() {
  std::string page = "# A long page\n\n";
  for (int row = 0; page.size() < 40'000; ++row) {
    if (row % 40 == 0) page += "\n## Section\n\n| name | what it does |\n|---|---|\n";
    page += fmt::format("| `NAME{}` | a line of text that says what the thing of row {} does |\n", row, row);
  }
  page += "\n## The end\n\nThe last line.\n";
  const std::pair<Path, Path> pages = {Scratch() / "long.md", Scratch() / "other.md"};
  WriteScratch(pages.first, page);
  WriteScratch(pages.second, page);
  return pages;
}

void HelpPageOf40KB(benchmark::State& state) {
  SharedProgram();
  const auto [first, second] = PagesOf40KB();
  bool odd = false;
  for (auto _ : state) {
    ShowHelpFile((odd = !odd) ? first : second);
    HelpWindowIfOpen()->repaint();
  }
}
BENCHMARK(HelpPageOf40KB)->Unit(benchmark::kMillisecond);

void HelpPageOf40KBAtItsLastHeading(benchmark::State& state) {
  SharedProgram();
  const auto [first, second] = PagesOf40KB();
  bool odd = false;
  for (auto _ : state) {
    ShowHelpFile((odd = !odd) ? first : second);
    HelpWindowIfOpen()->ShowFile((odd ? first : second), "The end");
    HelpWindowIfOpen()->repaint();
    if (HelpWindowIfOpen()->LineShown() != "The end") state.SkipWithError("the heading is not in view");
  }
}
BENCHMARK(HelpPageOf40KBAtItsLastHeading)->Unit(benchmark::kMillisecond);

// Made at the first opening: with the picture libraries that it finds. Once only, so the time is that of a
// single opening.
void FunctionInfoFirstOpen(benchmark::State& state) {
  SharedProgram();
  g_folders.StartFolder = g_folders.ProgramFolder = Scratch();
  for (int folder = 0; folder < 20; ++folder) {
    for (int file = 0; file < 100; ++file) {
      WriteScratch(
          Scratch() / fmt::format("USERLIB/group{}/lib{}.TOC", folder, file),
          fmt::format(
              "Library {}\r\n1\r\n\r\n\r\n\r\n\r\n>Routines\r\n"
              "One|lib.lib|lib.chm|one.bmp|x=One{}(a)\r\nTwo|lib.lib|lib.chm|two.bmp|CALL Two(a:b)\r\n",
              file, file));
    }
  }
  for (auto _ : state) {
    TFuncInfoDlg& dialog = TFuncInfoDlg::Instance();
    dialog.show();
    QApplication::processEvents();
    if (dialog.findChild<QComboBox*>("PicLibBox")->count() != 2000) state.SkipWithError("not every library");
    dialog.hide();
  }
}
BENCHMARK(FunctionInfoFirstOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

void FunctionInfoLaterOpen(benchmark::State& state) {
  SharedProgram();
  TFuncInfoDlg& dialog = TFuncInfoDlg::Instance();
  for (auto _ : state) {
    dialog.show();
    QApplication::processEvents();
    dialog.hide();
  }
}
BENCHMARK(FunctionInfoLaterOpen)->Unit(benchmark::kMillisecond);

void FunctionInfoFluidChoice(benchmark::State& state) {
  SharedProgram();
  TFuncInfoDlg& dialog = TFuncInfoDlg::Instance();
  dialog.show();
  dialog.findChild<QRadioButton*>("ThermoFunctions")->click();
  auto* fluids = dialog.findChild<QListWidget*>("ListBox2");
  int row = 0;
  for (auto _ : state) {
    fluids->setCurrentRow(row);
    row = (row + 7) % fluids->count();
  }
  dialog.hide();
}
BENCHMARK(FunctionInfoFluidChoice)->Unit(benchmark::kMillisecond);

// The tables are read only as far as their headers: the values are stepped over.
void MaterialsAmong500Tables(benchmark::State& state) {
  const Path folder = Scratch() / "SOLID-LIQUID_PROPS";
  TableRec table = MakeTable(TableKind::Lookup, "", 1000, 3);
  table.Columns[0].Header = "T\r[K]";
  table.Columns[1].Header = "c\r[kJ/kg-K]";
  table.Columns[2].Header = "k\r[W/m-K]";
  const std::string image = BinaryLookupImage(table);
  for (int material = 0; material < 500; ++material)
    WriteScratch(folder / fmt::format("{}/Material{}.LKT", material % 5, material), image);
  for (auto _ : state) {
    if (MaterialsWithProperty(folder, "k_ [W/m-K]", "All data").size() != 500)
      state.SkipWithError("missed some");
  }
}
BENCHMARK(MaterialsAmong500Tables)->Unit(benchmark::kMillisecond);

void TextbookMenuOf1000Chapters(benchmark::State& state) {
  SharedProgram();
  std::string book = "A big book\n1\nOne\nTwo\nThree\n-\n";
  for (int chapter = 1; chapter <= 1000; ++chapter)
    book += fmt::format(">Chapter {}\nP{}|p{}.zor|\n", chapter, chapter, chapter);
  g_textbook.File = Scratch() / "big.TXB";
  WriteScratch(g_textbook.File, book);
  for (auto _ : state) AddTextBookMenu();
  RemoveTextBookMenu();
}
BENCHMARK(TextbookMenuOf1000Chapters)->Unit(benchmark::kMillisecond);

void LibraryManagerOf1000Files(benchmark::State& state) {
  SharedProgram();
  const Path saved_folder = g_folders.ProgramFolder;
  g_folders.ProgramFolder = Scratch();
  std::string lines;
  for (int file = 0; file < 1000; ++file)
    lines += fmt::format("/srv/lib/library{:04}.lib {}\r\n", file, file % 3 ? 'Y' : 'N');
  WriteScratch(Scratch() / "USERLIB" / "LibraryManager.txt", lines);
  for (auto _ : state) {
    TLibMangDlg manager;
    manager.show();
    QApplication::processEvents();
  }
  g_folders.ProgramFolder = saved_folder;
}
BENCHMARK(LibraryManagerOf1000Files)->Unit(benchmark::kMillisecond);

// The time from the request to the answer, less the time of the Solve itself.
void DdeSolveBeyondTheSolve(benchmark::State& state) {
  SharedProgram();
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(Scratch().string()));
  DdeServer server("ZOR");
  std::string model;
  for (int i = 1; i <= 10; ++i) model += fmt::format("x{} = {} + 0.5*x{}\r\n", i, i, i == 10 ? 1 : i + 1);
  SetEquationText(model);
  QLocalSocket client;
  client.connectToServer(server.SocketPath());
  client.waitForConnected(1000);
  const auto ask = [&](const QByteArray& line) {
    client.write(line + "\n");
    client.flush();
    while (!client.canReadLine()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return client.readLine();
  };
  ask("INITIATE\tZOR\tDDE");
  for (auto _ : state) {
    QElapsedTimer solve;
    solve.start();
    {
      const ScopedValue quiet(g_run.DdeRunning, true);  // as the server solves: without the progress window
      Solve1Click();
    }
    const qint64 alone = solve.nsecsElapsed();
    QElapsedTimer asked;
    asked.start();
    if (!ask("REQUEST\tSOLVE").startsWith("ACK\tCalcsDone")) state.SkipWithError("the solve failed");
    state.SetIterationTime(static_cast<double>(std::max<qint64>(0, asked.nsecsElapsed() - alone)) / 1e9);
  }
}
BENCHMARK(DdeSolveBeyondTheSolve)->UseManualTime()->Unit(benchmark::kMillisecond);

int OpenDescriptors() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// Each conversation is one connection, which the server forgets when its peer leaves.
void DdeThousandConversations(benchmark::State& state) {
  SharedProgram();
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(Scratch().string()));
  DdeServer server("ZOR");
  const auto converse = [&] {
    QLocalSocket client;
    client.connectToServer(server.SocketPath());
    client.waitForConnected(1000);
    client.write("INITIATE\tZOR\tDDE\n");
    client.flush();
    while (!client.canReadLine()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    client.disconnectFromServer();
    QCoreApplication::processEvents();
  };
  converse();  // the first makes what every later one reuses
  for (auto _ : state) {
    const int before = OpenDescriptors();
    for (int conversation = 0; conversation < 1000; ++conversation) converse();
    for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
    state.counters["descriptors_left"] = OpenDescriptors() - before;
    if (OpenDescriptors() > before) state.SkipWithError("descriptors were left open");
  }
}
BENCHMARK(DdeThousandConversations)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
