// Prints, exactly and in a fixed order, what the solver leaves behind for each model of the folders named on
// the command line: every variable with its guess, limits and units, the blocks, the residuals, the messages
// and warnings, the outcome, the tables and the files that the model wrote. Two builds are compared by
// diffing their output, so nothing here may depend on the time, an address or a free random seed.
//
//   solver_dump FOLDER...
//
// A model is a document (NAME.txt, or any form that opening a document takes) with the other files of its
// folder beside it. NAME.dump, if there is one, says what to do in place of Solve, a line for each command:
//
//   column x 1 2 3     a column of a Parametric table, with its inputs ("-" leaves a cell blank);
//   column y           a column of results. With columns, the table is solved in place of the equations.
//   minimize f x 0 10 2    Min/Max of f by varying x between 0 and 10 from the guess 2 (also maximize);
//   method 1               the Min/Max method, as the dialog numbers them.

#include <fmt/format.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analysis/min_max_settings.h"
#include "engine/analysis/table_run.h"
#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/string_table.h"
#include "engine/core/warnings.h"
#include "engine/documents/document.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/files.h"
#include "engine/platform/scoped_value.h"
#include "engine/results/results.h"
#include "engine/solver/random.h"
#include "engine/tables/cells.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// Nobody answers: questions take their default, file choosers are cancelled, and what was shown is kept.
class RecordingHost : public Host {
 public:
  // In the order shown. DumpModel prints them after the outcome, not at the moment they appear.
  std::vector<std::string> Messages;
  // Empty until the model writes to the clipboard, which is how DumpModel tells a clipboard that
  // was never set from one set to an empty text.
  std::optional<std::string> Clipboard;

  Answer ShowMessage(const MessageRequest& request) override {
    Messages.push_back(request.Text);
    // A request with an OK button gets Ok, and any other set of buttons gets No, so a run never
    // waits for a person.
    const bool has_ok = request.Buttons == MessageButtons::Ok || request.Buttons == MessageButtons::OkCancel;
    return has_ok ? Answer::Ok : Answer::No;
  }
  std::optional<std::string> ClipboardText() override { return Clipboard; }
  bool SetClipboardText(std::string_view text) override {
    Clipboard = text;
    return true;
  }
};

// Exact first, then readable.
std::string Exact(Real value) {
  // The hexadecimal form keeps every bit, so two builds that differ only in the last bit of a
  // result still show a difference. The 17 digits beside it can hide that where Real is wider than
  // a double.
  char exact[64];
  char readable[64];
  std::snprintf(exact, sizeof exact, "%La", value);
  std::snprintf(readable, sizeof readable, "%.17Lg", value);
  return fmt::format("{} ({})", exact, readable);
}

// Bytes as text, with what is not printable escaped, so that a diff shows them line by line.
std::string Escaped(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    // char may be signed, which would make bytes from 0x80 up negative. As unsigned, 0xE9 is 233,
    // fails the range test below and is written as \xE9.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      // Writes the escape and then a real line break, so the line end is visible and the output
      // still breaks where the text does. Backslashes are doubled below, so that a backslash
      // followed by n in the text cannot be mistaken for a line end.
      text += "\\n\n";
    } else if (c == '\\') {
      text += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      text += fmt::format("\\x{:02X}", byte);
    }
  }
  return text;
}

// Binary mode keeps line ends as they are on disk. A file that is empty or cannot be opened gives
// an empty string, since the insertion then adds nothing and only sets the fail bit of the string
// stream.
std::string ReadBytes(const fs::path& file) {
  std::ostringstream bytes;
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  return bytes.str();
}

// Keys are paths relative to the folder, with forward slashes, and the map sorts them. Neither the
// comparison nor the printed order depends on the order in which the file system lists its
// entries.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      contents[fs::relative(entry.path(), folder).generic_string()] = ReadBytes(entry.path());
  }
  return contents;
}

// One column line of a .dump file. Without inputs it is a column of results, left for the solution
// of the table to fill.
struct Column {
  std::string Name;
  std::vector<Real> Inputs;
};

// What a .dump file asks for. The defaults mean a plain Solve, which is also what a model without
// such a file gets; Method keeps its 2 unless a method line changes it.
struct Commands {
  std::vector<Column> Columns;
  bool MinMax = false;
  bool Maximize = false;
  std::string Objective;
  std::string Independent;
  Real Lower = 0, Upper = 0, Guess = 1;
  int Method = 2;
};

// Follows strtold: the longest leading number counts, and a word that has none, or is empty, gives
// 0.
Real ParseReal(const std::string& word) {
  return word == "-" ? kBlankCell : std::strtold(word.c_str(), nullptr);
}

