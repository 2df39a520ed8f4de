#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zor {

// How the program is being used. A new problem leaves this alone.
struct ProgramMode {
  bool BatchMode = false;   // a macro runs with nobody to ask
  bool MacroLogOn = false;  // messages and warnings also go to the macro log
  bool MacroRecording = false;
  bool DistributableMode = false;
  bool LoadingLibrary = false;  // what is compiled now belongs to a library and outlives the problem
};
inline ProgramMode g_mode;

// The calculation in progress. Commands set these for their own duration, with ScopedValue.
struct RunState {
  bool Calculating = false;
  bool Animating = false;
  bool SolveCommandRunning = false;
  bool MinMaxMode = false;
  bool UncertaintyMode = false;
  bool UncertaintyTableMode = false;
  bool UncertaintyRun = false;         // the last calculation propagated uncertainty through one solution
  bool UncertaintyTableRun = false;    // or through the runs of a table
  bool UncertaintyReferenced = false;  // the results depend on an uncertainty or on a perturbed input
  bool StopRequested = false;          // cleared by the command that starts a calculation
  bool StopOnError = true;             // the table run's or the search's "Stop if error occurs"
  bool HideProgress = false;           // a search that its user asked to run without the progress window
  bool SkipConfirmations = false;      // a diagram button runs the command without its questions
  bool DdeRunning = false;             // another program's command: no compiling or progress window
  bool JacobianPass = false;           // the solver is taking differences, which raise no range warning
  // An equation is evaluated as it is written, never multiplied by its divisor, whatever the preference:
  // a retry of a block, and the fallbacks, to which the divisor's false roots would be roots.
  bool PlainResiduals = false;
  int TableRunNumber = 0;    // 0 outside a table run
  std::string TableRunName;  // the table being run
  int FirstTableRun = 0;
  int LastTableRun = 0;
  int LoopCounter = 0;  // LOOP#

  bool IsBusy() const { return Calculating || Animating; }
};
inline RunState g_run;

struct DocumentState {
  std::filesystem::path Path;  // empty while the problem is untitled
  bool DocumentUnchanged = true;
  // The equations as they were saved or opened, while nothing else has changed since: editing them back to
  // this leaves the document unchanged.
  std::optional<std::string> UnchangedEquations;
};
inline DocumentState g_document;

inline void MarkDocumentChanged() {
  g_document.DocumentUnchanged = false;
  g_document.UnchangedEquations.reset();
}
inline void MarkDocumentUnchanged(std::string equations) {
  g_document.DocumentUnchanged = true;
  g_document.UnchangedEquations = std::move(equations);
}

}  // namespace zor
