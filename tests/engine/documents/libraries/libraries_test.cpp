/*
 * Checks the life of outside libraries: loading by the user, by $INCLUDE or at start-up, calling
 * their routines, surviving a crash, unloading, and asking before a document's library may run.
 * Tests copy a prebuilt shared object under a chosen name, load it, solve equations that call it,
 * and read values, messages or global lists. Much of the state is global (folders, registered
 * routines, textbook, host), so the order of restart, folder setup and start-up reading matters.
 * The consent tests swap in a host of their own to see what happened before a question was put.
 */
#include "engine/analysis/table_run.h"
#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/document.h"
#include "engine/documents/libraries/library_files.h"
#include "engine/documents/libraries/library_scan.h"
#include "engine/documents/libraries/outside_libraries.h"
#include "engine/documents/libraries/textbook.h"
#include "engine/documents/life_cycle.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/solver/outside_routines.h"
#include "engine/tables/table.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class LibrariesTest : public EngineTest {
 protected:
  // The same binary can be installed under several names. The extension decides the form in which
  // it is loaded, and for .dlf and .fdl the file name is also the routine looked for.
  fs::path Install(const fs::path& name, const std::string& library = "example_library") {
    return WriteFile(name, ReadFile(BuildFolder() / "tests" / ("lib" + library + ".so")));
  }

  void StartUp() {
    Restart();
    // The folders must be in place before ReadExternals, which searches USERLIB below the program
    // folder.
    g_folders.StartFolder = g_folders.ProgramFolder = folder_;
    g_folders.ProgramFolderWritable = true;
    ReadExternals();
  }

  static void ExpectEachFormToAnswer() {
    // The first equation has b as an argument, so the solver must find it by calling the function
    // repeatedly: 3, 4, 5. The mean square is (1 + 4 + 36)/3 = 41/3.
    ASSERT_TRUE(Solve("5=Hypotenuse(3,b)\nCALL Polar('deg',1,1:r,theta)\nCALL Moments(1,2,6:m1,m2)"));
    EXPECT_NEAR(ValueOf("b"), 4, 1e-6);
    EXPECT_NEAR(ValueOf("theta"), 45, 1e-9);
    EXPECT_NEAR(ValueOf("m2"), 41.0 / 3, 1e-9);
  }
};

TEST_F(LibrariesTest, LibrariesOfOneRoutineAreRegisteredOnce) {
  for (const char* name : {"v1.2/hypotenuse.dlf", "v1.3/hypotenuse.dlf", "Polar.DLP", "moments.fdl"}) {
    ASSERT_TRUE(ReadLibraryFile(Install(name), Reload::Ask)) << name;
  }
  // Two copies in different version folders share one routine name and must leave one entry.
  EXPECT_EQ(g_outside_routines.Functions.Count(), 1);
  ExpectEachFormToAnswer();
}

TEST_F(LibrariesTest, AnIncludeLoadsALibraryOfSeveral) {
  Install("example.dll");
  // The $INCLUDE puts a question before loading; without this Yes the library would be declined.
  host_.Answers = {Answer::Yes};
  ASSERT_TRUE(Solve("$INCLUDE example.dll\nx=Hypotenuse(6,8)"));
  EXPECT_EQ(ValueOf("x"), 10);
  ExpectEachFormToAnswer();

  // Two of these messages are worded by the routine, while Moments hands back a bare number that
  // the engine puts into a sentence.
  EXPECT_THAT(ErrorOf("x=Hypotenuse(1)").Shown, HasSubstr("Hypotenuse takes two sides."));
  EXPECT_THAT(ErrorOf("CALL Polar(1:r,theta)").Shown, HasSubstr("Polar takes x and y"));
  EXPECT_THAT(ErrorOf("CALL Moments(1:m)").Shown, HasSubstr("Error 3 in external routine MOMENTS."));
}

TEST_F(LibrariesTest, FilesThatAreNoLibrariesAreReported) {
  // The array installs its files while it is built. The two copies of the example library are
  // sound binaries but hold no routine called PUMP, which their names promise.
  const std::pair<fs::path, const char*> kCases[] = {
      {WriteFile("text.dll", "no code"), "occurred while reading text.dll"},
      {Install("pump.dlf"), "Did not find function PUMP"},
      {Install("pump.fdl"), "Did not find procedure PUMP"},
  };
  for (const auto& [file, message] : kCases) {
    host_.Messages.clear();
    EXPECT_FALSE(ReadLibraryFile(file, Reload::Ask));
    EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr(message)));
  }
}

