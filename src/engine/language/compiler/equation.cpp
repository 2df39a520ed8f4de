/*
 * Compiles the text of one equation, routine statement, condition or free expression into a record
 * with a postfix program. The text is normalised and prepared, NewEquation adds a record to the
 * list being compiled, TranslateToPostfix writes the left side and then the right, and
 * FinishEquation closes the program and tries a direct assignment. CompileEquation is the entry
 * for ordinary text and takes another path inside a routine, where labels, GOTO and ":=" are
 * handled first. The place of the statement and the compile modes come from g_compile, so they
 * must be set before a record is made.
 */
#include "engine/language/compiler/equation.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/direct_assignment.h"
#include "engine/language/compiler/expression.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/normalise.h"
#include "engine/language/compiler/prepare.h"
#include "engine/language/compiler/statement.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/compiler/syntax.h"
#include "engine/language/compiler/translator.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/units/unit_check.h"

namespace zor {
namespace {

constexpr size_t kMaxLabelDigits = 5;

std::unique_ptr<EquationRec> MakeEquation(std::string text) {
  auto equation = std::make_unique<EquationRec>();
  const StatementPlace& place = g_compile.Place;
  equation->TextStart = place.Start;
  // Place.End is the last character, while TextEnd is one past it. Without a place, -1 gives 0.
  equation->TextEnd = place.End + 1;
  equation->LineNumber = place.Line;
  equation->FromInclude = place.FromInclude;
  equation->Solvable = !CurrentModule().IsSubprogram;
  // Looks the text up, so it has to come before the move below.
  equation->CheckUnits = g_compile.CheckUnitsForNewEquations && !IsUncheckedEquation(text);
  equation->Text = std::move(text);
  return equation;
}

bool TranslateToPostfix(EquationRec& equation, const PreparedEquation& prepared, bool is_condition = false) {
  const std::string_view left = prepared.Left();
  if (EqualsNoCase(left, "TABLENAME$")) return Fail(Msg::NameAlreadyUsed, "TABLENAME$", "string function");
  // Most programs are shorter than their text, and so need no second allocation.
  equation.Code.reserve(prepared.Text.size());

  // The notes get a view of the prepared text, not a copy.
  if (g_compile.Notes) g_compile.Notes->Prepared = prepared.Text;
  Translator translator(equation);
  translator.Mode().Condition = is_condition;
  // In complex mode, a left side that names just one part of a variable makes an equation for that
  // part alone. CompileSides then adds no companion for the other part.
  if (translator.Mode().Complex && IsPartName(left)) {
    translator.Mode().LonePart = equation.LonePart = true;
    equation.PartSelector = EndsWithNoCase(left, "_I") ? kImaginaryPart : kRealPart;
  }
  // The left side must come first: the direct assignment expects its push at the start of the
  // program. The equal sign is left to FinishEquation.
  return translator.Expression(left) && translator.Expression(prepared.Right());
}

// A list of values may be given to a range whose first index is a number: X[1..n] = [4, 5, 6].
bool IsArrayListAssignment(const PreparedEquation& prepared) {
  const std::string_view left = prepared.Left();
  if (!IsArrayRange(left)) return false;
  const std::string_view before_range = left.substr(0, left.find(".."));
  // The first index of the range: "X[2,1..3]" is cut to "X[2,1" and then to "1". Any letter in it,
  // as in "X[n..m]", means that this is not a list assignment.
  const std::string_view first = before_range.substr(before_range.find_last_of("[,;") + 1);
  return std::none_of(first.begin(), first.end(), IsLetter);
}

bool CompileArrayListAssignment(const PreparedEquation& prepared) {
  const std::string_view array = prepared.Left();
  const std::string_view list = prepared.Right();
  const std::optional<std::vector<std::string>> elements = ExpandRanges(array);
  if (!elements) return false;
  // The bracket that opens the list must close at its very end, so "[1,2]+[3,4]" is refused.
  if (!list.starts_with('[') || FindClosing(list, 0) != list.size() - 1) return Fail(Msg::ArrayValuesSyntax);

  const std::vector<std::string_view> values = SplitArguments(list.substr(1, list.size() - 2));
  const int expected = static_cast<int>(elements->size());
  // The elements go through CompileEquation again, which inside a routine may insist on ":=".
  const std::string_view sign = RoutineBeingCompiled() ? ":=" : "=";
  for (int i = 0; i < expected; ++i) {
    // X[1..3]=[4,5] fails at i = 2, when the records for X[1] and X[2] have already been made.
    // Values beyond the last element only give a warning.
    if (i == std::ssize(values)) return Fail(Msg::TooFewArrayValues, expected, array, i);
    if (!CompileEquation(fmt::format("{}{}{}", (*elements)[i], sign, values[i]))) return false;
  }
  if (std::ssize(values) > expected) AddWarning(MessageText(Msg::TooManyArrayValues, expected, array));
  return true;
}

// `text` is what the record keeps, `equation_text` what is left of it to translate.
bool CompileSides(std::string_view text, std::string_view equation_text, int label = 0) {
  const std::optional<PreparedEquation> prepared = PrepareEquationText(equation_text);
  if (prepared && IsArrayListAssignment(*prepared)) {
    // Each element gets a record of its own, so the label goes to an empty statement in front of
    // them, and a GOTO reaches the whole list.
    if (label != 0) NewEquation(std::string(text)).Label = label;
    return CompileArrayListAssignment(*prepared);
  }
  // The record is made even when the preparation failed; FinishEquation then closes it as one that
  // cannot be solved.
  EquationRec& equation = NewEquation(std::string(text));
  equation.Label = label;
  if (!FinishEquation(equation, prepared && TranslateToPostfix(equation, *prepared))) return false;
  // A complex equation stands for two real ones. The second record is translated from the same
  // text but selects the imaginary part, and it counts as an equation too. Lone parts and strings
  // need only one record.
  if (!CompilingComplex() || equation.LonePart || IsStringName(prepared->Left())) return true;

  EquationRec& companion = NewEquation(std::string(text));
  companion.PartSelector = kImaginaryPart;
  return FinishEquation(companion, TranslateToPostfix(companion, *prepared));
}

bool CompileGoto(std::string_view text, std::string_view target) {
  const std::optional<std::string> digits = NormaliseStatement(target);
  if (!digits) return false;
  // The limit on digits comes before the conversion, which keeps the number small. It holds for
  // RETURN as well, whose label comes through here as text.
  if (digits->size() > kMaxLabelDigits || !IsAllDigits(*digits)) return Fail(Msg::GotoNeedsLabel);
  const int label = ParsePlainInteger(*digits).value_or(0);
  if (label < 1 || label > kReturnLabel) return FailWithHelp(help::kLabels, Msg::GotoNeedsLabel);
  // A jump has no sides, so it ends without an equal sign and does not pass through
  // FinishEquation.
  NewEquation(std::string(text)).EmitToken(Token::Goto, label);
  return true;
}

// Takes a leading "10:" off the text. Gives 0 when there is none.
std::optional<int> CheckStatementLabel(std::string& text) {
  const size_t colon = text.find(':');
  if (colon == kNotFound || !IsAllDigits(std::string_view(text).substr(0, colon))) return 0;
  const int label = ParsePlainInteger(text.substr(0, colon)).value_or(0);
  // Labels above the user's range are refused, except that of the end of the body, until a REPEAT
  // has been seen.
  const bool accepted = label <= kMaxUserLabel || label == kEndOfBodyLabel || g_compile.RepeatSeen;
  if (label < 1 || !accepted) {
    FailWithHelp(help::kLabels, Msg::BadStatementLabel);
    return std::nullopt;
  }
  text.erase(0, colon + 1);
  return label;
}

// Turns ":=" into the "=" that the translator knows.
bool CheckAssignmentSign(std::string& text) {
  const size_t sign = FindTopLevel(text, "=");
  if (sign == kNotFound) return true;
  // In "x:=5" the sign is at 2 and the colon at 1; erasing the colon leaves "x=5".
  if (sign > 0 && text[sign - 1] == ':') {
    text.erase(sign - 1, 1);
    return true;
  }
  return g_settings.Options.AllowEqualInAssignments || g_mode.LoadingLibrary ||
         FailWithHelp(help::kAssignments, Msg::AssignmentNeedsColon);
}

bool CheckAssignmentTarget(std::string_view text) {
  const std::string_view target = text.substr(0, FindTopLevel(text, "="));
  const bool lookup_table = StartsWithNoCase(target, "LOOKUP(") || StartsWithNoCase(target, "LOOKUP$") ||
                            StartsWithNoCase(target, "LOOKUPCOLNAME$(");
  // Calls of the lookup functions and array ranges are accepted here although they are not plain
  // variable names.
  if (lookup_table || IsArrayRange(target)) return true;
  const bool is_constant = target.ends_with('#') || EqualsNoCase(target, "PI");
  return (!is_constant && CheckVariableName(target)) || FailWithHelp(help::kFunctions, Msg::AssignmentSyntax);
}

bool CompileRoutineStatement(std::string_view written) {
  constexpr std::string_view kGoto = "GOTO";
  if (EqualsNoCase(written, "RETURN")) return CompileGoto(written, std::to_string(kReturnLabel));
  if (StartsWithKeyword(written, kGoto)) {
    FixNameCase(written.substr(0, kGoto.size()), kGoto, NameKind::Keyword);
    return CompileGoto(written, written.substr(kGoto.size()));
  }
  const std::optional<std::string> text = NormaliseStatement(written);
  if (!text || text->empty()) return text.has_value();

  // Works on a copy: the record keeps the text with its label and ":=", while the translator gets
  // it without them.
  std::string assignment = *text;
  if (!CheckAssignmentSign(assignment)) return false;
  const std::optional<int> label = CheckStatementLabel(assignment);
  if (!label) return false;
  // A label alone on its line becomes a statement with no code, only there to be jumped to.
  if (assignment.empty()) {
    NewEquation(*text).Label = *label;
    return true;
  }
  return CheckAssignmentTarget(assignment) && CompileSides(*text, assignment, *label);
}

}  // namespace

// A routine's statements are kept apart from the equations of its module, and so do not count
// towards EquationCount.
EquationList& ListBeingCompiled() {
  RoutineRec* routine = RoutineBeingCompiled();
  return routine ? routine->Statements : CurrentModule().Equations;
}

EquationRec& NewEquation(std::string text) {
  // The list takes over the record by pointer, so the reference returned stays good when later
  // records are added.
  EquationRec& equation = *ListBeingCompiled().emplace_back(MakeEquation(std::move(text)));
  ModuleRec& module = CurrentModule();
  module.LastEquation = &equation;
  if (RoutineRec* routine = RoutineBeingCompiled()) {
    // A compile that only gathers the variables does not insist on a finished FUNCTION.
    routine->ResultAssigned |= g_compile.CheckOnly;
  } else {
    ++module.EquationCount;
    g_compile.MainEquationsBegun |= module.IsMain();
  }
  return equation;
}

bool FinishEquation(EquationRec& equation, bool translated) {
  // The first pass reads on after some errors, and may call the routine that holds this statement. An equal
  // sign without operands then stops it with a syntax error.
  if (!translated) {
    equation.Code.clear();
    equation.Solvable = false;
  }
  // Must come before the calls below, since the search for a constant counts on the equal sign as
  // the last item.
  equation.EmitToken(Token::Equals);
  if (!translated) return false;
  // A copy of a DUPLICATE line has the form of the line that it copies.
  if (equation.UnitForm == UnitCheckForm::NotFound) equation.UnitForm = FindUnitForm(equation);
  TakeUnitsFromConstant(equation);
  // An expression compiled on its own must not make a variable known or change the count of
  // equations.
  return g_problem.ExpressionMode || AssignDirectly(equation);
}

bool CompileEquation(std::string_view text) {
  if (RoutineBeingCompiled()) return CompileRoutineStatement(Trim(text));
  const std::optional<std::string> normalised = NormaliseStatement(text);
  // A text that is empty once normalised is no error and makes no record.
  return normalised && (normalised->empty() || CompileSides(*normalised, *normalised));
}

// The program comes from `rewritten`, the logical call, while the record keeps `text`. As with
// equations, a failure still leaves a record in the list.
bool CompileCondition(std::string_view rewritten, std::string_view text) {
  const std::optional<std::string> normalised = NormaliseStatement(rewritten);
  const std::optional<PreparedEquation> prepared =
      normalised ? PrepareEquationText(*normalised) : std::nullopt;
  EquationRec& condition = NewEquation(std::string(text));
  return FinishEquation(condition, prepared && TranslateToPostfix(condition, *prepared, true));
}

// The record goes to the caller and is added to no list. On failure the result is null and the
// reason is in the error state, which is cleared at the start.
std::unique_ptr<EquationRec> CompileExpression(std::string_view text) {
  const ScopedValue expression_mode(g_problem.ExpressionMode, true);
  // Looks names up as the main program does, even when called while a routine is being compiled.
  // The old values come back at every return.
  const ScopedValue outside_routines(g_problem.CurrentFunction, 0);
  const ScopedValue nowhere(g_compile.Place, StatementPlace{});
  ClearError();
  const std::optional<std::string> normalised = NormaliseStatement(text);
  const std::optional<PreparedEquation> prepared =
      normalised ? PrepareEquationText(*normalised) : std::nullopt;
  if (!prepared) return nullptr;
  std::unique_ptr<EquationRec> equation = MakeEquation(*normalised);
  if (!FinishEquation(*equation, TranslateToPostfix(*equation, *prepared))) return nullptr;
  return equation;
}

void CompileLoopTemplate(std::string_view text) {
  if (RoutineBeingCompiled()) return;
  const ScopedValue template_mode(g_compile.TemplateMode, true);
  // CompileExpression clears the error state and may set a new error. Both happen to a temporary
  // state here, so an earlier error survives and one in the template is dropped.
  const ScopedValue kept_error(g_error, ErrorState{});
  // The record is thrown away; only what the translation does along the way in template mode is
  // wanted.
  CompileExpression(text);
}

}  // namespace zor
