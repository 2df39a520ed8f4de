#pragma once

// Solving a Parametric table run by run.

namespace zor {

class TableAnimation;

// The search of the Min/Max Table command.
class RunOptimizer {
 public:
  virtual ~RunOptimizer() = default;

  // Before the first run: forgets the calls made and the best value so far.
  virtual void BeginTable() = 0;
  // Takes the place of the block solver, with the run's inputs loaded. A failure is left pending.
  virtual void FindMinMax() = 0;
};

struct TableRunOptions {
  // The tables ticked in the Solve Table dialog; 0 when the solve was started elsewhere. It decides whether
  // the list of failed runs is shown at once or added to the warnings.
  int TablesChosen = 0;
  RunOptimizer* Optimizer = nullptr;
  bool Uncertainty = false;  // propagates g_uncertainty through each run
  TableAnimation* Animation = nullptr;
};

// Solves the current Parametric table from its FirstRun to its LastRun, as the options in g_tables say, and
// then the $DOLAST equations. Finished runs keep their results whatever happens later, and the guesses are
// left as they were. False when an error or the user has ended the solve; the person has then been told.
// Runs that failed without ending it are reported, and do not count.
bool DoSolveTable(const TableRunOptions& options = {});

}  // namespace zor
