// What a routine says: CALL ERROR, CALL WARNING and PRINT.

#include <fmt/format.h>

#include "engine/core/arithmetic.h"
#include "engine/core/document_writes.h"
#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/number_format.h"
#include "engine/core/separators.h"
#include "engine/core/string_table.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "engine/solver/functions/functions.h"
#include "engine/solver/routine_call.h"
#include "engine/solver/routine_runtime.h"
#include "engine/solver/traceback.h"

namespace zor {
namespace {

// Puts the value in the place of the first field: XXXF2, XXXE3, XXXA, or XXXS for a string.
std::string FillField(std::string text, Real value) {
  constexpr std::string_view kField = "XXX";
  constexpr int kDefaultDigits = 3;
  const size_t start = FindNoCase(text, kField);
  if (start == text.npos) return text;

  // Offsets past the end read as a blank, so a field that closes the text needs no special case.
  const auto at = [&](size_t offset) { return start + offset < text.size() ? text[start + offset] : ' '; };
  const char digit = at(kField.size() + 1);
  NumberFormatRec format{NumberStyle::Auto, IsDigit(digit) ? digit - '0' : kDefaultDigits};
  switch (ToUpper(at(kField.size()))) {
    case 'F':
      format.Style = NumberStyle::Fixed;
      break;
    case 'E':
      format.Style = NumberStyle::Exponential;
      break;
    case 'S':
    case '$':
      format.Style = NumberStyle::String;
      break;
    // The style stays automatic, but unlike in the default case the letter counts as part of the
    // field and is removed.
    case 'A':
      break;
    default:
      return text.replace(start, kField.size(), FormatNumber(format, value));
  }
  // "XXXF2 kPa" loses five characters, the field with its letter and digit. "XXXF kPa" loses four,
  // so the blank before the unit stays.
  return text.replace(start, kField.size() + (digit == ' ' ? 1 : 2), FormatNumber(format, value));
}

// The arguments of the statement's outermost call, as written.
std::vector<std::string_view> WrittenArguments(std::string_view statement) {
  // Separators count only at depth 1 and outside quotes. With a comma as separator,
  // F('a,b',x[1],z) gives 'a,b' then x[1] then z: the first comma is quoted, and the bracket of
  // x[1] only takes the depth to 2 and back.
  std::vector<std::string_view> arguments;
  size_t start = 0;
  int depth = 0;
  bool quoted = false;
  for (size_t at = 0; at < statement.size(); ++at) {
    const char c = statement[at];
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if ((c == '(' || c == '[') && ++depth == 1) start = at + 1;
    if ((c == g_separators.ListSeparator && depth == 1) || ((c == ')' || c == ']') && --depth == 0)) {
      arguments.push_back(statement.substr(start, at - start));
      start = at + 1;
    }
  }
  return arguments;
}

// A literal, or a name or call whose own name has a "$".
bool IsWrittenAsString(std::string_view argument) {
  return argument.starts_with('\'') || Contains(argument.substr(0, argument.find_first_of("([")), '$');
}

// A range stands for several values, so those before it are matched from the front and those after it from
// the back.
bool IsStringValue(const std::vector<std::string_view>& arguments, size_t value, size_t value_count) {
  // Take four arguments, 0, 'f', X[1..3] and s$, which stand for six values. Value 5 is 1 from the
  // back, less than the 2 arguments counted from the range on, so it is matched to s$. Value 3 is
  // 3 from the back, so it belongs to the range.
  for (size_t argument = 0; argument < arguments.size(); ++argument) {
    if (argument == value) return IsWrittenAsString(arguments[argument]);
    if (!Contains(arguments[argument], "..")) continue;
    const size_t from_back = value_count - value;
    return IsWrittenAsString(
        arguments[from_back < arguments.size() - argument ? arguments.size() - from_back : argument]);
  }
  return false;
}

}  // namespace

// Above the statement's target the stack holds the kind, the message or 0, and perhaps a value.
void RunMessage(Evaluation& evaluation) {
  // Everything but the bottom entry, the target, is taken at once, and the size then tells whether
  // a value was given.
  const std::span<const Real> arguments = evaluation.PopValues(evaluation.Depth() - 1);
  if (arguments.size() < 2 || evaluation.Routine() == 0) return void(Fail(Msg::SyntaxErrorWithHints));
  RoutineRec& routine = g_problem.Routines[evaluation.Routine()];
  const bool is_error = RoundToInt(arguments[0]) == static_cast<int>(MessageCode::Error);
  // The flag is only ever switched on here, and errors raised by library routines do not count.
  g_error_call_raised |= is_error && !routine.FromLibrary;
  const int message = RoundToInt(arguments[1]);
  const Real value = arguments.size() > 2 ? arguments[2] : 0;

  std::string text;
  if (message > 0) {
    text = FillField(NameByIndex(message), value);
  } else {
    const std::string number = FormatValue({NumberStyle::Exponential, 4}, value);
    // Without a message the value itself is reported. An error goes through Fail to keep its
    // message code, while a warning below needs only the text.
    if (is_error) return void(Fail(Msg::HaltedByParameter, number, RoutineTitle(routine)));
    text = MessageText(Msg::HaltedByParameter, number, RoutineTitle(routine));
  }

  // An error with an empty text still halts the calculation, as a cancellation.
  if (is_error) return void(text.empty() ? Fail(Msg::Cancelled) : FailWithText(text));
  if (!text.empty()) {
    routine.WarningRaised = true;
    AddWarning(text);
  }
  // Only warnings get this far. The statement needs a value for its target even when the text was
  // empty and no warning was added.
  evaluation.Push(0);
}

// The arguments are the append flag, the file's name and the values.
void Print(Evaluation& evaluation, std::span<const Real> arguments) {
  constexpr size_t kFirstValue = 2;
  if (arguments.size() < kFirstValue || evaluation.Routine() == 0)
    return void(Fail(Msg::SyntaxErrorWithHints));
  RoutineRec& routine = g_problem.Routines[evaluation.Routine()];
  const EquationRec& statement = evaluation.Equation();
  // When the statement's code begins by pushing a local variable, that local is its target. It is
  // hidden because it receives only the failed value pushed below.
  if (static_cast<Token>(statement.Code[0]) == Token::PushLocal && statement.Code[1] >= 0) {
    routine.Locals[statement.Code[1]].ShowInSolution = kDisplayHidden;
  }

  const std::vector<std::string_view> written = WrittenArguments(statement.Text);
  std::string line = fmt::format("\"{}({})\"", routine.Name, routine.CallCount);
  for (size_t at = kFirstValue; at < arguments.size(); ++at) {
    line += '\t';
    // A string travels on the stack as a number, so the value alone cannot tell the two apart; the
    // argument as written decides.
    line += IsStringValue(written, at, arguments.size()) ? NameByValue(arguments[at])
                                                         : FormatNumber(arguments[at]);
  }
  line += kLineEnd;

  const std::string& name = NameByValue(arguments[1]);
  std::unordered_set<std::string>& begun = RuntimeOf(evaluation.Routine()).PrintFiles;
  // An odd flag appends from the start. Otherwise the routine's first successful PRINT to a name
  // replaces the file and later ones add to it, so three calls with flag 0 leave three lines.
  const bool append = RoundToInt(arguments[0]) % 2 != 0 || begun.contains(name);
  const Path path = WithForwardSlashes(PathFromText(name));
  // Appending looks for an existing file first and falls back to the path as given; replacing uses
  // that path directly.
  const Path file = append ? LocateFile(name).value_or(path) : path;
  if (!MayDocumentWrite(file, "PRINT", kDataTextKinds)) {
    // A refused write is only a warning, and the calculation goes on. The text must be fetched
    // before the error is cleared.
    AddWarning(PendingErrorText());
    ClearError();
    evaluation.Push(kFailedValue);
    return;
  }
  const IOError error = append ? AppendToFile(file, line) : ReplaceFile(file, line);
  if (error == IOError::None) {
    NoteDocumentWrote(file);
    // Noted only after a successful write, so that after a failed first attempt the next PRINT
    // still replaces the file instead of appending to old contents.
    begun.insert(name);
  } else {
    AddWarning(MessageText(Msg::ErrorInFile, name));
  }
  evaluation.Push(kFailedValue);
}

}  // namespace zor
