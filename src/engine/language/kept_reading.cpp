#include "engine/language/kept_reading.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/host.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/diagram/diagram.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/reading_inputs.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

// What solving or an edit changes in the records that a reading makes. Anything else that a reading makes is
// out of a solver's reach, or comes with a change that marks the equations as no longer compiled.
class RecordsMark {
 public:
  static RecordsMark Take() {
    RecordsMark mark;
    for (const auto& module : g_problem.ModuleList) {
      mark.modules_.push_back(module.get());
      mark.variable_counts_.push_back(module->VariableCount());
      for (int number = 1; number <= module->VariableCount(); ++number) {
        const VariableRec& variable = module->Variables[number];
        mark.variables_.push_back({variable.Value, variable.Guess, variable.LowerLimit, variable.UpperLimit,
                                   variable.State, variable.IsString});
      }
      for (const auto& equation : module->Equations)
        mark.equations_.push_back({equation.get(), equation->Block, equation->SolvedDirectly});
    }
    mark.routine_count_ = g_problem.Routines.Count();
    return mark;
  }

  bool operator==(const RecordsMark&) const = default;

 private:
  struct VariableMark {
    Real Value, Guess, LowerLimit, UpperLimit;
    int State;
    bool IsString;
    // Bitwise, so that a value which is not a number still matches itself.
    bool operator==(const VariableMark& other) const {
      return Same(Value, other.Value) && Same(Guess, other.Guess) && Same(LowerLimit, other.LowerLimit) &&
             Same(UpperLimit, other.UpperLimit) && State == other.State && IsString == other.IsString;
    }
    static bool Same(Real a, Real b) { return a == b || (a != a && b != b); }
  };
  struct EquationMark {
    const EquationRec* Equation;
    int Block;
    bool SolvedDirectly;
    bool operator==(const EquationMark&) const = default;
  };

  std::vector<const ModuleRec*> modules_;
  std::vector<int> variable_counts_;
  std::vector<VariableMark> variables_;
  std::vector<EquationMark> equations_;
  int routine_count_ = 0;
};

// What a reading depends on besides the records that it finds.
struct ReadingConditions {
  std::string Text;
  Settings SettingsInForce;
  bool DiagramUpdate = false;
  bool KeepValuesOnCompile = false;
  bool DropDownsRestored = false;
  bool CheckOnly = false;
  int LibrariesCompiled = 0;
  uint64_t TableChanges = 0;

  bool operator==(const ReadingConditions&) const = default;
};

struct KeptReadingState {
  int LibrariesCompiled = 0;
  int TakenOver = 0;

  // Of the reading under way.
  bool CheckModeAsked = false;
  bool FileRead = false;
  int MessagesBefore = 0;
  std::optional<ReadingConditions> Starting;

  // Of the reading kept.
  std::optional<ReadingConditions> Conditions;
  std::optional<RecordsMark> Records;
  std::vector<WarningLine> Warnings;
  bool WarningsIssued = false;
};
KeptReadingState g_kept;

bool DiagramTakesPart() {
  if (!g_reading_inputs.UseDiagramInputs || !TheHost().IsWindowShown(ChildWindowTag::Diagram)) return false;
  const bool inputs =
      std::any_of(g_diagram.TextList.begin(), g_diagram.TextList.end(),
                  [](const DiagramTextRec& item) { return item.Kind == TextItemKind::Input; });
  return inputs || !g_diagram.ButtonList.empty() || !g_diagram.CheckBoxList.empty() ||
         !g_diagram.RadioGroupList.empty();
}

// A table run, a search or the $DOLAST section each solve in ways of their own after their readings.
bool PlainCalculation() {
  return g_run.TableRunNumber == 0 && g_run.TableRunName.empty() && !g_run.MinMaxMode &&
         !g_run.UncertaintyMode && !g_run.Animating && !g_mode.LoadingLibrary && !g_problem.ExpressionMode;
}

ReadingConditions CurrentConditions() {
  return {.Text = g_source.Text,
          .SettingsInForce = g_settings,
          .DiagramUpdate = g_reading_inputs.DiagramUpdate,
          .KeepValuesOnCompile = g_reading_inputs.KeepValuesOnCompile,
          .DropDownsRestored = g_reading_inputs.DropDownsRestored,
          .CheckOnly = g_compile.CheckOnly,
          .LibrariesCompiled = g_kept.LibrariesCompiled,
          .TableChanges = TableChangeCount()};
}

// A reading first puts the values of the main program aside, and then gives a value to each variable that it
// reaches. Those that it does not reach are left without one.
void PutValuesAsideAsAReadingWould() {
  for (VariableRec& variable : MainModule().Variables) {
    if (variable.Value == kNoValue) continue;
    variable.SavedValue = variable.Value;
    if (variable.IsUnused()) variable.Value = kNoValue;
  }
}

}  // namespace

bool ReadingInCheckMode() {
  g_kept.CheckModeAsked = true;
  return g_compile.CheckMode;
}

void NoteFileRead() { g_kept.FileRead = true; }

void BeginKeptReading() {
  ForgetKeptReading();
  g_kept.CheckModeAsked = g_kept.FileRead = false;
  g_kept.MessagesBefore = MessagesShown();
  g_kept.Starting = CurrentConditions();
}

void KeepReading() {
  std::optional<ReadingConditions> starting = std::exchange(g_kept.Starting, std::nullopt);
  const bool same_for_a_solve = starting && !g_kept.CheckModeAsked && !g_kept.FileRead &&
                                MessagesShown() == g_kept.MessagesBefore && !g_compile.DependsOnRun &&
                                !g_compile.CheckOnly && PlainCalculation() && !DiagramTakesPart();
  // A directive that changes the settings could have read the text before it otherwise.
  if (!same_for_a_solve || !(*starting == CurrentConditions())) return;
  g_kept.Conditions = std::move(starting);
  g_kept.Records = RecordsMark::Take();
  g_kept.Warnings = g_warnings.Lines;
  g_kept.WarningsIssued = g_warnings.WarningsIssued;
}

bool TakeOverKeptReading() {
  if (!g_kept.Conditions) return false;
  const bool stands = g_problem.EquationsCompiled && PlainCalculation() && !DiagramTakesPart() &&
                      *g_kept.Conditions == CurrentConditions() && *g_kept.Records == RecordsMark::Take();
  if (stands) {
    PutValuesAsideAsAReadingWould();
    SetupForWarnings();
    g_warnings.Lines = std::move(g_kept.Warnings);
    g_warnings.WarningsIssued = g_kept.WarningsIssued;
    ++g_kept.TakenOver;
  }
  ForgetKeptReading();
  return stands;
}

void ForgetKeptReading() {
  g_kept.Conditions.reset();
  g_kept.Records.reset();
  g_kept.Warnings.clear();
}

void NoteLibraryCompiled() { ++g_kept.LibrariesCompiled; }

int ReadingsTakenOver() { return g_kept.TakenOver; }

}  // namespace zor
