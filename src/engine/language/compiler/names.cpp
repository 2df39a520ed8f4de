/*
 * Checks the names in statements, finds or creates what they stand for, and brings their letter
 * case in the equation text into line. A written name goes through CheckVariableName, which
 * evaluates its subscripts, before FindOrAddVariable or FindOrAddLocal turns it into a number or a
 * slot. The current routine and the current set, both held in g_problem, decide where the name is
 * looked up. Finding a known name may also edit the equation text, but only the case of letters,
 * so that recorded positions in it stay true.
 */
#include "engine/language/compiler/names.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// The choices of the FunctionNameCase and KeywordCase options.
enum LetterCase { kAsTyped = 0, kLowerCase = 1, kUpperCase = 2 };

// The spelling as typed is kept for every value other than the two forced cases; those start from
// the canonical name.
std::string InLetterCase(int letter_case, std::string_view written, std::string_view canonical) {
  if (letter_case == kLowerCase) return ToLower(canonical);
  if (letter_case == kUpperCase) return ToUpper(canonical);
  return std::string(written);
}

std::string WantedSpelling(std::string_view written, std::string_view canonical, NameKind kind) {
  const OptionsRec& options = g_settings.Options;
  switch (kind) {
    case NameKind::Function:
      return InLetterCase(options.FunctionNameCase, written, canonical);
    case NameKind::Keyword:
      return InLetterCase(options.KeywordCase, written, canonical);
    case NameKind::Variable:
      return std::string(options.UniformCase ? canonical : written);
    case NameKind::Routine:
      break;
  }
  return std::string(canonical);
}

bool IsWordCharacter(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '$' || c == '#'; }

// The first place in `source` where `word` stands by itself, outside comments and quotes.
size_t FindWordInSource(std::string_view source, std::string_view word) {
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '{' || c == '"' || c == '\'') {
      // Lands on the closing mark, and the loop then steps past it. A comment or quote that is not
      // closed ends the search.
      i = source.find(c == '{' ? '}' : c, i + 1);
      if (i == kNotFound) break;
    } else if (source.substr(i).starts_with(word) && (i == 0 || !IsWordCharacter(source[i - 1]))) {
      // Both neighbours are tested, so that x is not found inside a longer name. In "max=x{x}" the
      // x at 2 follows a letter and is passed over, and the one at 4 is returned.
      const size_t end = i + word.size();
      if (end == source.size() || !IsWordCharacter(source[end])) return i;
    }
  }
  return kNotFound;
}

// A subscript in the text may be an expression, so only the part before it can be matched.
void FixVariableCase(std::string_view written, std::string_view canonical) {
  if (!g_settings.Options.UniformCase) return;
  FixNameCase(ArrayBaseName(written), ArrayBaseName(canonical), NameKind::Variable);
}

bool IsIllegalInName(char c) { return c == g_separators.ListSeparator || Contains("()+-=*/^:{}\"", c); }

bool CheckNameCharacters(std::string_view part) {
  const auto illegal = std::find_if(part.begin(), part.end(), IsIllegalInName);
  return illegal == part.end() || FailWithHelp(help::kVariableNames, Msg::IllegalVariableName, *illegal);
}

}  // namespace

// CurrentFunction is 0 outside routines, for which Find gives null.
RoutineRec* RoutineBeingCompiled() { return g_problem.Routines.Find(g_problem.CurrentFunction); }

bool CompilingComplex() { return CurrentModule().ComplexMode && g_problem.CurrentFunction == 0; }

int FindOrAddVariable(std::string_view name) {
  name = name.substr(0, kMaxNameLength);
  // Each lookup is noted, so a name used twice stands in the list twice.
  if (g_compile.Notes) g_compile.Notes->Found.emplace_back(name);
  ModuleRec& module = CurrentModule();
  int number = FindModuleVariable(module, name);
  // The search itself can fail and also gives 0 then. Without this test such a name would be taken
  // for a new one and created.
  if (Failed()) return 0;
  if (number == 0) {
    number = NewVariable(module, name);
    if (number != 0) AddToAppearanceOrder(module, number);
    return number;
  }
  // A standalone expression leaves the spelling of the equations alone.
  if (g_problem.ExpressionMode) return number;
  AddToAppearanceOrder(module, number, name);
  FixVariableCase(name, module.Variables[number].Name);
  return number;
}

