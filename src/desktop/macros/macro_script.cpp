/*
 * Cuts a macro's text into statements in one pass over its lines. ParseLine peels comments,
 * separators, labels and REPEAT off the front of a line and leaves the rest to CommandLength,
 * which finds where a command ends. An open comment and the open loops are kept in the parser's
 * fields, so both can span lines. Labels and loop starts are indexes into Statements, so the order
 * of that vector must not change afterwards. The remaining functions prepare the text: they put in
 * arguments and convert from UTF-8.
 */
#include "desktop/macros/macro_script.h"

#include "desktop/macros/macro_words.h"
#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kMaxLabel = 30000;

bool OpensComment(std::string_view text) {
  return text.starts_with('{') || text.starts_with('"') || text.starts_with("//");
}

// An IF is looked through to the command behind its THEN, also when that is another IF, because
// that command decides whether a separator or comment sign belongs to its argument.
bool TakesRestOfLine(std::string_view command) {
  if (std::string_view rest = command; TakeWords(rest, "IF")) {
    const size_t then = FindNoCase(rest, "THEN ");
    // std::size of the literal counts its terminating zero, which gives 5, the length of THEN with
    // its blank.
    return then != rest.npos && TakesRestOfLine(rest.substr(then + std::size("THEN")));
  }
  const MacroCall call = FindMacroWord(command);
  return call.Word && call.Word->Argument == MacroArgument::RestOfLine && !call.Argument.starts_with('\'');
}

// The length of the command that opens the line.
size_t CommandLength(std::string_view line) {
  if (TakesRestOfLine(line)) return line.size();
  // A separator or comment sign between quotes stays in the command. A quote without a partner
  // leaves this set, and the command then runs to the end of the line.
  bool quoted = false;
  for (size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '\'') quoted = !quoted;
    if (!quoted && (line[at] == g_separators.StatementSeparator || OpensComment(line.substr(at)))) return at;
  }
  return line.size();
}

class Parser {
 public:
  std::optional<MacroScript> Parse(std::string_view text) {
    for (const std::string& line : SplitLines(text)) {
      ++line_number_;
      if (!ParseLine(line)) return std::nullopt;
    }
    if (comment_closer_ == 0 && open_loops_.empty()) return std::move(script_);
    // The open comment is reported first, as it may have swallowed the UNTIL that the loop lacks.
    Fail(comment_closer_ != 0 ? Msg::UnmatchedComment : Msg::UnbalancedRepeat);
    return std::nullopt;
  }

 private:
  bool ParseLine(std::string_view rest) {
    while (!(rest = TrimLeft(rest)).empty()) {
      const size_t digits = rest.find_first_not_of(kDigits);
      // Tested before the other cases, so that nothing inside a comment is taken for a label or a
      // command. Without the closing character the rest of the line is dropped and the comment
      // goes on in the next one.
      if (comment_closer_ != 0) {
        const size_t end = rest.find(comment_closer_);
        if (end == rest.npos) break;
        rest.remove_prefix(end + 1);
        comment_closer_ = 0;
      } else if (rest.starts_with("//")) {
        break;
      } else if (OpensComment(rest)) {
        comment_closer_ = rest.front() == '{' ? '}' : '"';
        rest.remove_prefix(1);
      } else if (rest.front() == g_separators.StatementSeparator) {
        rest.remove_prefix(1);
      } else if (digits > 0 && digits != rest.npos && rest[digits] == ':') {
        // For 10: x=2, digits is 2; the label is 10, and x=2 is left for the next turn of the
        // loop.
        if (!AddLabel(rest.substr(0, digits))) return false;
        rest.remove_prefix(digits + 1);
      } else if (TakeWords(rest, "REPEAT")) {
        // REPEAT leaves no statement of its own. The loop starts at the index that the next
        // statement will get.
        open_loops_.push_back(script_.Statements.size());
      } else {
        // The cases above have ruled out a separator or comment sign at the front, so the length
        // is at least 1 and the loop moves on.
        const size_t length = CommandLength(rest);
        if (!AddStatement(Trim(rest.substr(0, length)))) return false;
        rest.remove_prefix(length);
      }
    }
    return true;
  }

  bool AddLabel(std::string_view digits) {
    // A number that cannot be parsed becomes 0 and is refused with those out of range.
    const int label = ParsePlainInteger(digits).value_or(0);
    if (label < 1 || label > kMaxLabel) return Fail(Msg::BadStatementLabel);
    // The label marks the statement added next. After the last statement the index equals
    // Statements.size(), one past the end.
    return script_.Labels.emplace(label, script_.Statements.size()).second ||
           Fail(Msg::DuplicateLabel, label);
  }

  bool AddStatement(std::string_view text) {
    script_.Statements.push_back({.Text = std::string(text), .Line = line_number_});
    if (!TakeWords(text, "UNTIL")) return true;
    if (open_loops_.empty()) return Fail(Msg::UnbalancedRepeat);
    // The innermost open loop is last: with REPEATs at 0 and 1, the first UNTIL gets 1 and the
    // second gets 0.
    script_.Statements.back().LoopStart = open_loops_.back();
    open_loops_.pop_back();
    return true;
  }

  MacroScript script_;
  std::vector<size_t> open_loops_;
  char comment_closer_ = 0;
  int line_number_ = 0;
};

}  // namespace

std::optional<MacroScript> ParseMacro(std::string_view text) { return Parser().Parse(text); }

std::optional<std::string> SubstituteArguments(std::string_view text,
                                               const std::vector<std::string>& arguments) {
  std::string result;
  // The text is consumed from the front and the result built apart from it, so a %% inside an
  // inserted argument is not replaced in turn.
  for (size_t at; (at = text.find("%%")) != text.npos;) {
    result += text.substr(0, at);
    text.remove_prefix(at + 2);
    // Takes the whole run of digits: %%12 means argument 12, not argument 1 followed by a 2.
    const std::string_view digits = text.substr(0, text.find_first_not_of(kDigits));
    text.remove_prefix(digits.size());
    const size_t number = ParsePlainInteger(digits).value_or(0);
    if (digits.empty()) {
      result += "%%";
    } else if (number >= 1 && number <= arguments.size()) {
      result += arguments[number - 1];
    } else {
      FailWithText("The macro was given no argument " + std::string(digits) + ".");
      return std::nullopt;
    }
  }
  return result += text;
}

FileText ReadMacroFile(const Path& file) {
  const FileBytes read = ReadFileBytes(file);
  // Bytes that are not valid UTF-8 are passed on unchanged.
  return {.Error = read.Error, .Text = IsValidUtf8(read.Bytes) ? MacroTextFromUtf8(read.Bytes) : read.Bytes};
}

std::string MacroTextFromUtf8(std::string_view utf8) {
  // Left in place, the mark would become part of the first command.
  if (utf8.starts_with(kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());
  std::vector<std::string> lines = SplitLines(utf8);
  for (std::string& line : lines) line = TextFromPath(line);
  return JoinLines(lines);
}

}  // namespace zor