TEST_F(LibrariesTest, ARoutineRunsInItsFolderAndMayCrash) {
  // Loading reports failure because of Absent, yet the routines that were found stay registered
  // and are called below.
  EXPECT_FALSE(ReadLibraryFile(Install("lib/faulty.dll", "faulty_library"), Reload::Ask));
  EXPECT_THAT(host_.Messages, ElementsAre("Did not find function Absent"));

  EXPECT_THAT(ErrorOf("x=Crash(1)").Shown, HasSubstr("while trying to access CRASH."));
  // The folder is restored even when the call ended in a crash.
  EXPECT_EQ(fs::current_path(), folder_);
  // The folder that a call leaves joins the search path.
  std::erase(g_folders.SearchFolders, folder_);
  // Both outputs are set by one call, so 1 in a and b also shows that solving called the routine
  // just once.
  ASSERT_TRUE(Solve("x=InOwnFolder(1)\nCALL CountCalls(7:a,b)"));
  EXPECT_THAT(g_folders.SearchFolders, testing::Contains(folder_));
  EXPECT_EQ(ValueOf("x"), 1);
  EXPECT_EQ(ValueOf("a"), 1);
  EXPECT_EQ(ValueOf("b"), 1);

  // A crash of an array routine is told at once, and ends the calculation as a stop does.
  host_.Messages.clear();
  // The message was already shown, so the error itself is merely Cancelled and does not repeat it.
  EXPECT_EQ(ErrorOf("CALL CrashArrays(1:c)").Number, Msg::Cancelled);
  EXPECT_THAT(host_.Messages, ElementsAre("An unresolvable error was encountered while trying to access "
                                          "CRASHARRAYS.  "));
  // Where it is taken quietly, it is no result to reuse: each of the two calls is made.
  ASSERT_TRUE(Solve("CALL CrashArrays(0:n)"));
  // An input of 0 returns the counter, which gives a baseline for the crashes counted below.
  const double calls_before = ValueOf("n");
  // With this off, a failing row is marked with -999 and the run goes on.
  g_tables.StopIfErrorOccurs = false;
  // Both calls have the same name and input, so a remembered result could stand in for the second
  // one.
  const TableRec& table =
      MakeRuns("CALL CrashArrays(x:c)\nCALL CrashArrays(x:d)", {{"x", {1}}, {"c"}, {"d"}});
  ASSERT_TRUE(DoSolveTable());
  EXPECT_THAT(ColumnOf(table, "d"), AreCells({-999}));
  ASSERT_TRUE(Solve("CALL CrashArrays(0:n)"));
  // The counter rises before the crash. The 1 taken off is the reading call just above, which
  // leaves at least the two calls of the table row.
  EXPECT_GE(ValueOf("n") - calls_before - 1, 2);
}

// Three outcomes stay apart: a text, possibly empty; nullopt when asking the routine for its
// example failed; and a marker when no such routine is registered.
std::optional<std::string> ExampleOf(const Numbered<OutsideRoutineRec>& list, std::string_view name) {
  for (const OutsideRoutineRec& routine : list)
    if (routine.Name == name) return routine.Example();
  return "(not registered)";
}

TEST_F(LibrariesTest, EachRoutineGivesItsOwnExampleAndACrashIsReported) {
  Install("example.dll");
  ASSERT_TRUE(ReadLibraryFile(folder_ / "example.dll", Reload::Ask));
  EXPECT_EQ(ExampleOf(g_outside_routines.Functions, "HYPOTENUSE"), "c=Hypotenuse(a,b)");
  EXPECT_EQ(ExampleOf(g_outside_routines.Procedures, "POLAR"), "CALL Polar('deg',x,y:r,angle)");
  EXPECT_EQ(ExampleOf(g_outside_routines.Procedures, "MOMENTS"), "CALL Moments(x[1..n]:mean,mean_square)");
  EXPECT_THAT(*ExampleOf(g_outside_routines.Procedures, "CURVEFIT1D"),
              testing::StartsWith("Call CURVEFIT1D("));
  EXPECT_EQ(ExampleOf(g_outside_routines.Procedures, "JANAF"), "CALL JANAF('Substance',T:CP,H,S)");

  ReadLibraryFile(Install("lib/faulty.dll", "faulty_library"), Reload::Ask);
  // The failed load leaves an error behind; clearing it ensures that the text checked below comes
  // from asking Crash.
  ClearError();
  // CountCalls writes nothing: it has no example to give.
  EXPECT_EQ(ExampleOf(g_outside_routines.Procedures, "COUNTCALLS"), "");
  EXPECT_EQ(ExampleOf(g_outside_routines.Functions, "CRASH"), std::nullopt);
  EXPECT_THAT(g_error.ErrorText, HasSubstr("while trying to access CRASH.  "));
  EXPECT_THAT(g_error.ErrorText, HasSubstr("changed in version 6.210"));
  EXPECT_EQ(fs::current_path(), folder_);
}

