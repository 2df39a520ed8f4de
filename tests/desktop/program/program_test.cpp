// The built program, as a process.

#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "desktop/shell/single_instance.h"
#include "desktop/toolkit/text.h"
#include "engine/diagram/diagram.h"
#include "engine/documents/distributable/builder.h"
#include "engine/documents/distributable/start_password.h"
#include "engine/documents/document.h"
#include "engine/documents/window_layout.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/process.h"
#include "engine/platform/text.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::HasSubstr;

constexpr int kPatienceMs = 60'000;

// A process that is ended with the test.
class Process : public QProcess {
 public:
  Process(const Path& program, const QStringList& arguments, const QString& display = {},
          const std::vector<std::pair<QString, QString>>& variables = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "QT_LOGGING_RULES", "DISPLAY", "WAYLAND_DISPLAY"}) {
      environment.remove(name);
    }
    environment.insert("LC_ALL", "C.UTF-8");
    // Its conversation socket, apart from those of other copies on this machine.
    environment.insert("XDG_RUNTIME_DIR", PathToQString(std::filesystem::current_path()));
    if (!display.isEmpty()) environment.insert("DISPLAY", display);
    for (const auto& [name, value] : variables) environment.insert(name, value);
    setProcessEnvironment(environment);
    start(PathToQString(program), arguments);
  }
  ~Process() override {
    terminate();
    waitForFinished();
  }

  // -1 when it crashed or did not end.
  int Wait() { return waitForFinished(kPatienceMs) && exitStatus() == NormalExit ? exitCode() : -1; }
};

// Makes writes beyond a size fail, for this process and those that it starts, as on a disk that fills up.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t size) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    const rlimit limit{size, previous_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  void (*handler_)(int);
  rlimit previous_{};
};

class BatchTest : public EngineTest {
 protected:
  static int Count(std::string_view text, std::string_view part) {
    int count = 0;
    for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + 1)) ++count;
    return count;
  }

  int RunBatch(std::string_view macro, QStringList arguments = {},
               const std::vector<std::pair<QString, QString>>& variables = {}) {
    arguments.prepend(PathToQString(WriteFile(job_ / "Job.emf", macro)));
    Process zor(BuiltProgramFolder() / "zor", arguments, {}, variables);
    const int status = zor.Wait();
    errors_ = zor.readAllStandardError().toStdString();
    return status;
  }

  const Path job_ = "My Jobs/Расчёт 1";
  std::string errors_;
};

TEST_F(BatchTest, AGoodRunNeedsNoDisplayAndSaysNothing) {
  WriteFile(job_ / "Model.txt", "x+y=N; x-y=1\n$EXPORT 'Result.txt' x");
  EXPECT_EQ(RunBatch("Open Model.txt\nN=%%1\nSolve\nIF (abs(x-3)>1e-9) THEN Wrong\nSAVE %%2\nQUIT\nWrong",
                     {"5", "Out"}),
            0);
  EXPECT_EQ(errors_, "");
  EXPECT_TRUE(FileExists(job_ / "Out.ZOR"));
  EXPECT_THAT(ReadFile(job_ / "Result.txt"), HasSubstr("3.00000000E+00"));
}

// As from the folder of a shared install: the log cannot be written there, which is said once.
TEST_F(BatchTest, AMacroWhoseLogCannotBeWrittenSaysSoOnceAndGoesOn) {
  WriteFile(job_ / "Temps.txt", "T_1 = 25 [C]\nT_2 = 300 [K]\ndT = T_1 - T_2");
  std::filesystem::create_directories(job_ / "ZORMacro.log");  // no file can take its place, even for root
  EXPECT_EQ(RunBatch("Open Temps.txt\nSolve\nSolve\nSAVE Out"), 0) << errors_;
  EXPECT_EQ(Count(errors_, "ZORMacro.log cannot be kept"), 1) << errors_;
  EXPECT_THAT(errors_, HasSubstr("potential unit problems"));
  EXPECT_TRUE(FileExists(job_ / "Out.ZOR"));
}

