// The macro lines that the analysis tools record.

#include "desktop/macros/macro_arguments.h"
#include "desktop/shell/analysis_commands.h"
#include "desktop/shell/calculation.h"
#include "desktop/shell/macro_commands.h"
#include "engine/analysis/min_max_settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"

namespace zor {
namespace {

std::optional<int> Whole(const std::optional<std::string>& value) {
  return value ? ParsePlainInteger(*value) : std::nullopt;
}

// Maximize=P Vary=R,S [Method=1] [Calls=400] [Tol=1E-4] [Individuals=32 Generations=128 Mutation=2]
// [StopOnError]. The settings that the line leaves out keep their values.
bool TakeMinMaxChoice(std::string_view line, std::string_view items) {
  if (!CheckBeforeCommand(/*solve_direct=*/false) && !CheckAwaitsInputs()) return false;
  ClearError();
  const auto refuse = [&] { return FailUnrecognized(line); };
  const auto variable = [](std::string_view name) { return FindVariable(MainModule(), Trim(name)); };
  MinMaxSettingsRec settings = g_min_max;
  settings.StopIfErrorOccurs = false;
  settings.ObjectiveVariable = 0;
  settings.IndependentVariables.clear();
  for (const MacroItem& item : SplitMacroItems(items)) {
    const std::string& name = item.Name;
    if (EqualsNoCase(name, "StopOnError") && !item.Value) {
      settings.StopIfErrorOccurs = true;
      continue;
    }
    if (!item.Value) return refuse();
    std::optional<int> number;
    if (EqualsNoCase(name, "Maximize") || EqualsNoCase(name, "Minimize")) {
      settings.Maximize = EqualsNoCase(name, "Maximize");
      settings.ObjectiveVariable = variable(*item.Value);
      if (settings.ObjectiveVariable == 0) return refuse();
    } else if (EqualsNoCase(name, "Vary")) {
      for (const std::string_view part : Split(*item.Value, ',')) {
        if (const int independent = variable(part)) {
          settings.IndependentVariables.push_back(independent);
        } else {
          return refuse();
        }
      }
    } else if (EqualsNoCase(name, "Tol")) {
      const std::optional<Real> tolerance = TextToNumber(*item.Value);
      if (!tolerance || *tolerance <= 0 || *tolerance >= 1) return refuse();
      settings.Tolerance = *tolerance;
    } else if ((number = Whole(item.Value)) && EqualsNoCase(name, "Method") && *number >= 1 && *number <= 3) {
      settings.Method = *number;
    } else if (number && EqualsNoCase(name, "Calls") && *number >= 1) {
      settings.MaxFunctionCalls = *number;
    } else if (number && EqualsNoCase(name, "Individuals") && *number >= 2) {
      settings.Individuals = *number;
    } else if (number && EqualsNoCase(name, "Generations") && *number >= 1) {
      settings.Generations = *number;
    } else if (number && EqualsNoCase(name, "Mutation") && *number >= 1 && *number <= 8) {
      settings.MutationRate = *number;
    } else {
      return refuse();
    }
  }
  if (settings.ObjectiveVariable == 0 || settings.IndependentVariables.empty()) return refuse();
  g_min_max = std::move(settings);
  return true;
}

void MinMaxCommand(std::string_view text) {
  if (TakeMinMaxChoice("MinMax " + std::string(text), text)) ReplayMinMax(/*table=*/false);
  if (!Failed() && !g_problem.SolutionValid) FailWithText("The minimum or maximum was not found.");
}

// MinMaxTable 'Table 1' Rows=1..3 Maximize=P Vary=R
void MinMaxTableCommand(std::string_view text) {
  Arguments arguments("MinMaxTable", text);
  TableRec* table = arguments.Table(TableKind::Parametric);
  if (!table) return;
  int first = table->FirstRun, last = table->LastRun;
  if (arguments.TakeKey("Rows")) {
    first = arguments.Count();
    arguments.Expect("..");
    last = arguments.Count();
    if (!Failed() && (first < 1 || first > last || last > table->Rows)) return void(arguments.Refuse());
  }
  if (Failed()) return;
  if (!TakeMinMaxChoice("MinMaxTable " + std::string(text), arguments.Rest())) return;
  SelectTable(TableKind::Parametric, TableNumberOf(*table));
  table->FirstRun = first;
  table->LastRun = last;
  ReplayMinMax(/*table=*/true);
}

// UNCERTAINTY rho, P=A0.5, T=A1
void UncertaintyCommand(std::string_view text) {
  ReplayUncertainty("UNCERTAINTY " + std::string(text), text, nullptr);
}

// UncertaintyTable 'Table 1' Rows=1..3 rho, T=COLUMN uT
void UncertaintyTableCommand(std::string_view text) {
  Arguments arguments("UncertaintyTable", text);
  TableRec* table = arguments.Table(TableKind::Parametric);
  if (!table) return;
  int first = table->FirstRun, last = table->LastRun;
  if (arguments.TakeKey("Rows")) {
    first = arguments.Count();
    arguments.Expect("..");
    last = arguments.Count();
    if (!Failed() && (first < 1 || first > last || last > table->Rows)) return void(arguments.Refuse());
  }
  if (Failed()) return;
  SelectTable(TableKind::Parametric, TableNumberOf(*table));
  table->FirstRun = first;
  table->LastRun = last;
  ReplayUncertainty("UncertaintyTable " + std::string(text), arguments.Rest(), table);
}

}  // namespace

void AddAnalysisWords() {
  AddMacroWord({"UNCERTAINTY", UncertaintyCommand});
  AddMacroWord({"UncertaintyTable", UncertaintyTableCommand});
  AddMacroWord({"MinMaxTable", MinMaxTableCommand});
  AddMacroWord({"MinMax", MinMaxCommand});
}

}  // namespace zor