// May be called only while a routine is being compiled, as the routine is used without a test.
std::optional<int> FindOrAddLocal(std::string_view name) {
  RoutineRec& routine = *RoutineBeingCompiled();
  const LocalVariableRec* local = FindLocalVariable(routine, name);
  if (!local) {
    return NewLocalVariable(g_problem.CurrentFunction, static_cast<int>(routine.Locals.size()), name)
        .SlotNumber;
  }
  // The first local bears the name of the routine itself. In a function it is the result, and
  // naming it marks the result as assigned; a procedure, which has outputs instead, may not use
  // it.
  if (local != routine.Locals.data()) {
    FixVariableCase(name, local->Name);
  } else if (routine.OutputCount > 0) {
    FailWithHelp(help::kProcedures, Msg::VariableNamedLikeBlock, "Procedure " + routine.Name, routine.Name);
    return std::nullopt;
  } else {
    routine.ResultAssigned = true;
    FixNameCase(name, local->Name, NameKind::Function);
  }
  return local->SlotNumber;
}

std::optional<std::string> CheckVariableName(std::string_view name) {
  // An empty name passes here, so a caller that needs one has to test for it.
  if (name.empty()) return std::string();
  // The names that module expansion gives its copies, such as @2\1.x, begin with this sign.
  if (!IsLetter(name[0]) && name[0] != '@') {
    FailWithHelp(help::kVariableNames, Msg::IllegalVariableName, name[0]);
    return std::nullopt;
  }
  const std::string_view base = ArrayBaseName(name);
  if (!CheckNameCharacters(base)) return std::nullopt;

  // Splits off what follows the subscripts. For T[1]_r the base is T, the closing bracket is at 3
  // and the ending is _r; only T[1] goes to ProcessSubscript, and the ending is put back
  // afterwards.
  const size_t close = base.size() < name.size() ? FindClosing(name, base.size()) : kNotFound;
  const std::string_view ending = close == kNotFound ? std::string_view() : name.substr(close + 1);
  std::optional<ElementName> element = ProcessSubscript(name.substr(0, name.size() - ending.size()));
  if (!element || !CheckNameCharacters(ending)) return std::nullopt;
  element->Name += ending;
  // With a subscript left for run time the final name is not known yet, so only the part before
  // the bracket is measured.
  if ((element->AtRunTime ? base.size() : element->Name.size()) > kMaxNameLength) {
    Fail(Msg::VariableNameTooLong, "");
    return std::nullopt;
  }
  return std::move(element->Name);
}

void FixNameCase(std::string_view written, std::string_view canonical, NameKind kind,
                 const StatementPlace& place) {
  // Text from a library or an include file is not in the equation text, and a place without a
  // range has nothing to search.
  if (g_mode.LoadingLibrary || place.FromInclude || place.Start < 0 || place.End < place.Start) return;
  const std::string wanted = WantedSpelling(written, canonical, kind);
  // Only the case may change: the positions of the statements already compiled must stay true.
  if (wanted == written || !EqualsNoCase(wanted, written)) return;

  const std::string_view text = g_source.Text;
  if (place.Start >= std::ssize(text)) return;
  // The end of a place is inclusive, hence the extra character.
  const size_t found = FindWordInSource(text.substr(place.Start, place.End - place.Start + 1), written);
  if (found == kNotFound) return;
  // The find is relative to the statement: a start of 40 and a find at 5 put a three-letter name
  // at 45 to 48, the end being exclusive.
  const int start = place.Start + static_cast<int>(found);
  EditEquationText({start, start + static_cast<int>(written.size())}, wanted);
}

}  // namespace zor
