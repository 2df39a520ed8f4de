/*
 * Words the summary shown after a compile, in English or French, and works out the degrees of
 * freedom. The counts of a set are gathered first, then joined into one sentence, and the sign of
 * the degrees of freedom, together with the check and Min/Max modes, decides which verdict
 * follows.
 */
#include "engine/language/compile_statistics.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/equations/titles.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr int kMaxSearchVariables = 10;

struct Phrases {
  std::string_view Equations;
  std::string_view OneVariable;
  std::string_view InComplexMode;
  std::string_view With;
  std::string_view And;
  std::string_view OneIntegrationVariable;
  std::string_view IntegrationVariables;
  std::string_view Imported;  // empty: not mentioned
  std::string_view FromDiagram;
  std::string_view FromTable;
  std::string_view TheProblem;
  std::string_view Module;
  std::string_view CompilationTime;
};

constexpr Phrases kEnglish = {
    .Equations = "There are {} equations and ",
    .OneVariable = "one variable",
    .InComplexMode = " in complex number mode",
    .With = " with ",
    .And = " and ",
    .OneIntegrationVariable = " variable used for integration",
    .IntegrationVariables = " variables used for integration",
    .Imported = " set with $IMPORT",
    .FromDiagram = " set in the Diagram",
    .FromTable = " set in the Parametric table",
    .TheProblem = "The problem",
    .Module = "Module ",
    .CompilationTime = "  Compilation time: ",
};

// Accented letters are single bytes written in octal. An octal escape ends after three digits, so
// the e after \351 remains a letter; a hexadecimal escape would swallow it. Imported is not given
// and so stays empty, which makes Summary() leave that clause out.
constexpr Phrases kFrench = {
    .Equations = "Il y a {} \351quations et ",
    .OneVariable = "une variable",
    .InComplexMode = " dans le mode complexe",
    .With = " avec ",
    .And = " et ",
    .OneIntegrationVariable = " variable utilis\351e pour cette integration",
    .IntegrationVariables = " variables utilis\351es pour cette integration",
    .FromDiagram = " fix\351e(s) dans le diagramme",
    .FromTable = " fix\351e(s) dans la table param\351trique",
    .TheProblem = "Le probl\350me ",
    .Module = "Le module ",
    .CompilationTime = "  Temps de compilation: ",
};

bool UserLanguageIsFrench() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* locale = std::getenv(name);
    // The first variable that is set and not empty decides, even against the later ones:
    // LC_ALL=en_US with LANG=fr_FR gives English.
    if (locale && *locale) return StartsWithNoCase(locale, "FR");
  }
  return false;
}

// Both are needed: a French locale and the file ZOR.FRA in the program folder.
bool SpeaksFrench() { return UserLanguageIsFrench() && FileExists(g_folders.ProgramFolder / "ZOR.FRA"); }

struct Counts {
  int Equations = 0;
  int Variables = 0;
  int Integration = 0;
  int Imported = 0;
  int DiagramItems = 0;
  int FromDiagram = 0;
  int FromTable = 0;

  // With 12 variables, 9 equations, 1 imported and 1 from the table, 1 is free. Integration
  // variables are still included here; MakeCompileStatistics() takes them off.
  int Free() const { return Variables - Equations - Imported - FromDiagram - FromTable; }
};

Counts Count(const ModuleRec& module, int parametric_count, bool french) {
  Counts counts = {.Equations = CountEquations(module),
                   .Variables = static_cast<int>(module.DisplayOrder.size()) - module.InputCount,
                   .Integration = static_cast<int>(module.IntegrationSlots.size()),
                   .FromTable = parametric_count};
  // For other sets the import and diagram counts stay 0, so their clauses do not appear and Free()
  // is not reduced by them.
  if (!module.IsMain()) return counts;
  counts.Imported = CountImportedVariables(module);
  counts.DiagramItems = g_reading_figures.DiagramItemCount;
  counts.FromDiagram = french ? counts.DiagramItems : g_reading_figures.DiagramInputCount;
  return counts;
}

std::string Summary(const ModuleRec& module, const Counts& counts, const Phrases& say) {
  // The phrase depends on the language, so its format is not a compile-time constant and has to go
  // through fmt::runtime.
  std::string text = counts.Equations < 2 ? MessageText(Msg::OneEquationAnd)
                                          : fmt::format(fmt::runtime(say.Equations), counts.Equations);
  text += counts.Variables < 2
              ? std::string(say.OneVariable)
              : fmt::format("{} variables{}", counts.Variables, module.ComplexMode ? say.InComplexMode : "");

  // The exchange gives the first clause "with" and the later ones "and", whichever clauses are
  // present: " with 2 variables used for integration and 3 set in the Diagram".
  std::string_view joining_word = say.With;
  const auto add_clause = [&](int count, std::string_view clause) {
    text += fmt::format("{}{}{}", std::exchange(joining_word, say.And), count, clause);
  };
  if (counts.Integration > 0) {
    add_clause(counts.Integration,
               counts.Integration > 1 ? say.IntegrationVariables : say.OneIntegrationVariable);
  }
  if (counts.Imported > 0 && !say.Imported.empty()) add_clause(counts.Imported, say.Imported);
  if (counts.DiagramItems > 0) add_clause(counts.FromDiagram, say.FromDiagram);
  if (counts.FromTable > 0) add_clause(counts.FromTable, say.FromTable);
  return text + ".  ";
}

std::string CompileTimeText() { return SecondsText(g_reading_figures.CompileTime); }

}  // namespace

int CountImportedVariables(const ModuleRec& module) {
  return static_cast<int>(std::count_if(module.DisplayOrder.begin(), module.DisplayOrder.end(),
                                        [&](int n) { return module.Variables[n].State == kStateImported; }));
}

CompileStatistics MakeCompileStatistics(const ModuleRec& module, int parametric_count) {
  const bool french = SpeaksFrench();
  const Phrases& say = french ? kFrench : kEnglish;
  const Counts counts = Count(module, parametric_count, french);
  const std::string subject =
      module.IsMain() ? std::string(say.TheProblem) : std::string(say.Module) + module.Name;

  // An integration variable gets its values from the integration and needs no equation, so it is
  // no degree of freedom.
  CompileStatistics result = {Summary(module, counts, say), counts.Free() - counts.Integration};

  // A check accepts free variables, since a table or a search may yet set them.
  if (result.DegreesOfFreedom > 0 && !g_compile.CheckMode) {
    // A Min/Max search can use free variables, so up to kMaxSearchVariables of them the summary
    // stands without a verdict. The limit is tested on Free(), which includes the integration
    // variables.
    if (!g_run.MinMaxMode) {
      result.Text += subject + MessageText(Msg::Underspecified);
    } else if (counts.Free() > kMaxSearchVariables) {
      // Replaces the summary instead of adding to it.
      result.Text = MessageText(Msg::TooManyDegreesOfFreedom);
    }
  } else if (result.DegreesOfFreedom < 0) {
    result.Text += subject + MessageText(Msg::Overspecified);
  } else if (!module.IsMain() && !french) {
    // Reached when equations and unknowns balance, or in a check that still has free variables.
    // With French phrases a module gets the general message below instead.
    result.Text += MessageText(Msg::ModuleWithoutOutputs, BlockTitle(module));
  } else {
    result.Text += MessageText(Msg::NoSyntaxErrors) + std::string(say.CompilationTime) + CompileTimeText();
  }
  return result;
}

}  // namespace zor