// Column lines add up in the order of the file, while a later minimize, maximize or method line
// replaces the values of an earlier one.
Commands ReadCommands(const fs::path& file) {
  Commands commands;
  std::ifstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string command;
    if (!(words >> command)) continue;
    if (command == "column") {
      Column& column = commands.Columns.emplace_back();
      words >> column.Name;
      // Reads to the end of the line, so "column x 1 - 3" gives three inputs with kBlankCell in
      // the middle.
      for (std::string word; words >> word;) column.Inputs.push_back(ParseReal(word));
    } else if (command == "minimize" || command == "maximize") {
      std::string lower, upper, guess;
      commands.MinMax = true;
      commands.Maximize = command == "maximize";
      words >> commands.Objective >> commands.Independent >> lower >> upper >> guess;
      commands.Lower = ParseReal(lower);
      commands.Upper = ParseReal(upper);
      commands.Guess = ParseReal(guess);
    } else if (command == "method") {
      words >> commands.Method;
    } else {
      std::cerr << file.string() << ": unknown command " << command << '\n';
      // Ends the whole run, not just this model, so that a misspelled command cannot pass for a
      // plain Solve.
      std::exit(2);
    }
  }
  return commands;
}

// Variables are numbered from 1, so 0 means that the name was not found. The missing variable is
// then made, which lets MakeTable name columns without compiling the equations first.
int VariableNamed(const std::string& name) {
  const int number = FindVariable(MainModule(), name);
  return number != 0 ? number : NewVariable(MainModule(), name);
}

// The longest list of inputs sets the number of rows, and shorter columns keep their remaining
// cells as MakeParametricTable left them. For "column x 1 2 3" and "column y" the table has 3 rows
// and only x is filled. Table rows and columns count from 1 but commands.Columns from 0, hence the
// column - 1 below.
void MakeTable(const Commands& commands) {
  std::vector<int> variables;
  size_t rows = 0;
  for (const Column& column : commands.Columns) {
    variables.push_back(VariableNamed(column.Name));
    rows = std::max(rows, column.Inputs.size());
  }
  TableRec& table = AddTable(MakeParametricTable("Table 1", static_cast<int>(rows), variables));
  for (int column = 1; column <= table.ColumnCount(); ++column) {
    int row = 0;
    for (const Real input : commands.Columns[column - 1].Inputs)
      SetmyCell(table, ++row, column, input, StoreMode::User);
  }
}

// Compiles before it sets the limits and the guess, so that they are put on the variables of the
// compiled problem. If compiling fails it returns false without searching, and DumpModel reports
// the error that is pending.
bool SearchMinMax(const Commands& commands) {
  if (!CompileEquations({.CheckMode = true})) return false;
  // The last use of this reference comes before VariableNamed is called for the objective. That
  // call may add to the same container, so the reference should not be relied on after it.
  VariableRec& independent = MainModule().Variables[VariableNamed(commands.Independent)];
  independent.LowerLimit = commands.Lower;
  independent.UpperLimit = commands.Upper;
  independent.Guess = commands.Guess;
  g_min_max.ObjectiveVariable = VariableNamed(commands.Objective);
  g_min_max.IndependentVariables = {VariableNamed(commands.Independent)};
  g_min_max.Maximize = commands.Maximize;
  g_min_max.Method = commands.Method;
  // SolveEquations serves both for a plain Solve and for the search, and this flag selects the
  // search. It has to stay in scope until the call has returned.
  const ScopedValue search(g_run.MinMaxMode, true);
  return SolveEquations();
}

// The named constants are matched first; what remains is told apart by its sign, with a positive
// state printed as an unknown and its number.
std::string StateName(int state) {
  switch (state) {
    case kStateUnused:
      return "unused";
    case kStateKnown:
      return "known";
    case kStateSetByTable:
      return "set by table";
    case kStateVaried:
      return "varied";
    case kStateImported:
      return "imported";
    case kStateCalculator:
      return "calculator";
    default:
      return state > 0 ? fmt::format("unknown {}", state) : fmt::format("state {}", state);
  }
}

// There is no default case, so that a compiler can warn when an enumerator is added without a name
// here. The question mark covers a value outside the enumeration.
std::string MethodName(SolveMethod method) {
  switch (method) {
    case SolveMethod::Iteration:
      return "iteration";
    case SolveMethod::Bracketed:
      return "bracketed";
    case SolveMethod::TrustRegion:
      return "trust region";
  }
  return "?";
}

