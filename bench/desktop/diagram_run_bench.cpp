// The Diagram window in run mode: a choice that solves at once, animated table runs and their waits, the
// refresh of a large window, movie frames, pictures and paper, formatted text, list files, the first picture
// of a movie and the turning of a bitmap.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QRadioButton>
#include <chrono>
#include <fstream>

#include "bench/desktop/offscreen_program.h"
#include "desktop/diagram/animation_bar.h"
#include "desktop/diagram/button_actions.h"
#include "desktop/diagram/diagram_controls.h"
#include "desktop/diagram/diagram_form.h"
#include "desktop/diagram/media_player.h"
#include "desktop/diagram/rich_edit.h"
#include "desktop/macros/interpreter.h"
#include "desktop/shell/desktop_host.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/rotate_bitmap.h"
#include "desktop/toolkit/workspace.h"
#include "engine/analysis/table_run.h"
#include "engine/core/run_state.h"
#include "engine/diagram/drop_downs.h"
#include "engine/documents/rich_text.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/tables/alter_values.h"
#include "engine/tables/table.h"
#include "tests/support/movie_files.h"

namespace zor {
namespace {

// The program with its Diagram window shown in run mode, in a folder of its own. One serves every
// benchmark, each on a new document.
struct Program {
  Program() {
    // Set before the program starts, because Qt reads its logging rules from the environment when
    // logging is first set up.
    qputenv("QT_LOGGING_RULES", "qt.multimedia*=false");
    StartOffscreenProgram();
    host = std::make_unique<DesktopHost>();
    main_window = std::make_unique<TZOR_D>();
    main_window->show();
    std::filesystem::create_directories(folder);
    // The benchmarks write their files into this folder and some then name them without a path, as
    // with list.txt and colours.avi.
    std::filesystem::current_path(folder);
  }
  TDiagramForm& Form() const { return *MainDiagram(); }

