/*
 * Lowers IF blocks into conditional jumps and generated labels, one source line at a time, handing
 * each piece to CompileAt. The open IFs form a stack in open_: ConvertIf pushes an entry, while
 * ConvertElse and Close work on the innermost one. Because the stack outlives a call, ELSE and
 * ENDIF may come on later lines. After an error Compile drops further text, though the stack is
 * still kept up.
 */
#include "engine/language/reader/if_converter.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/text_items.h"
#include "engine/language/compiler/statement.h"
#include "engine/language/compiler/syntax.h"
#include "engine/language/reader/handover.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kThen = "THEN";
constexpr std::string_view kElse = "ELSE";

// The word between blanks or the ends of the text, outside quotes.
size_t FindWord(std::string_view text, std::string_view word) {
  for (size_t at = FindNoCase(text, word); at != kNotFound; at = FindNoCase(text, word, at + 1)) {
    const size_t end = at + word.size();
    // A match within a longer word or a quoted string is passed over, and the search resumes one
    // character later.
    const bool stands_alone = (at == 0 || text[at - 1] == ' ') && (end == text.size() || text[end] == ' ');
    if (stands_alone && !IsInsideQuotes(text, at)) return at;
  }
  return kNotFound;
}

bool CheckParentheses(std::string_view text) {
  int depth = 0;
  bool quoted = false;
  for (const char c : text) {
    if (c == '\'') quoted = !quoted;
    if (!quoted) depth += (c == '(') - (c == ')');
  }
  return depth == 0 || Fail(Msg::UnmatchedParentheses);
}

}  // namespace

bool IfConverter::ConvertIfStatement(std::string_view text, const Statement& statement) {
  const std::string_view label = text.substr(0, LabelLength(text));
  text.remove_prefix(label.size());
  const bool is_if = StartsWithKeyword(text, "IF") || StartsWithKeyword(text, "IFNOT");
  // With no IF open, ELSE and ENDIF are left to the caller; this also guarantees an entry for
  // open_.back() in the branches below.
  if (!is_if && !HasOpenIf()) return false;
  const size_t else_position = FindWord(text, kElse);
  if (!is_if && else_position == kNotFound && FindWord(text, "ENDIF") != 0) return false;

  statement_ = &statement;
  // A label of the user's goes out as a statement of its own, ahead of the generated jump.
  Compile(label);
  if (is_if) {
    ConvertIf(text);
  } else if (else_position != kNotFound) {
    ConvertElse(text, else_position);
  } else {
    TakeKeyword(text, "ENDIF");
    Close();
  }
  return true;
}

void IfConverter::ConvertIf(std::string_view text) {
  if (!CheckParentheses(text)) return;
  // Two consecutive labels are reserved per IF, numbered from count_, which does not go down when
  // an IF closes, so later IFs get fresh ones.
  const std::optional<int> else_label = TakeGeneratedLabel(IfElseLabel(count_ + 1));
  const std::optional<int> end_label = else_label ? TakeGeneratedLabel(*else_label + 1) : std::nullopt;
  if (!end_label) {
    FailWithTooManyStatements("IF", count_);
    return;
  }
  ++count_;
  open_.push_back({.ElseLabel = *else_label, .EndLabel = *end_label});
  const size_t then = FindWord(text, kThen);
  if (then == kNotFound) {
    Fail(Msg::MissingThen);
    return;
  }

  const bool negated = StartsWithKeyword(text, "IFNOT");
  const std::string_view condition = TakeKeyword(text.substr(0, then), negated ? "IFNOT" : "IF");
  const std::string_view rest = TakeKeyword(text.substr(then), kThen);
  {
    const ScopedValue own_label(g_compile.RepeatSeen, true);
    // The test is inverted because the jump skips the THEN part. `condition` still ends with the
    // blank that FindWord demands before THEN, so the format adds none.
    Compile(fmt::format("{} {}THEN GOTO {}", negated ? "IF" : "IFNOT", condition, open_.back().ElseLabel));
  }

  // "IF a THEN b ELSE c" becomes: IFNOT a THEN GOTO else-label, b, GOTO end-label, else-label, c,
  // end-label. With nothing after THEN the IF stays open for later lines.
  if (const size_t position = FindWord(rest, kElse); position != kNotFound) {
    ConvertElse(rest, position);
  } else if (!rest.empty()) {
    Compile(rest);
    Close();
  }
}

void IfConverter::ConvertElse(std::string_view text, size_t position) {
  OpenIf& open = open_.back();
  open.ElseSeen = true;
  // This is empty when ELSE begins its line, and Compile skips empty text.
  Compile(text.substr(0, position));
  Compile(fmt::format("GOTO {}", open.EndLabel));
  CompileLabel(open.ElseLabel);

  const std::string_view rest = TakeKeyword(text.substr(position), kElse);
  if (rest.empty()) return;
  Compile(rest);
  Close();
}

void IfConverter::Close() {
  // After an ELSE its label has been placed already, so the end label is due; without one, the
  // else label is the only target jumped to.
  CompileLabel(open_.back().ElseSeen ? open_.back().EndLabel : open_.back().ElseLabel);
  open_.pop_back();
}

void IfConverter::Compile(std::string_view text) const {
  if (!Failed() && !Trim(text).empty()) CompileAt(Trim(text), *statement_);
}

void IfConverter::CompileLabel(int label) const {
  const ScopedValue own_label(g_compile.RepeatSeen, true);
  Compile(fmt::format("{}:", label));
}

}  // namespace zor