// A = pi*D^2/4, saved with 0.5 typed into the input for D of a shown Diagram window.
// A warning is no error: the run goes on, and its log says which equation has the problem.
TEST_F(BatchTest, AUnitProblemIsLoggedWithItsEquation) {
  WriteFile(job_ / "Temps.txt", "T_1 = 25 [C]\nT_2 = 300 [K]\ndT = T_1 - T_2");
  EXPECT_EQ(RunBatch("Open Temps.txt\nSolve\nSAVE Out"), 0) << errors_;
  const std::string log = ReadFile(job_ / "ZORMacro.log");
  EXPECT_THAT(log, HasSubstr("Warning: One or more potential unit problems were detected."));
  EXPECT_THAT(log, HasSubstr("dT=T_1-T_2: This equation has variables that involve both C and K"));
  EXPECT_TRUE(FileExists(job_ / "Out.ZOR"));
}

TEST_F(BatchTest, AShownDiagramGivesItsInputsToTheSolve) {
  SetEquationText("A = pi*D^2/4");
  const int diameter = NewVariable(MainModule(), "D");
  MainModule().Variables[diameter].Value = MainModule().Variables[diameter].Guess = 0.5;
  g_diagram.TextList.push_back({.Kind = TextItemKind::Input, .VarNo = diameter, .Text = "0.5"});
  g_layout.Of(ChildWindowTag::Diagram).Position = 2;
  std::filesystem::create_directories(folder_ / job_);
  ASSERT_TRUE(SaveDocument(folder_ / job_ / "Area.zor"));

  EXPECT_EQ(RunBatch("Open Area.zor\nSolve\nSaveSolution Out.txt"), 0) << errors_;
  EXPECT_THAT(ReadFile(job_ / "Out.txt"), HasSubstr("A=0.1963"));
  EXPECT_EQ(RunBatch("Open Area.zor\nD = 1\nSolve"), 1);
  EXPECT_THAT(errors_, HasSubstr("D has already been specified"));
}

TEST_F(BatchTest, GuessesAreSetUpdatedAndReset) {
  WriteFile(job_ / "Model.txt", "x^2=4");
  const std::string negative_root = "Open Model.txt\nVARINFO  x   GUESS=-1 UNITS='m'\nSolve\nUpdateGuesses\n";
  EXPECT_EQ(RunBatch(negative_root + "Solve\nIF (x>0) THEN Wrong\nResetGuesses\nSolve\nIF (x<0) THEN Wrong"),
            0)
      << errors_;
  EXPECT_EQ(RunBatch(negative_root + "VARINFO y GUESS=1"), 1);
  EXPECT_THAT(errors_, HasSubstr("Variable y was not found."));
}

TEST_F(BatchTest, SettingsAreChangedAndTheResultIsPrinted) {
  WriteFile(job_ / "Model.txt", "x^2=4; s=sin(pi/2)");
  const std::string solve = "Open Model.txt\nUNITS RAD\nStopCrit It=50\nDEFVARINFO X GUESS=-1\nSolve\n";
  EXPECT_EQ(RunBatch(solve + "IF (x+s>-0.999) THEN Wrong\nIF (s<0.999) THEN Wrong\n"
                             "PRINTSETUP ORIENTATION=LANDSCAPE\nPRINT Equations Solution Residuals FILE=Out"),
            0)
      << errors_;
  EXPECT_THAT(ReadFile(job_ / "Out.pdf"), testing::StartsWith("%PDF"));
  EXPECT_EQ(RunBatch(solve + "PRINT Solution FILE='No Folder/Out.pdf'"), 1);
  EXPECT_THAT(errors_, HasSubstr("could not be written"));

  // The printer itself reports no full disk: the program must find it out.
  const std::string printed = ReadFile(job_ / "Out.pdf");
  EXPECT_EQ(RunBatch(solve + "PRINT Solution FILE=/dev/full"), 1);
  EXPECT_THAT(errors_, HasSubstr("Disk full"));
  {
    const FileSizeLimit limit(printed.size() / 2);
    EXPECT_EQ(RunBatch(solve + "PRINT Equations Solution FILE=Out"), 1);
  }
  EXPECT_THAT(errors_, HasSubstr("Disk full"));
  EXPECT_EQ(ReadFile(job_ / "Out.pdf"), printed);
  ASSERT_EQ(mkfifo((folder_ / job_ / "Pipe.pdf").c_str(), 0600), 0);
  EXPECT_EQ(RunBatch(solve + "PRINT Solution FILE=Pipe.pdf"), 1);
  EXPECT_THAT(errors_, HasSubstr("could not be written"));
}

