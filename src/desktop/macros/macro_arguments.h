/*
 * Reads a command's argument from left to right through a view that shrinks as items come off its
 * front. The taking methods skip leading blanks and report trouble as a pending error, so a
 * command can take a series of items and test for failure once before it acts. The views handed
 * out point into the text given to the constructor, which has to outlive them.
 */
#pragma once

#include <fmt/format.h>

#include "desktop/macros/macro_words.h"
#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/platform/text.h"
#include "engine/tables/table.h"

namespace zor {

// Takes the items off a command's argument. Whatever is missing or malformed fails the command, once.
class Arguments {
 public:
  Arguments(std::string_view word, std::string_view text) : word_(word), whole_(text), rest_(text) {}

  bool AtEnd() const { return Trim(rest_).empty(); }
  bool Finish() { return !Failed() && (AtEnd() || Refuse()); }
  // Does nothing while an error is pending, so the first message stands. word_ and whole_ rebuild
  // the command in full, however much of rest_ has been taken.
  bool Refuse() { return !Failed() && FailUnrecognized(fmt::format("{} {}", word_, whole_)); }

  bool Take(std::string_view sign) {
    rest_ = TrimLeft(rest_);
    if (!rest_.starts_with(sign)) return false;
    rest_.remove_prefix(sign.size());
    return true;
  }
  void Expect(std::string_view sign) {
    if (!Take(sign)) Refuse();
  }
  bool TakeWord(std::string_view word) { return TakeWords(rest_, word); }

  // "Rows" in Rows=1..6
  bool TakeKey(std::string_view key) {
    if (!TakeWord(key)) return false;
    Expect("=");
    return true;
  }

  // A quote inside the text, as in 'Carnot's', does not end it.
  std::string_view Quoted() {
    Expect("'");
    for (size_t end = rest_.find('\''); end != rest_.npos; end = rest_.find('\'', end + 1)) {
      if (end + 1 < rest_.size() && !Contains(" \t,;", rest_[end + 1])) continue;
      const std::string_view text = rest_.substr(0, end);
      rest_.remove_prefix(end + 1);
      return text;
    }
    Refuse();
    return {};
  }

  std::string_view Item() { return Until(TrimLeft(rest_).find_first_of(" \t")); }
  std::string_view Rest() { return Trim(Until(rest_.npos)); }
  // Stops at the first character that is not a digit: of 2..5 it takes the 2 and leaves ..5 for
  // the next Expect.
  int Count() { return Checked(ParsePlainInteger(Until(TrimLeft(rest_).find_first_not_of("0123456789")))); }
  Real Number() { return Checked(TextToNumber(Item())); }

  // 3 in R3
  int CountAfter(char letter) {
    if (!Take(std::string(1, letter))) Expect(std::string(1, ToLower(letter)));
    return Count();
  }
  std::string_view QuotedOrItem() { return TrimLeft(rest_).starts_with('\'') ? Quoted() : Item(); }

  TableRec* Table(TableKind kind) {
    const std::string_view name = Quoted();
    // Failed() is tested here and below so that a badly quoted name is not reported a second time
    // as a missing table. A null result therefore comes with a pending error.
    TableRec* table = Failed() ? nullptr : FindTable(kind, name);
    if (!table && !Failed()) Fail(Msg::NotFound, fmt::format("{} '{}'", TableKindName(kind), name));
    return table;
  }

 private:
  // `end` counts from the first character that is not blank, hence the trimming in the callers'
  // searches too. With npos the whole remainder is taken.
  std::string_view Until(size_t end) {
    rest_ = TrimLeft(rest_);
    const std::string_view item = rest_.substr(0, end);
    rest_.remove_prefix(item.size());
    return item;
  }

  template <typename T>
  T Checked(std::optional<T> value) {
    // The caller gets T(), such as 0, after a refusal and may go on reading; the pending error is
    // what tells it apart from a real 0.
    if (!value) Refuse();
    return value.value_or(T());
  }

  std::string_view word_;
  std::string_view whole_;
  std::string_view rest_;
};

}  // namespace zor