  std::filesystem::path folder = std::filesystem::temp_directory_path() / "zor_diagram_run_bench";
  // Both pointers stay null until the constructor body fills them, after StartOffscreenProgram has
  // run. An initialiser here would run before it.
  std::unique_ptr<DesktopHost> host;
  std::unique_ptr<TZOR_D> main_window;
};

// To be called before a benchmark touches g_diagram or the main module: the first call starts the
// program, and later ones reuse it and just begin a new document with the Diagram window brought
// up.
Program& NewDocument() {
  static Program* program = new Program;  // lives as long as the process: Qt is not started twice
  StartNewDocument();
  Commands().Run(Command::DiagramWindow);
  // Handles the events left by opening the window now, so that they do not fall into a timed loop.
  QApplication::processEvents();
  return *program;
}

// A new text that the next compile reads afresh.
void SetEquations(const std::string& text) {
  SetEquationText(text);
  g_problem.EquationsCompiled = false;
}

// 500 text items, half of them outputs, and 50 controls.
void FillWindow() {
  for (int i = 0; i < 500; ++i) {
    DiagramTextRec item{.Bounds = {10 + i % 10 * 110, 10 + i / 10 * 20, 9999, 9999}};
    if (i % 2 == 0) {
      const int number = NewVariable(MainModule(), fmt::format("v{}", i));
      MainModule().Variables[number].Value = i * 1.5L;
      item.Kind = TextItemKind::Output;
      item.VarNo = number;
      item.ShowName = true;
    } else {
      item.Text = fmt::format("T_{}^2 label", i);
    }
    g_diagram.TextList.push_back(std::move(item));
  }
  for (int i = 0; i < 50; ++i) {
    // One column to the right of where the last text column starts (x = 1000). Controls are 20
    // high in steps of 22, so they never overlap; the last one spans y = 1088 to 1108.
    const SmallRectRec place{1120, 10 + i * 22, 1220, 30 + i * 22};
    if (i % 2 == 0) {
      g_diagram.CheckBoxList.push_back({});
      g_diagram.CheckBoxList.back().Caption = fmt::format("Option {}", i);
      g_diagram.CheckBoxList.back().Bounds = place;
    } else {
      g_diagram.ButtonList.push_back({.Action = ButtonAction::Print, .Bounds = place, .Caption = "Print"});
    }
  }
  g_diagram.EmptyDiagram = false;
  // The lists were filled directly, so the widgets for the new controls are made here, and the
  // repaint is worked off before the caller starts timing.
  MainDiagram()->Controls().Sync();
  TDiagramForm::InvalidateAllWindows();
  QApplication::processEvents();
}

// A radio group that sets N, with 100 equations that depend on it, solved on every change.
void ChoiceClickSolvesAndRepaints(benchmark::State& state) {
  Program& program = NewDocument();
  std::string equations = "y1 = 10*N + 1\n";
  // Each equation takes N and the result of the one before, as in y2 = y1 + sin(N*2), so a new N
  // changes the whole chain of 100.
  for (int i = 2; i <= 100; ++i) equations += fmt::format("y{} = y{} + sin(N*{})\n", i, i - 1, i);
  SetEquations(equations);
  RadioGroupRec group;
  group.Caption = "N";
  group.Buttons = {{"One", "N = 1\r\n"}, {"Two", "N = 2\r\n"}, {"Three", "N = 3\r\n"}};
  group.ExecuteOnChange = true;
  group.ChosenIndex = 0;
  group.Bounds = {10, 10, 200, 110};
  g_diagram.RadioGroupList.push_back(group);
  g_diagram.EmptyDiagram = false;
  program.Form().Controls().Sync();
  QApplication::processEvents();
  auto* shown = program.Form().Canvas()->findChild<TmyRadioGroup*>();
  if (!shown || !program.Form().IsRunMode()) return state.SkipWithError("No radio group in run mode.");
  int choice = 0;
  for (auto _ : state) {
    // Starts at the button already chosen and goes 1, 2, 0, 1 and so on. The clicked button is
    // thus never the checked one, and every click is a real change.
    choice = (choice + 1) % 3;
    shown->Buttons().button(choice)->click();
    // repaint() draws before it returns, which keeps the drawing inside the timed iteration;
    // update() would only queue it.
    program.Form().Canvas()->repaint();
  }
  const Real y1 = MainModule().Variables[FindVariable(MainModule(), "y1")].Value;
  // Button index 0 stands for N = 1, hence the + 1. After a last click on index 2, N is 3 and y1
  // must be 31.
  if (y1 != 10 * (choice + 1) + 1)
    state.SkipWithError(fmt::format("The choice was not solved: y1 = {}", double(y1)).c_str());
}
BENCHMARK(ChoiceClickSolvesAndRepaints)->Unit(benchmark::kMillisecond);

constexpr int kRows = 1000;

TableRec& SquaresTable(int rows) {
  SetEquations("y = x^2 + 1000");
  // SetEquations only stores the text and clears the compiled flag, so the text is compiled here
  // before x and y are looked up by name.
  CheckEquations(false);
  const std::vector<int> variables = {FindVariable(MainModule(), "x"), FindVariable(MainModule(), "y")};
  TableRec& table = AddTable(MakeParametricTable("Table 1", rows, variables));
  SetColumnRuns(table, 1, {1, rows}, {.AlterFirstValue = 1, .AlterSecondValue = static_cast<Real>(rows)});
  return table;
}

// A higher number is faster: the callers pass 12 for the fastest speed and 1 for the slowest. The
// settings are stored in the diagram first, since Load comes after them to bring the bar into
// line.
void ShowBarAtSpeed(int speed) {
  g_diagram.Animation.BarHidden = false;
  g_diagram.Animation.AnimationInterval = speed;
  AnimationBar()->Load();
}

// Runs the work once and returns the elapsed wall time, waits included. The steady clock cannot
// jump when the system time is adjusted.
double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest speed draws only every 16th row; its cost is counted against a run without the bar.
void AnimatedTableRunAtTheFastestSpeed(benchmark::State& state) {
  NewDocument();
  SquaresTable(kRows);
  ShowBarAtSpeed(12);
  double animated = 0;
  double plain = 0;
  // The time reported for an iteration covers both runs, so the counters below are what tells them
  // apart.
  for (auto _ : state) {
    plain += Seconds([] { RunDiagramTable(); });
    animated += Seconds([] {
      // Set again before each animated run; the plain run above passes no bar.
      g_run.Animating = true;
      RunDiagramTable(AnimationBar());
    });
  }
  // With totals of 0.06 s plain and 0.15 s animated over 3 iterations, plain_ms is 20,
  // animated_over_plain is 2.5, and each of the 62.5 drawn rows costs 1000 * 0.09 / 3 / 62.5 =
  // 0.48 ms.
  state.counters["plain_ms"] = 1000 * plain / static_cast<double>(state.iterations());
  state.counters["animated_over_plain"] = animated / plain;
  // Every 16th row is drawn, and the pace asks for a millisecond from one drawn row to the next.
  state.counters["cost_per_drawn_row_ms"] =
      1000 * (animated - plain) / static_cast<double>(state.iterations()) / (kRows / 16.0);
}
BENCHMARK(AnimatedTableRunAtTheFastestSpeed)->Unit(benchmark::kMillisecond)->Iterations(3);

// The time between two drawn rows at the slowest speed.
class TimedAnimation : public TableAnimation {
 public:
  // Keeps a reference to the bar without owning it, so the bar must outlive this object. Every
  // call is passed on, which leaves the pace and the looping to the bar.
  explicit TimedAnimation(TableAnimation& bar) : bar_(bar) {}
  int AnimationInterval() override { return bar_.AnimationInterval(); }
  void MarkRun(int run) override { bar_.MarkRun(run); }
  void DrawRun(int run) override {
    // The time is taken after the bar has drawn, so the gap between two entries holds the wait
    // plus the drawing of the later row.
    bar_.DrawRun(run);
    drawn.push_back(std::chrono::steady_clock::now());
  }
  void WaitUntil(int64_t tick) override { bar_.WaitUntil(tick); }
  void ShowLoopCounter(int counter) override { bar_.ShowLoopCounter(counter); }
  bool IsLooping() override { return bar_.IsLooping(); }
  void StopLooping() override { bar_.StopLooping(); }