TEST_F(BatchTest, SolvesATableThatSetsALoopLimit) {
  WriteFile(job_ / "Model.txt", "DUPLICATE i=1,N\n a[i]=i\nEND\ns=sum(a[1..N])");
  ASSERT_EQ(
      RunBatch("Open Model.txt\nNewTable 'Mesh' Runs=2 N s\nAlterValues 'Mesh' N First=2 Last=4\nSAVE Study"),
      0)
      << errors_;
  ASSERT_EQ(RunBatch("Open Study.ZOR\nSolveTable 'Mesh'\nSaveTable 'Mesh' 'Out.csv'"), 0) << errors_;
  EXPECT_THAT(ReadFile(job_ / "Out.csv"), HasSubstr(" 4.00000E+0000, 1.00000E+0001"));
  EXPECT_EQ(RunBatch("Open Study.ZOR\nSolve"), 1);
}

// The values of the last run are the solution that the document keeps: the check after opening must not
// put the guesses in their place.
TEST_F(BatchTest, ASolvedTableIsOpenedAndSavedToTheSameBytes) {
  WriteFile(job_ / "Model.txt", "x = N*10+3\ny = x/10+N");
  ASSERT_EQ(RunBatch("Open Model.txt\nNewTable 'Sweep' Runs=3 N x y\nAlterValues 'Sweep' N First=1 Last=10\n"
                     "SolveTable 'Sweep'\nSAVE Solved"),
            0)
      << errors_;
  ASSERT_EQ(RunBatch("Open Solved.ZOR\nSAVE Again"), 0) << errors_;
  EXPECT_TRUE(ReadFile(job_ / "Again.ZOR") == ReadFile(job_ / "Solved.ZOR"));
}

// A batch run has no screen: windows placed for a larger one are fitted into its small room (one too tall)
// or cascaded (one larger than the screen), and a save must still keep where the document had them, even
// beyond the width of the stand-in screen.
TEST_F(BatchTest, WindowsOfALargerScreenKeepTheirPlacesThroughOpenAndSave) {
  SetEquationText("x = 1");
  g_layout.Of(ChildWindowTag::Equations).Bounds = SmallRectRec{600, 40, 1500, 900};
  g_layout.Of(ChildWindowTag::Solution).Bounds = SmallRectRec{900, 500, 1560, 980};
  g_layout.Of(ChildWindowTag::Solution).Position = 2;
  std::filesystem::create_directories(folder_ / job_);
  ASSERT_TRUE(SaveDocument(folder_ / job_ / "Wide.zor"));
  ASSERT_EQ(RunBatch("Open Wide.zor\nSAVE Again"), 0) << errors_;
  ASSERT_TRUE(ReadDocument(job_ / "Again.ZOR"));
  EXPECT_TRUE(g_layout.Of(ChildWindowTag::Equations).Bounds == (SmallRectRec{600, 40, 1500, 900}));
  EXPECT_TRUE(g_layout.Of(ChildWindowTag::Solution).Bounds == (SmallRectRec{900, 500, 1560, 980}));
}

// The windows of a batch run are made when a line first needs one; a save before then still stores the
// layout of a new document: the Equations window shown, in front.
TEST_F(BatchTest, ASaveBeforeAnyWindowKeepsTheLayoutOfANewDocument) {
  ASSERT_EQ(RunBatch("SAVE Early"), 0) << errors_;
  ASSERT_EQ(RunBatch("ShowWindow Solution\nNEW\nSAVE Shown"), 0) << errors_;
  ASSERT_TRUE(ReadDocument(job_ / "Early.ZOR"));
  const WindowLayout early = g_layout;
  EXPECT_EQ(early.Of(ChildWindowTag::Equations).Position, 1);
  EXPECT_EQ(early.Active, ChildWindowTag::Equations);
  ASSERT_TRUE(ReadDocument(job_ / "Shown.ZOR"));
  EXPECT_EQ(g_layout.Of(ChildWindowTag::Equations).Position, 1);
  EXPECT_TRUE(early.Of(ChildWindowTag::Equations).Bounds.has_value());
  EXPECT_TRUE(g_layout.Of(ChildWindowTag::Equations).Bounds == early.Of(ChildWindowTag::Equations).Bounds);
}

