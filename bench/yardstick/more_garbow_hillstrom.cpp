// The eleven systems of Moré, Garbow and Hillstrom, each from 1, 10 and 100 times its standard start, typed
// as a user types them and solved from the guesses that the Variable Information window would hold. Prints a
// row for each run and the count beside that of MINPACK's hybrid method on the same 33 runs. A run counts
// only when the solver says it solved and every residual is below the tolerance; a reported solution that
// fails that test is a false success, and is flagged.
//
//   more_garbow_hillstrom

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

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
#include "tests/support/more_garbow_hillstrom.h"

namespace zor {
namespace {

// scipy.optimize.root with method 'hybr' (MINPACK's hybrj with the exact Jacobian), on the same systems and
// starts: all but one of the 33 runs.
constexpr int kSolvedByMinpack = 32;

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

Run SolveFrom(const TestSystem& system, double factor) {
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
  Type(system.Text);
  run.Reported = SolveEquations();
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

int Main() {
  fmt::print("{:<28} {:>5}  {:<9} {:>11} {:>11} {:>6}  {}\n", "system", "start", "outcome", "max |res|",
             "max |rel|", "iter", "message");
  int solved = 0;
  int false_successes = 0;
  int runs = 0;
  for (const TestSystem& system : MoreGarbowHillstrom()) {
    for (const double factor : {1, 10, 100}) {
      const Run run = SolveFrom(system, factor);
      ++runs;
      const bool counts = run.Reported && run.Holds;
      solved += counts ? 1 : 0;
      const bool false_success = run.Reported && !run.Holds;
      false_successes += false_success ? 1 : 0;
      fmt::print("{:<28} {:>5}  {:<9} {:>11.3Le} {:>11.3Le} {:>6}  {}\n", system.Name,
                 fmt::format("x{}", factor), false_success ? "FALSE" : (counts ? "solved" : "failed"),
                 run.LargestResidual, run.LargestRelative, run.Iterations,
                 false_success ? "false success: a residual is above the tolerance" : Shortened(run.Message));
    }
  }
  fmt::print(
      "\nZOR solves {} of {} runs, with {} false successes. MINPACK's hybrj (scipy's root): {} of {}.\n",
      solved, runs, false_successes, kSolvedByMinpack, runs);
  return 0;
}

}  // namespace
}  // namespace zor

int main() { return zor::Main(); }