  std::vector<std::chrono::steady_clock::time_point> drawn;

 private:
  TableAnimation& bar_;
};

void WaitBetweenRowsAtTheSlowestSpeed(benchmark::State& state) {
  NewDocument();
  SquaresTable(4);
  ShowBarAtSpeed(1);
  // Starting values that the first measured gap replaces on both sides.
  double shortest = 1e9;
  double longest = 0;
  for (auto _ : state) {
    TimedAnimation timed(*AnimationBar());
    g_run.Animating = true;
    RunDiagramTable(&timed);
    // Starts at 1 because a gap needs a row before it: 4 drawn rows give 3 gaps, and an empty list
    // gives none.
    for (size_t i = 1; i < timed.drawn.size(); ++i) {
      const double gap =
          std::chrono::duration<double, std::milli>(timed.drawn[i] - timed.drawn[i - 1]).count();
      shortest = std::min(shortest, gap);
      longest = std::max(longest, gap);
    }
    if (timed.drawn.size() != 4) state.SkipWithError("Not every row was drawn.");
  }
  state.counters["shortest_wait_ms"] = shortest;
  state.counters["longest_wait_ms"] = longest;
}
BENCHMARK(WaitBetweenRowsAtTheSlowestSpeed)->Unit(benchmark::kMillisecond)->Iterations(1);

void AnimateInvalidateOfALargeWindow(benchmark::State& state) {
  NewDocument();
  FillWindow();
  ShowBarAtSpeed(8);
  // No events are processed in the loop, so the time is what the call does before it returns.
  for (auto _ : state) AnimationBar()->AnimateInvalidate();
}
BENCHMARK(AnimateInvalidateOfALargeWindow)->Unit(benchmark::kMillisecond);

void MovieFrameOfALargeWindow(benchmark::State& state) {
  Program& program = NewDocument();
  FillWindow();
  ShowBarAtSpeed(8);
  for (auto _ : state) {
    // Each pass writes to the same file name. A failed write ends the benchmark, so that it cannot
    // pass for a fast one.
    if (!AnimationBar()->WriteAnimationFrame(program.folder / "Frame_1.emf"))
      return state.SkipWithError("No frame was written.");
  }
}
BENCHMARK(MovieFrameOfALargeWindow)->Unit(benchmark::kMillisecond);

void ThreeTimesExportOfALargeWindow(benchmark::State& state) {
  Program& program = NewDocument();
  FillWindow();
  for (auto _ : state) {
    if (!program.Form().MakeJPG(program.folder / "d.bmp", 90))
      return state.SkipWithError("Nothing exported.");
  }
}
BENCHMARK(ThreeTimesExportOfALargeWindow)->Unit(benchmark::kMillisecond);

void PdfPrintOfALargeWindow(benchmark::State& state) {
  Program& program = NewDocument();
  FillWindow();
  const std::string line = "PRINT Diagram FILE='" + TextFromPath(program.folder / "d.pdf") + "'";
  for (auto _ : state) ExecuteMacroLine(line);
  // The loop takes no result from the macro line, so the file itself is looked for, once, after
  // the timing.
  if (!FileExists(program.folder / "d.pdf")) state.SkipWithError("Nothing printed.");
}
BENCHMARK(PdfPrintOfALargeWindow)->Unit(benchmark::kMillisecond);

// A formatted text of 50 codes, rendered once after the results change and then left as it is.
void FormattedTextOfFiftyCodes(benchmark::State& state) {
  Program& program = NewDocument();
  std::string equations;
  std::string text;
  for (int i = 0; i < 50; ++i) {
    equations += fmt::format("q_{} = {}\n", i, i * 2.5);
    text += fmt::format("Heat #3q_{} and ", i);
  }
  SetEquations(equations);
  // The equations are solved before the text is first shown, so its codes have results to refer
  // to.
  SolveEquations();
  DiagramObject& object = g_diagram.ObjectList.emplace_back();
  object.Object.Kind = ObjectKind::FormattedText;
  object.Object.Bounds = {10, 10, 800, 400};
  object.RichText = WriteRichText({{.Text = text}});
  g_diagram.EmptyDiagram = false;
  TDiagramForm::InvalidateAllWindows();
  QApplication::processEvents();
  TmyRichEdit* edit = program.Form().RichEditOf(object.Id);
  if (!edit || !edit->HasCodes()) return state.SkipWithError("No formatted text with codes.");
  for (auto _ : state) {
    // Without this, every pass after the first would time the unchanged case, which is measured
    // separately below.
    edit->MarkStale();
    edit->ProcessLines();
  }
  // Comes after the loop, when the text is already rendered. The total is averaged over 100 calls:
  // 250,000 ns gives 2.5 us for each.
  QElapsedTimer unchanged;
  unchanged.start();
  for (int i = 0; i < 100; ++i) edit->ProcessLines();
  state.counters["unchanged_us"] = static_cast<double>(unchanged.nsecsElapsed()) / 1000 / 100;
}
BENCHMARK(FormattedTextOfFiftyCodes)->Unit(benchmark::kMillisecond);

// An unchanged list file of 10,000 entries costs only the look at its date.
void UnchangedListFileIsNotReadAgain(benchmark::State& state) {
  Program& program = NewDocument();
  {
    // The enclosing block closes the stream, so all entries are on disk before the list is read.
    std::ofstream list(program.folder / "list.txt");
    for (int i = 0; i < 10000; ++i) list << "Entry " << i << " // k=" << i << "\r\n";
  }
  DiagramTextRec item{.Kind = TextItemKind::Input,
                      .VarNo = NewVariable(MainModule(), "choice$"),
                      .DropDown = DropDownRec{.ListFile = "list.txt"}};
  RefreshListFile(item);
  if (item.DropDown->Entries.size() != 10000) return state.SkipWithError("The list was not read.");
  QElapsedTimer first;
  first.start();
  DiagramTextRec fresh = item;
  // Clearing the date makes the copy count as changed and be read in full, while item keeps its
  // own date for the loop.
  fresh.DropDown->ListFileDate = 0;
  RefreshListFile(fresh);
  state.counters["first_reading_ms"] = static_cast<double>(first.nsecsElapsed()) / 1e6;
  for (auto _ : state) RefreshListFile(item);
}
BENCHMARK(UnchangedListFileIsNotReadAgain)->Unit(benchmark::kMicrosecond);

void FirstPictureOfAMovie(benchmark::State& state) {
  Program& program = NewDocument();
  test::WriteColourMovie(program.folder / "colours.avi", 320, 240, {0xFF0000, 0x00FF00, 0x0000FF}, 10);
  g_diagram.ButtonList.push_back({.Action = ButtonAction::AudioVisual,
                                  .Bounds = {10, 10, 330, 250},
                                  .Target = "colours.avi",
                                  .Media = {.MovieWidth = 320, .MovieHeight = 240}});
  g_diagram.EmptyDiagram = false;
  // The button is followed by its id, as its widget is replaced in each iteration.
  const DiagramItemId id = g_diagram.ButtonList.back().Id;
  for (auto _ : state) {
    // A new widget each time: its movie is opened afresh.
    state.PauseTiming();
    // Done with the timer paused, so removing the old widget is not counted. Sync then makes a new
    // one, which has to be looked up again.
    delete ButtonWidget(id);
    state.ResumeTiming();
    program.Form().Controls().Sync();
    TPlotButton* button = ButtonWidget(id);
    QElapsedTimer waited;
    // The picture arrives through the event loop, so events are processed until it is there. The
    // limit of 5 seconds keeps a movie that yields nothing from hanging the benchmark.
    waited.start();
    while (button->MovieGlyph().isNull() && waited.elapsed() < 5000) QApplication::processEvents();
    if (button->MovieGlyph().isNull()) return state.SkipWithError("No picture came.");
  }
}
BENCHMARK(FirstPictureOfAMovie)->Unit(benchmark::kMillisecond)->Iterations(5);

void TurnAMegapixelBitmap(benchmark::State& state) {
  NewDocument();
  QImage image(1000, 1000, QImage::Format_RGB888);
  image.fill(Qt::blue);
  // DoNotOptimize keeps the compiler from dropping a result that nothing else uses.
  for (auto _ : state) benchmark::DoNotOptimize(RotateBitmap(image, 30));
}
BENCHMARK(TurnAMegapixelBitmap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
