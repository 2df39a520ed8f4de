// The eleven systems of Moré, Garbow and Hillstrom, each from 1, 10 and 100 times its standard start, typed
// as a user types them and solved from the guesses that the Variable Information window would hold. Prints a
// row for each run: the outcome recorded before the fallbacks of a block took MINPACK's rules, the outcome
// of the solver now, and that of MINPACK's hybrid method alone as the block solver runs it (its rules, with
// the solver's difference quotients for the Jacobian); then the counts beside that of MINPACK's hybrj
// itself on the same 33 runs. A run counts only when the solver says it solved and every residual is below
// the tolerance; a reported solution that fails that test is a false success, and is flagged.
//
//   more_garbow_hillstrom

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/core/notify.h"
#include "engine/core/settings.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/files.h"
#include "engine/solver/block_solver.h"
#include "engine/solver/blocking.h"
#include "engine/solver/limits.h"
#include "tests/support/more_garbow_hillstrom.h"

namespace zor {
namespace {

// scipy.optimize.root with method 'hybr' (MINPACK's hybrj with the exact Jacobian), on the same systems and
// starts: all but one of the 33 runs. Only the count was recorded.
constexpr int kSolvedByMinpack = 32;

// The runs that failed when the solver solved 29 of the 33.
constexpr std::array<std::pair<std::string_view, int>, 4> kFailedEarlier = {{
    {"Powell badly scaled", 100},
    {"Wood", 10},
    {"Wood", 100},
    {"trigonometric", 10},
}};

bool SolvedEarlier(std::string_view system, int factor) {
  return std::find(kFailedEarlier.begin(), kFailedEarlier.end(), std::pair(system, factor)) ==
         kFailedEarlier.end();
}

// Nobody answers: a question takes its default.
class SilentHost : public Host {
 public:
  std::string LastMessage;

  Answer ShowMessage(const MessageRequest& request) override {
    LastMessage = request.Text;
    const bool has_ok = request.Buttons == MessageButtons::Ok || request.Buttons == MessageButtons::OkCancel;
    return has_ok ? Answer::Ok : Answer::No;
  }
};

struct Run {
  bool Reported = false;  // the solver said it solved
  bool Holds = true;      // every residual is below the tolerance
  Real LargestResidual = 0;
  Real LargestRelative = 0;
  int Iterations = 0;
  std::string Message;
};

void Type(const std::string& text) {
  SetEquationText(text);
  g_problem.EquationsCompiled = false;
}

// How the solver goes about a run: as a solve does, or with MINPACK's method alone on each block.
enum class Method { Solver, MinpackAlone };

// Each block of the compiled equations by MINPACK's method alone, in order. False at the first that fails.
bool SolveBlocksByMinpackAlone() {
  ModuleRec& module = MainModule();
  if (!module.Structure && !BlockEquations(module)) return false;
  if (!CheckAllGuessLimits()) return false;
  BlockSolverOptions options = BlockSolverOptions::FromSettings(TickCount());
  options.MinpackMethodAlone = true;
  BlockSolver solver(module, options);
  for (int block = 1; block <= module.BlockCount; ++block) {
    if (solver.AttemptBlock(block) != BlockOutcome::Done) return false;
  }
  return true;
}

Run SolveFrom(const TestSystem& system, double factor, Method method) {
  SilentHost host;
  SetHost(&host);
  InitGlobals(ExecutablePath().parent_path());
  RestartInterruptPolling();

  Run run;
  Type(system.Text);
  if (!CompileEquations({.CheckMode = true})) {
    run.Message = host.LastMessage;
    SetHost(nullptr);
    return run;
  }
  for (int i = 1; i <= system.Size; ++i) {
    MainModule().Variables[FindVariable(MainModule(), fmt::format("x[{}]", i))].Guess =
        factor * system.Start(i);
  }
  if (method == Method::MinpackAlone) {
    if (!CompileEquations({.CheckMode = true})) return run;
    run.Reported = SolveBlocksByMinpackAlone();
  } else {
    Type(system.Text);
    run.Reported = SolveEquations();
  }
  if (!run.Reported) {
    run.Message = host.LastMessage.empty() ? PendingErrorText() : host.LastMessage;
  }
  run.Iterations = MainModule().Iterations;
  const Real tolerance = g_settings.StopCriteria.RelResidualTol;
  for (const auto& equation : MainModule().Equations) {
    run.LargestResidual = std::max(run.LargestResidual, std::abs(equation->Residual));
    run.LargestRelative = std::max(run.LargestRelative, std::abs(equation->ResidualRelative));
    run.Holds =
        run.Holds && ResidualIsBelowTolerance(equation->Residual, equation->ResidualRelative, tolerance);
  }
  SetHost(nullptr);
  ClearError();
  return run;
}

// The message up to its first full stop: enough to tell one failure from another.
std::string Shortened(const std::string& message) {
  const size_t stop = message.find(". ");
  return stop == std::string::npos ? message : message.substr(0, stop + 1);
}

std::string_view Outcome(const Run& run) {
  if (run.Reported && !run.Holds) return "FALSE";
  return run.Reported ? "solved" : "failed";
}

int Main() {
  fmt::print("{:<28} {:>5}  {:<8} {:<8} {:<8} {:>11} {:>11} {:>6}  {}\n", "system", "start", "earlier", "now",
             "hybrj", "max |res|", "max |rel|", "iter", "message now");
  int earlier = 0, solved = 0, by_minpack_rules = 0, false_successes = 0, runs = 0;
  for (const TestSystem& system : MoreGarbowHillstrom()) {
    for (const int factor : {1, 10, 100}) {
      const Run run = SolveFrom(system, factor, Method::Solver);
      const Run alone = SolveFrom(system, factor, Method::MinpackAlone);
      ++runs;
      const bool was_solved = SolvedEarlier(system.Name, factor);
      earlier += was_solved ? 1 : 0;
      solved += run.Reported && run.Holds ? 1 : 0;
      by_minpack_rules += alone.Reported && alone.Holds ? 1 : 0;
      false_successes += (run.Reported && !run.Holds ? 1 : 0) + (alone.Reported && !alone.Holds ? 1 : 0);
      fmt::print("{:<28} {:>5}  {:<8} {:<8} {:<8} {:>11.3Le} {:>11.3Le} {:>6}  {}\n", system.Name,
                 fmt::format("x{}", factor), was_solved ? "solved" : "failed", Outcome(run), Outcome(alone),
                 run.LargestResidual, run.LargestRelative, run.Iterations,
                 run.Reported && !run.Holds ? "false success: a residual is above the tolerance"
                                            : Shortened(run.Message));
    }
  }
  fmt::print(
      "\nOf {} runs, ZOR solved {} earlier and solves {} now, with {} false successes. MINPACK's rules "
      "alone, "
      "as the block solver runs them: {}. MINPACK's hybrj (scipy's root, recorded): {}.\n",
      runs, earlier, solved, false_successes, by_minpack_rules, kSolvedByMinpack);
  return 0;
}

}  // namespace
}  // namespace zor

int main() { return zor::Main(); }