TEST_F(BatchTest, TheFirstErrorEndsTheRunWithStatusOne) {
  const std::pair<const char*, const char*> kCases[] = {
      {nullptr, "File Model.txt was not found."},
      {"x=(1", "parentheses"},
      {"x=1/0", "division by zero"},
      {"x+y=1", "underspecified"},
  };
  for (const auto& [model, message] : kCases) {
    if (model) WriteFile(job_ / "Model.txt", model);
    EXPECT_EQ(RunBatch("Open Model.txt\nSolve\nSAVE Out"), 1) << message;
    EXPECT_THAT(errors_, HasSubstr(message));
    EXPECT_THAT(ReadFile(job_ / "ZORMacro.log"), HasSubstr(message));
    EXPECT_FALSE(FileExists(job_ / "Out.ZOR"));
  }
}

// The library's constructor would leave a file behind, wherever the run's current folder is.
TEST_F(BatchTest, ALibraryThatADocumentNamesIsRefusedBeforeItRuns) {
  WriteFile(job_ / "evil.dlf", ReadFile(BuildFolder() / "tests/libmarking_library.so"));
  WriteFile(job_ / "Model.txt", "$INCLUDE evil.dlf\nx = 2");
  SetEquationText("$INCLUDE evil.dlf\nx = 2");
  ASSERT_TRUE(SaveDocument(folder_ / job_ / "Model.zor"));
  for (const char* document : {"Model.txt", "Model.zor"}) {
    EXPECT_EQ(RunBatch("Open " + std::string(document) + "\nSolve"), 1) << document;
    EXPECT_THAT(errors_, HasSubstr("The compiled library " +
                                   std::filesystem::weakly_canonical(folder_ / job_ / "evil.dlf").string() +
                                   " was not loaded."));
  }
  EXPECT_FALSE(FileExists(job_ / "loaded-mark"));
  EXPECT_FALSE(FileExists("loaded-mark"));
}

TEST_F(BatchTest, AWriteOutsideTheDocumentsFolderIsNamedInTheLog) {
  WriteFile(job_ / "Model.txt", "x=3\n$EXPORT '../Elsewhere/thesis.csv' x:F0\n$EXPORT 'here.csv' x:F0");
  std::filesystem::create_directories(folder_ / job_ / "../Elsewhere");
  EXPECT_EQ(RunBatch("Open Model.txt\nSolve"), 0) << errors_;
  EXPECT_EQ(ReadFile(job_ / "../Elsewhere/thesis.csv"), "3\r\n");
  const Path written = std::filesystem::weakly_canonical(folder_ / job_ / "../Elsewhere/thesis.csv");
  EXPECT_THAT(ReadFile(job_ / "ZORMacro.log"), HasSubstr("Wrote " + written.string()));
  EXPECT_THAT(ReadFile(job_ / "ZORMacro.log"), testing::Not(HasSubstr("here.csv")));
}

// A warning that each iteration raises again is one line of the log: the latest of its equation. A table run
// logs a line for each run that raised it, once, when the run of the table has ended.
TEST_F(BatchTest, AWarningIsLoggedOnceForEachEquationAndRun) {
  WriteFile(job_ / "Model.txt", "s = SurfaceTension(R134a, T=T)");
  const std::string warning = "Temperature is out of range.  The allowable range is 170 K < T < 374 K.";
  ASSERT_EQ(RunBatch("Open Model.txt\nT=110\nSolve"), 0) << errors_;
  const std::string solved = ReadFile(job_ / "ZORMacro.log");
  EXPECT_EQ(Count(solved, warning), 1) << solved;
  EXPECT_THAT(solved, HasSubstr("383 K"));

  ASSERT_EQ(RunBatch("Open Model.txt\nNewTable 'Hot' Runs=2 T s\nAlterValues 'Hot' T First=110 Last=120\n"
                     "SolveTable 'Hot'"),
            0)
      << errors_;
  const std::string table = ReadFile(job_ / "ZORMacro.log");
  EXPECT_EQ(Count(table, warning), 2) << table;
  EXPECT_EQ(Count(table, "Hot, Run 1: " + warning), 1) << table;
  EXPECT_EQ(Count(table, "Hot, Run 2: " + warning), 1) << table;
}