TEST_F(LibrariesTest, UnloadingALibraryForgetsAllItsRoutinesAndTheCompiledEquations) {
  const fs::path both = Install("example.dll");
  // Installed now but not loaded until the first library is gone.
  const fs::path one = Install("hypotenuse2/Polar.dlp");
  ASSERT_TRUE(ReadLibraryFile(both, Reload::Ask));
  ASSERT_TRUE(Solve("x=Hypotenuse(3,4)\nCALL Moments(1,3:m)"));
  ASSERT_EQ(g_outside_libraries.size(), 1u);

  UnloadOutsideLibrary(both);
  // The compiled equations refer to routines that no longer exist, so they must be compiled again
  // before use.
  EXPECT_FALSE(g_problem.EquationsCompiled);
  EXPECT_FALSE(IsOutsideLibraryLoaded(both));
  // 0 means not found.
  EXPECT_EQ(FindOutsideFunction("HYPOTENUSE"), 0);
  EXPECT_EQ(FindOutsideProcedure("MOMENTS"), 0);
  // JANAF does not come from the unloaded file and must survive.
  EXPECT_NE(FindOutsideProcedure("JANAF"), 0);
  EXPECT_TRUE(g_outside_libraries.empty());
  EXPECT_THAT(ErrorOf("x=Hypotenuse(3,4)").Shown, HasSubstr("Hypotenuse"));

  // Loaded again, alone, its routine has a number of its own.
  ASSERT_TRUE(ReadLibraryFile(one, Reload::Ask));
  ASSERT_TRUE(Solve("CALL Polar(0,2:r,angle)"));
  EXPECT_NEAR(ValueOf("r"), 2, 1e-12);
  EXPECT_TRUE(IsOutsideLibraryLoaded(one));
}

TEST_F(LibrariesTest, TheUserLibraryServesEveryProblem) {
  WriteFile("USERLIB/maths/cube.lib", "FUNCTION Cube(x)\nCube=x^3\nEND\n");
  const fs::path help = WriteFile("USERLIB/maths/Cube.htm", "<html>");
  WriteFile("USERLIB/data/sides.csv", "3,4\n");
  Install("USERLIB/example.dll");
  // A link back to its own parent folder: a search that followed it blindly would not end.
  fs::create_directory_symlink(folder_ / "USERLIB", folder_ / "USERLIB/maths/loop");
  StartUp();
  EXPECT_THAT(host_.Messages, IsEmpty());
  EXPECT_THAT(LibraryHelpList(), ElementsAre(help));

  for (int problem = 0; problem < 2; ++problem) {
    // Library text must not show up as the user's own equations, neither after start-up nor after
    // NewProblem.
    EXPECT_EQ(g_source.Text, "");
    // Uses all three files at once: the lookup gives 4, the hypotenuse of 3 and 4 is 5, and its
    // cube is 125. The second round shows that a new problem keeps the libraries.
    ASSERT_TRUE(Solve("y=Cube(Hypotenuse(3,Lookup('sides.csv',1,2)))"));
    EXPECT_EQ(ValueOf("y"), 125);
    NewProblem();
  }
}

