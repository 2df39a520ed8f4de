// What a name in an expression stands for.

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/calls.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/compiler/syntax.h"
#include "engine/language/compiler/translator.h"
#include "engine/platform/clock.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"
#include "engine/properties/framework/property_table.h"
#include "engine/solver/outside_routines.h"
#include "engine/units/constants.h"

namespace zor {
namespace {

// The length of _r or _i, the endings that name the two parts of a complex variable.
constexpr size_t kPartSuffixLength = 2;

// An element's offset says where the prepared text writes it, so that the copies can follow the written
// order.
void NotePush(TranslationNotes& notes, size_t operand, std::string_view name) {
  // The note is taken and cleared in one step, so that it serves a single push and cannot cling to
  // a later plain name.
  const char* element = std::exchange(notes.Element, nullptr);
  const char* begin = notes.Prepared.data();
  // The pointers may belong to different strings, for which only std::less promises an ordering.
  const std::less<const char*> before;
  std::optional<size_t> offset;
  if (element && !before(element, begin) && before(element, begin + notes.Prepared.size()))
    offset = static_cast<size_t>(element - begin);
  notes.Pushes.push_back({operand, std::string(name), offset});
}

// A name runs to the next delimiter, taking in its subscripts.
size_t NameLength(std::string_view text) {
  // Subscripts are jumped over whole, so the + in X[i+1]*2 does not end the name and the length is
  // 6. A bracket that is never closed takes in the rest of the text.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '[') {
      i = std::min(FindClosing(text, i), text.size() - 1);
    } else if (IsNameDelimiter(text[i])) {
      return i;
    }
  }
  return text.size();
}

// Joining an empty name ends the path with a separator, so that a file name can be put straight
// after it.
std::string FolderText(const std::filesystem::path& folder) { return TextFromPath(folder / ""); }

std::string DocumentFolderText() {
  if (g_mode.DistributableMode) return FolderText(g_folders.StartFolder);
  return FolderText(g_document.Path.parent_path());
}

// The built-in names that take no arguments. False for any other name.
bool CompileNiladicName(Translator& translator, std::string_view name) {
  if (EqualsNoCase(name, "TABLERUN#")) {
    // The names that give a token are looked up each time the program runs. The date, the time and
    // the folders below are stored as strings when the equation is translated, and running it
    // again does not renew them.
    translator.Emit(Token::PushTableRun);
  } else if (EqualsNoCase(name, "TABLENAME$")) {
    translator.Emit(Token::PushTableName);
  } else if (EqualsNoCase(name, "LOOP#")) {
    translator.Emit(Token::PushLoopCounter);
  } else if (EqualsNoCase(name, "PIXELSPERINCH#")) {
    translator.Emit(Token::PushPixelsPerInch);
  } else if (EqualsNoCase(name, "DATE$")) {
    const CalendarTime now = ToCalendarTime(CurrentDateTime());
    translator.AddStringOperand(fmt::format("{}/{}/{}", now.Month, now.Day, now.Year));
  } else if (EqualsNoCase(name, "TIME$")) {
    const CalendarTime now = ToCalendarTime(CurrentDateTime());
    translator.AddStringOperand(fmt::format("{}:{:02}:{:02}", now.Hour, now.Minute, now.Second));
  } else if (EqualsNoCase(name, "ZORFILEDIR$")) {
    translator.AddStringOperand(DocumentFolderText());
  } else if (EqualsNoCase(name, "ZORPROGRAMDIR$")) {
    translator.AddStringOperand(FolderText(g_folders.StartFolder));
  } else {
    return false;
  }
  return true;
}

bool CompileNamedConstant(Translator& translator, std::string_view name) {
  const std::optional<size_t> index = FindConstantIndex(name);
  if (index) translator.Equation().EmitToken(Token::PushNamedConstant, static_cast<int>(*index));
  return index.has_value();
}

// The function may be declared further on, so the first pass gives the error that the reader defers.
bool FailUnknownFunction(std::string_view name) {
  if (g_compile.CompilePass == 1 && !g_problem.ExpressionMode) return Fail(Msg::BadCallStatement);
  return FailWithHelp(help::kMathFunctions, Msg::NotDefinedOrMissingTimes, "Function " + std::string(name));
}

// A range that is neither a whole argument nor the target of a list of values.
bool FailStrayRange(std::string_view name, bool in_arguments) {
  // Takes the text from the bracket to the two dots. X[1..3] gives "[1" and the message about a
  // list of values; X[n..3] has a letter there and counts as a bad subscript. The name must
  // contain both marks, which the caller has tested with IsArrayRange.
  const size_t open = name.find('[');
  const std::string_view first = name.substr(open, name.find("..") - open);
  if (in_arguments || std::any_of(first.begin(), first.end(), IsLetter)) {
    return FailWithHelp(help::kArrays, Msg::BadSubscript);
  }
  return Fail(Msg::ArrayValuesSyntax);
}