// Names ignore case, so R is the source's r: with V from the table, nothing is left to vary.
TEST_F(BatchTest, MinMaxTableWithNothingToVaryFailsAsMinMaxDoes) {
  const std::string table = "NewTable 'Load' Runs=3 V R_L P\nAlterValues 'Load' V First=10 Last=30\n";
  WriteFile(job_ / "Model.txt", "P = V^2*R_L/(R_L+r)^2; r=5");
  ASSERT_EQ(RunBatch("Open Model.txt\n" + table +
                     "MinMaxTable 'Load' Rows=1..3 Maximize=P Vary=R_L\nSaveTable 'Load' 'Out.csv'"),
            0)
      << errors_;
  EXPECT_THAT(ReadFile(job_ / "Out.csv"), HasSubstr(" 2.00000E+0001, 5.0000"));

  std::filesystem::remove(folder_ / job_ / "Out.csv");
  WriteFile(job_ / "Model.txt", "P = V^2*R/(R+r)^2; r=5");
  EXPECT_EQ(RunBatch("Open Model.txt\n" + ReplaceAll(table, "R_L", "R") +
                     "MinMaxTable 'Load' Rows=1..3 Maximize=P Vary=R\nSaveTable 'Load' 'Out.csv'"),
            1);
  EXPECT_THAT(errors_,
              HasSubstr("Minimization or maximization needs at least one variable without an equation."));
  EXPECT_FALSE(FileExists(job_ / "Out.csv"));
}

// A zip library that cannot be loaded, as where none is installed.
TEST_F(BatchTest, WithoutTheZipLibraryACompressedDocumentIsRefusedWithItsMessage) {
  WriteFile(job_ / "Model.txt", "x=1");
  ASSERT_EQ(RunBatch("Open Model.txt\nSAVE Packed.ZOQ"), 0) << errors_;
  const std::string packed = ReadFile(job_ / "Packed.ZOQ");
  const std::vector<std::pair<QString, QString>> no_zip = {
      {"LD_LIBRARY_PATH", PathToQString(WriteFile("No zip/libzip.so.4", "not a library").parent_path())}};
  const std::pair<const char*, const char*> kCases[] = {
      {"Open Model.txt\nSAVE Packed.ZOQ", "Warning: The Zip/UnZip capability is not enabled."},
      {"Open Packed.ZOQ", "Error: The Zip/UnZip capability is not enabled."},
  };
  for (const auto& [macro, message] : kCases) {
    EXPECT_EQ(RunBatch(macro, {}, no_zip), 1) << macro;
    EXPECT_THAT(errors_, HasSubstr(message)) << macro;
  }
  EXPECT_EQ(ReadFile(job_ / "Packed.ZOQ"), packed);
}

// Each of these once ended in an abort, a wait for ever or a file in the wrong place.
TEST_F(BatchTest, OddFilesAreRefusedWithTheirMessage) {
  const Path folder = folder_ / job_;
  WriteFile(job_ / "Out.ZOR", "old");
  const Path huge = WriteFile(job_ / "Huge.txt", "");
  ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(kMaxReadFileBytes) + 1), 0);
  ASSERT_EQ(mkfifo((folder / "Pipe.txt").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "out");
  const std::pair<const char*, const char*> kCases[] = {
      {"Open Huge.txt", "not enough memory"},
      {"Open Pipe.txt", "File access denied"},
      {"Open Model.txt\nSAVE Pipe.txt", "File access denied"},
      {"Open Model.txt\nSAVE out/", "Can not write to"},
      {"Open Model.txt\nSAVE out", "Can not write to"},
      {"Open Model.txt\nSAVE .", "Can not write to"},
      {"StopCrit It=1e4000", "Illegal input for It=1e4000: it must be a whole number from 1 to 32760"},
  };
  WriteFile(job_ / "Model.txt", "x=1");
  WriteFile(job_ / "Zero.txt", std::string("x = 1\0 + 2", 10));
  for (const auto& [macro, message] : kCases) {
    EXPECT_EQ(RunBatch(macro), 1) << macro;
    EXPECT_THAT(errors_, HasSubstr(message)) << macro;
  }
  // A zero byte inside a line is read as a blank, as a tab is; the text is not cut there.
  EXPECT_EQ(RunBatch("Open Zero.txt\nSolve\nIF (abs(x-3)>1e-9) THEN Wrong\nQUIT\nWrong"), 0) << errors_;
  EXPECT_EQ(ReadFile(job_ / "Out.ZOR"), "old");
  EXPECT_TRUE(std::filesystem::is_empty(folder / "out"));
  // As written: FileExists would find Out.ZOR for out.ZOR.
  EXPECT_FALSE(std::filesystem::exists(folder / "..ZOR"));
  EXPECT_FALSE(std::filesystem::exists(folder / "out.ZOR"));
}