void PrintVariable(const VariableRec& variable) {
  fmt::print("  var {} [{}]{} {}\n", variable.Name, variable.Units, variable.UnitsAuto ? " auto" : "",
             StateName(variable.State));
  if (variable.IsString) {
    // For a string variable, Value is only a number by which NameByValue finds the text, so the
    // text is printed in its place.
    fmt::print("    value '{}'\n", Escaped(NameByValue(variable.Value)));
  } else {
    fmt::print("    value {}\n", Exact(variable.Value));
  }
  fmt::print("    guess {}\n    lower {}\n    upper {}\n    block {}\n", Exact(variable.Guess),
             Exact(variable.LowerLimit), Exact(variable.UpperLimit), variable.BlockIndex);
}

void PrintModule(const ModuleRec& module) {
  fmt::print(" module {}\n", module.IsMain() ? std::string("MAIN") : module.Name);
  fmt::print("  blocks {}, iterations {}, largest residual {}\n", module.BlockCount, module.Iterations,
             Exact(module.LargestResidual));
  for (int number = 1; number <= module.VariableCount(); ++number) PrintVariable(module.Variables[number]);

  // Lists the members of each block, equations before variables, as in "block 3: eq 5, eq 6, x,
  // y". The ordered map prints the blocks by ascending number.
  std::map<int, std::vector<std::string>> blocks;
  int place = 0;
  for (const auto& equation : module.Equations) {
    // Counted before the test for an empty slot, so the printed number is the place in Equations:
    // if slot 2 is empty, the list goes from eq 1 to eq 3.
    ++place;
    if (!equation) continue;
    fmt::print("  eq {} block {}{} by {}: {}\n", place, equation->Block,
               equation->SolvedDirectly ? " direct" : "", MethodName(equation->SolvedBy),
               Escaped(equation->Text));
    fmt::print("    residual {}\n    relative {}\n", Exact(equation->Residual),
               Exact(equation->ResidualRelative));
    blocks[equation->Block].push_back(fmt::format("eq {}", place));
  }
  for (int number = 1; number <= module.VariableCount(); ++number) {
    const VariableRec& variable = module.Variables[number];
    // An unknown is always listed, even if no equation belongs to its block, so that one left
    // unmatched still shows. Other variables appear only under a block that already has an entry.
    if (variable.IsUnknown() || blocks.contains(variable.BlockIndex))
      blocks[variable.BlockIndex].push_back(variable.Name);
  }
  for (const auto& [block, members] : blocks) fmt::print("  block {}: {}\n", block, fmt::join(members, ", "));
}

void PrintTables() {
  for (const TableKind kind : kTableKinds) {
    const TableList& list = TablesOf(kind);
    for (int number = 1; number <= list.Tables.Count(); ++number) {
      const TableRec& table = list.Tables[number];
      fmt::print(" table {} '{}' rows {} columns {}\n", TableKindName(kind), table.TableName, table.Rows,
                 table.ColumnCount());
      for (int column = 1; column <= table.ColumnCount(); ++column) {
        const TableColumnRec& record = table.Column(column);
        fmt::print("  column {} '{}'\n", column, Escaped(record.Header));
        for (int row = 1; row <= table.Rows; ++row) {
          const TableCell& cell = record.Cell(row);
          // Blank is tested first because a blank cell is marked by a special value in Value
          // itself, which must be neither looked up as a string nor printed as a number.
          if (IsBlank(cell.Value)) {
            fmt::print("   {}: blank\n", row);
          } else if (record.IsString) {
            fmt::print("   {}: '{}'{}\n", row, Escaped(NameByValue(cell.Value)),
                       cell.Entered ? " entered" : "");
          } else {
            fmt::print("   {}: {}{}\n", row, Exact(cell.Value), cell.Entered ? " entered" : "");
          }
        }
      }
    }
  }
}