// For Z_R the partner is Z_I, and the link is set on both sides. If the partner does not exist yet
// the link stays 0, and is made when the partner is pushed in its turn.
void LinkParts(ModuleRec& module, int number) {
  VariableRec& variable = module.Variables[number];
  variable.IsImaginaryPart = variable.UpperName.ends_with("_I");
  if (variable.PartnerVariable != 0) return;
  std::string other = variable.UpperName;
  other.back() = variable.IsImaginaryPart ? 'R' : 'I';
  variable.PartnerVariable = FindVariable(module, other);
  if (variable.PartnerVariable != 0) module.Variables[variable.PartnerVariable].PartnerVariable = number;
}

}  // namespace

// True for z_r and X[1]_r, but not for _r alone or for a longer expression that happens to end in
// _r, since the whole text has to be one name.
bool IsPartName(std::string_view name) {
  return name.size() > kPartSuffixLength && (EndsWithNoCase(name, "_R") || EndsWithNoCase(name, "_I")) &&
         IsLetter(name[0]) && NameLength(name) == name.size();
}

// Takes the name, and the argument list if there is one, off the front of the text, so that the
// caller goes on with what follows.
bool Translator::TranslateName(std::string_view& text) {
  const std::string_view name = text.substr(0, NameLength(text));
  text.remove_prefix(name.size());

  // This comes before any lookup, so PI cannot serve as the name of a variable.
  if (EqualsNoCase(name, "PI")) {
    FixNameCase(name, "PI", NameKind::Function);
    AddConstantOperand(kPi);
    return true;
  }
  if (text.starts_with('(')) {
    const size_t close = FindClosing(text, 0);
    if (close == kNotFound) return Fail(Msg::UnmatchedParentheses);
    const std::string_view arguments = text.substr(1, close - 1);
    text.remove_prefix(close + 1);
    return TranslateCall(name, arguments);
  }
  // A name with one of these endings that is not built in, such as a string variable A$, falls
  // through and is handled like any other.
  if (name.ends_with('#') || name.ends_with('$')) {
    if (CompileNamedConstant(*this, name) || CompileNiladicName(*this, name)) return true;
  }
  return Contains(name, '[') ? TranslateElement(name) : PushName(name);
}

// The order of the lookups is the order of precedence: a built-in function hides a library
// function of the same name, and both hide property functions, modules and routines of the user.
bool Translator::TranslateCall(std::string_view name, std::string_view arguments) {
  if (const BuiltInFunctionRec* function = FindBuiltInFunction(name);
      function && IsFunction(function->Token)) {
    FixNameCase(name, function->Name, NameKind::Function);
    return CompileBuiltInCall(*this, {*function, arguments});
  }
  if (const int function = FindOutsideFunction(name)) {
    FixNameCase(name, g_outside_routines.Functions[function].Name, NameKind::Routine);
    return CompileLibraryCall(*this, function, arguments);
  }
  if (const BuiltInFunctionRec* function = FindPropertyFunction(name)) {
    // When function names are left as typed, property functions still take the spelling of the
    // catalogue, because the Routine kind ignores that option.
    const bool as_listed = g_settings.Options.FunctionNameCase == 0;
    FixNameCase(name, function->Name, as_listed ? NameKind::Routine : NameKind::Function);
    return CompilePropertyCall(*this, {*function, arguments});
  }
  if (const ModuleRec* module = FindModule(name); module && module->Active) {
    return CompileModuleFunctionCall(*this, *module, arguments);
  }
  if (const int routine = FindRoutine(name)) {
    FixNameCase(name, g_problem.Routines[routine].Name, NameKind::Routine);
    return CompileFunctionCall(*this, routine, arguments);
  }
  return FailUnknownFunction(name);
}

bool Translator::TranslateElement(std::string_view written) {
  // In complex mode X[2]_r is split into X[2] and _r, because ProcessSubscript is to see the
  // subscripted part only. The ending is joined on again before the push.
  const size_t suffix_length = mode_.Complex && IsPartName(written) ? kPartSuffixLength : 0;
  const std::string_view subscripted = written.substr(0, written.size() - suffix_length);
  // Ranges are let through in template mode. Otherwise one that gets this far is out of place, and
  // the nesting depth tells whether it stood among arguments.
  if (!g_compile.TemplateMode && IsArrayRange(subscripted)) return FailStrayRange(subscripted, nesting_ > 1);

  std::optional<ElementName> element = ProcessSubscript(subscripted);
  if (!element) return false;
  if (element->AtRunTime) return ArrayElementAtRunTime(element->Name);
  // Left for NotePush, which turns it into an offset at the next push. Of a complex pair only the
  // first push gets it.
  if (g_compile.Notes) g_compile.Notes->Element = written.data();
  return PushName(element->Name.append(written.substr(subscripted.size())));
}