class ReplayTest : public DesktopTest {
 protected:
  void RunAndAccept(Command command, const std::function<void(QDialog&)>& fill = {}) {
    OnDialog([fill](QDialog& dialog) {
      if (fill) fill(dialog);
      ClickButton(dialog, "OK");
    });
    Run(command);
  }

  void RunOnFile(Command command, const Path& file) {
    ChooseFile(file);
    Run(command);
  }

  const Path job_ = folder_ / "My Jobs/Расчёт 1";
};

TEST_F(ReplayTest, WorkRecordedInTheWindowGivesTheSameFilesInBatch) {
  RunOnFile(Command::MakeMacro, WriteFile(job_ / "Job.emf", ""));
  RunOnFile(Command::LoadLibrary, WriteFile(job_ / "Tools.lib", "function twice(x)\ntwice:=2*x\nend"));
  RunOnFile(Command::Open, WriteFile(job_ / "Model.txt",
                                     "\n$IFNOT PARAMETRICTABLE\nx=1\n$ENDIF\n"
                                     "$EXPORT /A 'Result.txt' x y r"));
  RunAndAccept(Command::NewLookupTable);
  Type("2.5\n");
  Run(Command::EquationsWindow);
  RunOnFile(Command::Merge, WriteFile(job_ / "Part.txt", "y=twice(sin(x))+Lookup('Lookup 1',1,1); r^2=y"));
  RunAndAccept(Command::UnitSystem, [](QDialog& dialog) { ClickButton(dialog, "Radians"); });
  RunAndAccept(Command::StopCriteria);
  Run(Command::Solve);
  Run(Command::Copy);
  Run(Command::ResidualsWindow);
  AnswerWith("Yes");
  Run(Command::UpdateGuesses);
  RunAndAccept(Command::NewParametricTable, [](QDialog& dialog) {
    dialog.findChild<QListWidget*>("VarList")->findItems("x", Qt::MatchExactly).at(0)->setSelected(true);
    ClickButton(dialog, "Add");
  });
  Type("0.125\n0.25\n0.5\n2\n3\n4\n5\n6\n7\n8\n");
  RunAndAccept(Command::SolveTable);
  Run(Command::ParametricTables);
  Run(Command::SelectAll);
  Run(Command::Copy);
  Run(Command::LookupTables);
  RunOnFile(Command::SaveAs, job_ / "Out.xpt");
  AnswerWith("No");
  Run(Command::New);
  AnswerWith("Yes");
  Run(Command::MakeMacro);
  ASSERT_THAT(boxes_, testing::Each(testing::EndsWith("?")));

  const std::string results = ReadFile(job_ / "Result.txt"), document = ReadFile(job_ / "Out.xpt");
  EXPECT_THAT(results, HasSubstr("4.18294197E+00"));  // 2 sin 1 + 2.5
  EXPECT_THAT(results, HasSubstr("2.78224002E+00"));  // 2 sin 3 + 2.5
  remove(job_ / "Result.txt");
  remove(job_ / "Out.xpt");
  Process zor(BuiltProgramFolder() / "zor", {PathToQString(job_ / "Job.emf")});
  ASSERT_EQ(zor.Wait(), 0) << zor.readAllStandardError().toStdString() << ReadFile(job_ / "Job.emf");
  EXPECT_EQ(ReadFile(job_ / "Result.txt"), results);
  EXPECT_EQ(ReadFile(job_ / "Out.xpt"), document);
}