// Runs one model in a fresh copy of its folder and prints everything it left behind. The engine
// keeps its state in globals, so the order matters: the copy and its snapshot, the host,
// InitGlobals, the seed, then the document. All printing of results waits until the solution has
// ended.
void DumpModel(const fs::path& program_folder, const fs::path& model, const fs::path& work) {
  fs::remove_all(work);
  fs::create_directories(work);
  for (const fs::directory_entry& entry : fs::directory_iterator(model.parent_path())) {
    // Copies the files at the top level of the folder, not its subfolders. The model writes to the
    // copy, so it cannot change what a later model of the same folder starts from.
    if (entry.is_regular_file()) fs::copy_file(entry.path(), work / entry.path().filename());
  }
  // Taken before the model runs. At the end the folder is read again, and a file is printed if its
  // name is new or its bytes differ from those kept here.
  const std::map<std::string, std::string> before = FolderContents(work);
  // Relative file names in the model now lead into the copy.
  fs::current_path(work);

  RecordingHost host;
  SetHost(&host);
  InitGlobals(program_folder);
  // Seeded again for every model, so that its random numbers do not depend on which models ran
  // before it.
  SeedRandom(1);
  RestartInterruptPolling();

  fs::path commands_file = model;
  commands_file.replace_extension(".dump");
  const Commands commands = fs::exists(commands_file) ? ReadCommands(commands_file) : Commands{};

  bool solved = false;
  const bool read = ReadDocument(work / model.filename());
  if (read) {
    // A Min/Max command takes precedence: if the file also has columns, they are not used.
    if (commands.MinMax) {
      solved = SearchMinMax(commands);
    } else if (!commands.Columns.empty()) {
      MakeTable(commands);
      solved = DoSolveTable();
    } else {
      solved = SolveEquations();
    }
  }

  if (!read) {
    fmt::print(" outcome: not read: {}\n", Escaped(PendingErrorText()));
  } else if (solved) {
    fmt::print(" outcome: solved\n");
  } else if (!Failed()) {
    fmt::print(" outcome: not solved, with no error pending\n");
  } else {
    fmt::print(" outcome: error {}: {}\n", static_cast<int>(g_error.ErrorNumber),
               Escaped(PendingErrorText()));
  }
  fmt::print(" solution valid: {}\n", g_problem.SolutionValid);
  // After a failure, the selection shows which part of the text was marked. It is left out for a
  // solved model.
  if (g_source.Selection.Length() > 0 && !solved) {
    fmt::print(" selected: {}\n",
               Escaped(g_source.Text.substr(g_source.Selection.Start, g_source.Selection.Length())));
  }
  if (g_results.MinMax) {
    fmt::print(" min/max: {} calls, {} iterations\n", g_results.MinMax->Calls, g_results.MinMax->Iterations);
  }
  for (const std::string& message : host.Messages) fmt::print(" message: {}\n", Escaped(message));
  for (const WarningLine& warning : g_warnings.Lines)
    fmt::print(" warning{}: {}\n", warning.IsOld() ? " (old)" : "", Escaped(warning.Text));
  for (const auto& module : g_problem.ModuleList) PrintModule(*module);
  PrintTables();
  if (host.Clipboard) fmt::print(" clipboard:\n{}\n", Escaped(*host.Clipboard));
  for (const auto& [name, bytes] : FolderContents(work)) {
    const auto earlier = before.find(name);
    if (earlier != before.end() && earlier->second == bytes) continue;
    fmt::print(" file {} ({} bytes):\n{}\n", name, bytes.size(), Escaped(bytes));
  }

  // The host is a local variable, so it must be withdrawn before this function returns, or the
  // engine would keep a dangling pointer. Clearing the error keeps it from being reported for the
  // next model.
  SetHost(nullptr);
  ClearError();
}

// Returns 2 for a missing argument, 1 if there is no temporary folder and 0 otherwise. A model
// that does not solve is a result to print and does not change the status.
int Main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: solver_dump FOLDER...\n";
    return 2;
  }
  const fs::path program_folder = ExecutablePath().parent_path();
  // mkdtemp replaces the six X's in place, so the template has to be a writable string, which
  // afterwards holds the name of the folder.
  std::string pattern = (fs::temp_directory_path() / "zor-dump-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::cerr << "No temporary folder could be made.\n";
    return 1;
  }
  const fs::path scratch = pattern;
  // The person's own preferences must not change the results.
  setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
  // Kept because DumpModel changes the current folder.
  const fs::path start_folder = fs::current_path();

  for (int argument = 1; argument < argc; ++argument) {
    const fs::path folder = argv[argument];
    std::vector<fs::path> models;
    // Joining with start_folder keeps relative arguments valid after the first model has moved the
    // current folder; an absolute argument replaces start_folder in the join.
    for (const fs::directory_entry& entry : fs::directory_iterator(start_folder / folder)) {
      if (entry.is_regular_file() && HasExtension(entry.path(), ".TXT")) models.push_back(entry.path());
    }
    // The order of a directory listing is unspecified, and the output has to come in the same
    // order in both builds.
    std::sort(models.begin(), models.end());
    for (const fs::path& model : models) {
      fmt::print("== {}\n", (folder / model.filename()).generic_string());
      // Flushed before the model runs, so that if the process dies in the solver, the last heading
      // in the output names the model.
      std::fflush(stdout);
      DumpModel(program_folder, model, scratch / "work");
      std::fflush(stdout);
    }
  }
  // Leaves the scratch folder before deleting it, since the current folder is still inside it
  // after the last model.
  fs::current_path(start_folder);
  fs::remove_all(scratch);
  return 0;
}

}  // namespace
}  // namespace zor

int main(int argc, char** argv) { return zor::Main(argc, argv); }