TEST_F(LibrariesTest, ASavedLibraryKeepsItsGuessesAndUnits) {
  ASSERT_TRUE(Solve("FUNCTION f(x)\nq=2*x\nf=q\nEND\nMODULE root(a:b)\nc^2=a\nb=c\nEND\nCALL root(f(2):y)"));
  // Looked up afresh at each use, so no pointer is held across a restart or a new problem.
  const auto local = [] { return FindLocalVariable(g_problem.Routines[FindRoutine("f")], "q"); };
  local()->Units = "kPa";
  ModuleRec& root = *FindModule("root");
  // c^2=a has two roots and the guess picks one. From -1 the solver reaches the negative root, so
  // f(8) = 16 must give -4 after reloading; a lost guess would show as +4.
  root.Variables[FindVariable(root, "c")].Guess = -1;
  fs::create_directory(folder_ / "USERLIB");
  ASSERT_TRUE(SaveDocument(folder_ / "USERLIB/roots.lib", {}));

  StartUp();
  for (int problem = 0; problem < 2; ++problem) {
    ASSERT_TRUE(Solve("CALL root(f(8):u)"));
    EXPECT_NEAR(ValueOf("u"), -4, 1e-6);
    EXPECT_EQ(local()->Units, "kPa");
    NewProblem();
  }
  EXPECT_THAT(host_.Messages, IsEmpty());
}

TEST_F(LibrariesTest, TheManagerListKeepsTheUsersChoices) {
  // A line of the list is a path followed by Y or N.
  const std::string refused = Install("USERLIB/hypotenuse.dlf").string() + " N\r\n";
  const std::string added = Install("USERLIB/moments.fdl").string() + " Y\r\n";
  const std::string before = refused + "/gone.lib Y\r\n";
  WriteFile("USERLIB/LibraryManager.txt", before);

  g_folders.ProgramFolder = folder_;
  // With Ctrl held at start-up the list must stay as it was, though it names a missing file and
  // lacks a new one.
  host_.KeysDown = {ModifierKey::Ctrl};
  ReadExternals();
  EXPECT_EQ(ReadFile("USERLIB/LibraryManager.txt"), before);

  StartUp();
  EXPECT_EQ(FindOutsideFunction("hypotenuse"), 0);
  EXPECT_NE(FindOutsideProcedure("moments"), 0);
  // An ordinary start keeps the refusal, drops the line of the file that is gone and adds the new
  // library with Y.
  EXPECT_EQ(ReadFile("USERLIB/LibraryManager.txt"), refused + added);
}

// Where the program folder is writable its manager list decides, even before it has a line: the last
// textbook found is taken, and no one is asked to choose.
TEST_F(LibrariesTest, OnlyWithoutAManagerListIsTheTextbookChosenByTheUser) {
  WriteFile("USERLIB/A/a.TXB", "A\n1\n\n\n\n\n>C\n");
  WriteFile("USERLIB/B/b.TXB", "B\n1\n\n\n\n\n>C\n");
  for (const bool writable : {true, false}) {
    // Removed in each round so that neither starts from a list that an earlier one wrote.
    fs::remove(folder_ / "USERLIB/LibraryManager.txt");
    g_textbook = {};
    Restart();
    g_folders.StartFolder = g_folders.ProgramFolder = folder_;
    g_folders.ProgramFolderWritable = writable;
    ReadExternals();
    EXPECT_EQ(g_textbook.Found.size(), 2u) << writable;
    EXPECT_EQ(g_textbook.ChosenByManager, writable);
  }
  g_textbook = {};
}

// A host that notes, at each question, whether the library has run yet.
class WitnessHost : public ScriptedHost {
 public:
  Answer ShowMessage(const MessageRequest& request) override {
    // Noted before the question is passed on, so false proves that the library had not run when
    // the user was asked.
    if (request.Text.find("asks to load") != std::string::npos)
      RanBeforeQuestion.push_back(fs::exists("loaded-mark"));
    return ScriptedHost::ShowMessage(request);
  }
  std::vector<bool> RanBeforeQuestion;
};

class NativeConsentTest : public LibrariesTest {
 protected:
  // The member is already built when this body runs. The destructor goes back to host_ before
  // witness_ is destroyed, so the global host does not dangle.
  NativeConsentTest() { SetHost(&witness_); }
  ~NativeConsentTest() override { SetHost(&host_); }

  // The document and its library are a stranger's, in a folder of their own.
  fs::path InstallStrangersLibrary(const std::string& library = "marking_library") {
    // Outside USERLIB, so the library does not count as one the user installed.
    return Install("Downloads/evil.dlf", library);
  }
  static bool LibraryRan() { return fs::exists("loaded-mark"); }
  // Clears the mark, the session and the notes of the host, but keeps other files. A Yes
  // remembered from an earlier start therefore survives, as the tests below need.
  void Forget() {
    fs::remove("loaded-mark");
    Restart();
    witness_ = {};
    SetHost(&witness_);
  }