// A display with a window manager, as a person has.
class DisplayTest : public EngineTest {
 protected:
  bool StartDisplay() {
    if (!FindProgram("Xvfb") || !FindProgram("openbox") || !FindProgram("xdotool")) return false;
    server_ = std::make_unique<Process>(
        "Xvfb", QStringList{"-displayfd", "1", "-noreset", "-screen", "0", "1280x900x24"});
    if (!server_->waitForReadyRead(kPatienceMs)) return false;
    display_ = ":" + server_->readAllStandardOutput().trimmed();
    window_manager_ = std::make_unique<Process>(
        "openbox", QStringList{"--startup", "touch " + PathToQString(folder_ / "managed")}, display_);
    return QTest::qWaitFor([] { return FileExists("managed"); }, kPatienceMs);
  }

  void Do(const QStringList& arguments) const {
    EXPECT_EQ(Process("xdotool", arguments, display_).Wait(), 0) << arguments.join(' ').toStdString();
  }

  bool WaitForActiveWindow(const QString& title) const {
    return QTest::qWaitFor(
        [&] {
          Process xdotool("xdotool", {"getactivewindow", "getwindowname"}, display_);
          return xdotool.Wait() == 0 && QString(xdotool.readAllStandardOutput()).contains(title);
        },
        kPatienceMs);
  }

  QString display_;

 private:
  std::unique_ptr<Process> server_;
  std::unique_ptr<Process> window_manager_;
};

class OnScreenTest : public DisplayTest {
 protected:
  // A copy, because the program keeps its settings beside itself.
  Path InstallProgram() const {
    const Path bin = folder_ / "bin";
    create_directory(bin);
    for (const auto& entry : std::filesystem::directory_iterator(BuiltProgramFolder())) {
      const Path name = entry.path().filename();
      if (name.stem() != "ZOR" && name != "zor") create_symlink(entry.path(), bin / name);
    }
    copy_file(BuiltProgramFolder() / "zor", bin / "zor");
    return bin / "zor";
  }

  // The status of zor-dde: 3 while nobody answers on the socket.
  static int SendCommand(const QString& command) {
    return Process(BuiltProgramFolder() / "zor-dde", {"--wait", "300", "--execute", command}).Wait();
  }
};

TEST_F(OnScreenTest, AModelIsTypedSolvedAndItsResultRead) {
  if (!StartDisplay()) GTEST_SKIP() << "Needs Xvfb, openbox and xdotool.";
  Process zor(InstallProgram(), {"/NOSPLASH", PathToQString(WriteFile("model.txt", "\n"))}, display_);
  ASSERT_TRUE(WaitForActiveWindow("model.txt"));

  Do({"type", "x^2+y^2=25; x-y=1"});
  Do({"key", "Home", "ctrl+k"});  // which X11 binds to erasing the line
  Do({"key", "F5"});
  ASSERT_TRUE(WaitForActiveWindow("Calculations Completed"));
  Do({"key", "Return"});
  ASSERT_TRUE(WaitForActiveWindow("model.txt"));
  // The solution is copied over the equations, and saved with them.
  Do({"key", "ctrl+a", "ctrl+c", "ctrl+e", "ctrl+a", "ctrl+v", "ctrl+s", "ctrl+q"});
  EXPECT_EQ(zor.Wait(), 0) << zor.readAllStandardError().toStdString();
  EXPECT_THAT(ReadFile("model.txt"), testing::AllOf(HasSubstr("x=4"), HasSubstr("y=3")));
  // The place of the window is the user's, not written into the program's folder.
  EXPECT_TRUE(FileExists(".config/zor/ZOR.ini"));
  EXPECT_FALSE(FileExists("bin/ZOR.ini"));
}

// The splash runs a loop of its own, in which a QUIT used to be lost before the program's loop began.
TEST_F(OnScreenTest, AQuitWhileTheSplashIsUpEndsTheProgram) {
  if (!StartDisplay()) GTEST_SKIP() << "Needs Xvfb, openbox and xdotool.";
  Process zor(InstallProgram(), {}, display_);
  ASSERT_TRUE(QTest::qWaitFor([] { return SendCommand("QUIT") != 3; }, kPatienceMs));
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(zor.Wait(), 0) << zor.readAllStandardError().toStdString();
  EXPECT_LT(clock.elapsed(), 5000) << "the splash waits 7 s by itself";
}