// The element is found by a call at run time. X[i,j] pushes the string X, then i and j as
// expressions, and then 3, the number of operands before it. The name has to end with its closing
// bracket, as the cut relies on it.
bool Translator::ArrayElementAtRunTime(std::string_view name) {
  const std::string_view base = ArrayBaseName(name);
  const std::vector<std::string_view> indices =
      SplitArguments(name.substr(base.size() + 1, name.size() - base.size() - 2));
  CallWriter call(*this, FindBuiltInFunction("ARRAYELMT")->SubCode);
  call.String(base);
  for (const std::string_view index : indices) {
    if (!call.Expression(index)) return false;
  }
  call.Number(static_cast<int>(indices.size()) + 1);
  return call.Finish(Token::ArrayElement);
}

bool Translator::PushName(std::string_view name) {
  // Inside a routine the names are locals, and complex algebra does not apply to them.
  if (g_problem.CurrentFunction != 0) {
    const std::optional<int> slot = FindOrAddLocal(name);
    if (slot) equation_.EmitToken(Token::PushLocal, *slot);
    return slot.has_value();
  }
  // A string has no real and imaginary parts, so it is pushed as a single variable even in complex
  // mode.
  return mode_.Complex && !IsStringName(name) ? ComplexName(name) : PushVariable(name, Token::PushVariable);
}

bool Translator::ComplexName(std::string_view name) {
  if (name.size() == 1 && ToLower(name[0]) == ImaginaryLetter()) {
    Emit(Token::PushImaginaryUnit);
    return true;
  }
  // The name z becomes the two variables z_r and z_i, pushed in that order; when only real parts
  // are wanted the second is left out.
  const auto push_pair = [this](std::string_view base) {
    return PushVariable(std::string(base) + "_r", Token::PushVariable) &&
           (mode_.RealOnly || PushVariable(std::string(base) + "_i", Token::PushImaginaryPart));
  };
  if (!IsPartName(name)) return push_pair(name);
  if (mode_.LonePart || mode_.RealOnly) return PushVariable(name, Token::PushVariable);

  // Within an expression z_r is written as a call that takes the real part of z: the code of the
  // part, both variables of the pair, a separator and the Complex token.
  AddConstantOperand(
      static_cast<int>(EndsWithNoCase(name, "_R") ? ComplexCode::RealPart : ComplexCode::ImagPart));
  if (!push_pair(name.substr(0, name.size() - kPartSuffixLength))) return false;
  Emit(Token::ArgumentSeparator);
  Emit(Token::Complex);
  return true;
}

bool Translator::PushVariable(std::string_view name, Token push) {
  // FindOrAddVariable cuts a long name without an error, which could make two names one. The test
  // is made here because an added _r or _i may be what takes the name over the limit.
  if (name.size() > kMaxNameLength) return Fail(Msg::VariableNameTooLong, name.substr(0, kMaxNameLength));
  const int number = FindOrAddVariable(name);
  if (number == 0) return false;
  equation_.EmitToken(push, number);
  // The position noted is that of the variable number just written, the last word of the code.
  if (TranslationNotes* notes = g_compile.Notes) NotePush(*notes, equation_.Code.size() - 1, name);
  // Done after the variable exists, as the link is stored in its record.
  if (mode_.Complex && IsPartName(name)) LinkParts(CurrentModule(), number);
  return true;
}

// Inside a routine the result is a slot, which may be negative, so failure is told by an empty
// optional and not by a special number.
std::optional<int> NumberOfName(std::string_view written) {
  const std::optional<std::string> name = CheckVariableName(written);
  if (!name) return std::nullopt;
  // CheckVariableName lets an empty name through, but here a name is required.
  if (name->empty()) {
    Fail(Msg::SyntaxError);
    return std::nullopt;
  }
  if (RoutineBeingCompiled()) return FindOrAddLocal(*name);
  const int number = FindOrAddVariable(*name);
  // For a variable of the set, 0 means that an error has been given, and is turned into the empty
  // result.
  return number != 0 ? std::optional(number) : std::nullopt;
}

}  // namespace zor