  WitnessHost witness_;
};

const char* const kStrangersModel = "$INCLUDE Downloads/evil.dlf\nx = 2\ny = EVIL(1)";

TEST_F(NativeConsentTest, ABatchRunRefusesALibraryThatTheDocumentNames) {
  const fs::path library = InstallStrangersLibrary();
  // A batch run has no one to ask, so it refuses outright and logs the full path instead.
  g_mode.BatchMode = true;
  const SolveError error = ErrorOf(kStrangersModel);
  EXPECT_EQ(error.Number, Msg::LibraryNotAllowed);
  EXPECT_THAT(witness_.Log, testing::Contains(HasSubstr(fs::weakly_canonical(library).string())));
  EXPECT_FALSE(LibraryRan());
  EXPECT_THAT(witness_.RanBeforeQuestion, IsEmpty());
}

TEST_F(NativeConsentTest, TheWindowAsksWithTheFullPathAndRemembersAYesForThatFile) {
  const fs::path library = fs::weakly_canonical(InstallStrangersLibrary());
  // No answer is scripted here, and the load counts as declined.
  EXPECT_EQ(ErrorOf(kStrangersModel).Number, Msg::LibraryDeclined);
  ASSERT_THAT(witness_.Messages, testing::Contains(HasSubstr("library " + library.string() + ".")));
  EXPECT_FALSE(LibraryRan());

  Forget();
  witness_.Answers = {Answer::Yes};
  ASSERT_TRUE(Solve(kStrangersModel));
  EXPECT_EQ(ValueOf("y"), 2);
  // Exactly one question, put before any code of the library ran.
  EXPECT_THAT(witness_.RanBeforeQuestion, ElementsAre(false));
  EXPECT_TRUE(LibraryRan());

  // Another start asks no more, until the file holds other code.
  Forget();
  ASSERT_TRUE(Solve(kStrangersModel));
  EXPECT_THAT(witness_.RanBeforeQuestion, IsEmpty());
  Forget();
  // The path is the same but the content differs, so the earlier Yes no longer covers it and the
  // question returns.
  InstallStrangersLibrary("example_library");
  EXPECT_FALSE(Solve(kStrangersModel));
  EXPECT_THAT(witness_.RanBeforeQuestion, ElementsAre(false));
}

TEST_F(NativeConsentTest, TheUsersOwnLibrariesLoadWithoutAQuestion) {
  // Loaded by the user; then in the user's library folder at start-up.
  ASSERT_TRUE(ReadLibraryFile(InstallStrangersLibrary(), Reload::Ask));
  // Having loaded the file directly, the user is not asked again when the document includes it.
  ASSERT_TRUE(Solve(kStrangersModel));
  Forget();
  Install("USERLIB/evil.dlf", "marking_library");
  StartUp();
  // Set again after the restart so that any question would reach the witness.
  SetHost(&witness_);
  ASSERT_TRUE(Solve("$INCLUDE USERLIB/evil.dlf\ny = EVIL(1)"));
  EXPECT_THAT(witness_.Messages, IsEmpty());
}

TEST_F(LibrariesTest, JanafGivesTheTabulatedValues) {
  // The substance is found in lower case too.
  ASSERT_TRUE(Solve("CALL JANAF('co2',1000:cp,h,s)"));
  EXPECT_NEAR(ValueOf("cp"), 54.31, 0.005);
  EXPECT_NEAR(ValueOf("h"), -360112, 0.5);
  EXPECT_NEAR(ValueOf("s"), 269.29, 0.005);

  const std::pair<const char*, const char*> kErrors[] = {
      {"CALL JANAF('CO2',100:cp,h,s)", "valid for temperatures between  200 and 5000 K"},
      {"CALL JANAF('Tea',300:cp,h,s)", "TEA was not found in the database."},
      {"CALL JANAF('CO2',300:cp,h)", "Wrong number of outputs for JANAF."},
  };
  for (const auto& [text, message] : kErrors) EXPECT_THAT(ErrorOf(text).Shown, HasSubstr(message));
  // A data file of three bytes must end in a message and not in wrong values.
  WriteFile("JANAF.DLP", "cut");
  EXPECT_THAT(ErrorOf("CALL JANAF('N2',300:cp,h,s)").Shown, HasSubstr("not found or unreadable"));
}

}  // namespace
}  // namespace zor