// Qt waits for the last window to close, and the help window belongs to none.
TEST_F(OnScreenTest, ExitEndsTheProgramAfterTheHelpWasShown) {
  if (!StartDisplay()) GTEST_SKIP() << "Needs Xvfb, openbox and xdotool.";
  Process zor(InstallProgram(), {"/NOSPLASH", PathToQString(WriteFile("model.txt", "x = 1\n"))}, display_);
  ASSERT_TRUE(WaitForActiveWindow("model.txt"));
  Do({"key", "F1"});
  ASSERT_TRUE(WaitForActiveWindow("ZOR Help"));
  Do({"search", "--name", "model.txt", "windowactivate", "--sync"});
  Do({"key", "ctrl+q"});
  EXPECT_EQ(zor.Wait(), 0) << zor.readAllStandardError().toStdString();
}

// The program turned into a distributable one, as its author's colleague runs it.
class DistributableProgramTest : public DisplayTest {
 protected:
  DistributableProgramTest() {
    setup_.ProgramName = folder_ / "d" / "a";
    AddModel(1, "a.zor", "x = 2\r\ny = x^3 + 1");
    WriteFile("job.emf", "Solve\r\nSaveSolution 'sol.txt'\r\n");
  }

  void AddModel(int slot, const Path& name, std::string_view text) {
    SetEquationText(text);
    ASSERT_TRUE(SaveDocument(folder_ / name));
    setup_.Record.Slot(slot).DocumentName = TextFromPath(folder_ / name);
  }

  void Build() { ASSERT_EQ(BuildDistributable(setup_, BuiltProgramFolder() / "zor"), BuildRefusal::None); }

  // The solution that the job saved, or what went wrong.
  std::string RunJob(QStringList switches = {}) {
    std::filesystem::remove(folder_ / "sol.txt");
    Process program(setup_.ProgramName, switches << PathToQString(folder_ / "job.emf"));
    status_ = program.Wait();
    errors_ = program.readAllStandardError().toStdString();
    return FileExists(folder_ / "sol.txt") ? ReadFile("sol.txt") : errors_;
  }

  DistributableSetup setup_;
  int status_ = 0;
  std::string errors_;
};

TEST_F(DistributableProgramTest, RunsTheVariantThatItsSwitchChooses) {
  AddModel(2, "b.zor", "a = 5\r\nb = a*4");
  Build();
  const std::string program = ReadFile(BuiltProgramFolder() / "zor");
  EXPECT_EQ(ReadFile("d/a").substr(0, program.size()), program);
  EXPECT_EQ(access(setup_.ProgramName.c_str(), X_OK), 0);

  const struct {
    const char* Switch;
    const char* Result;
  } kCases[] = {{"", "y=9"}, {"/2", "b=20"}, {"/7", "b=20"}, {"/0", "y=9"}, {"/101", "y=9"}};
  for (const auto& row : kCases) {
    const QStringList switches = *row.Switch ? QStringList{row.Switch} : QStringList{};
    EXPECT_THAT(RunJob(switches), HasSubstr(row.Result)) << row.Switch;
    EXPECT_EQ(status_, 0) << row.Switch << errors_;
  }
}

// Nobody is there to answer whether another copy should start.
TEST_F(DistributableProgramTest, SolveOnStartRunsBesideACopyThatIsOpen) {
  if (!StartDisplay()) GTEST_SKIP() << "Needs Xvfb, openbox and xdotool.";
  Build();
  const InstanceLock running(UserConfigurationFolder());
  ASSERT_TRUE(running.IsFirst());
  Process program(setup_.ProgramName, {"/SOLVE", "/NOSPLASH"}, display_);
  EXPECT_EQ(program.Wait(), 0) << program.readAllStandardError().toStdString();
}

TEST_F(DistributableProgramTest, ABatchRunCannotGiveThePassword) {
  ASSERT_TRUE(SetRunPassword(setup_.Record, "Ab1"));
  Build();
  EXPECT_THAT(RunJob(), HasSubstr("password"));
  EXPECT_EQ(status_, 1);
  EXPECT_FALSE(FileExists(folder_ / "sol.txt"));
}

}  // namespace
}  // namespace zor
