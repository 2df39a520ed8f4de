#pragma once

// A reader of JSON for the data that is built into the program. Numbers keep their text, so that each
// reader converts them at the precision that it needs, and every value remembers where it stood, so that a
// message can point at it.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zor::json {

enum class Kind { Null, Boolean, Number, String, Array, Object };

struct Member;

struct Value {
  Kind Type = Kind::Null;
  bool Boolean = false;
  std::string Text;  // a number as written, or a string without its quotes and escapes
  std::vector<Value> Items;
  std::vector<Member> Members;  // in the order of the text
  int Line = 0;                 // from 1
  int Column = 0;               // from 1, in bytes

  // The member named `key`, or null.
  const Value* Find(std::string_view key) const;
};

struct Member {
  std::string Key;
  Value Item;
};

struct Error {
  std::string Message;
  int Line;
  int Column;
};

// One value, with nothing but blanks after it. A key may not repeat within an object.
std::variant<Value, Error> Parse(std::string_view text);

// "line L, column C: message"
std::string Describe(const Error& error);

}  // namespace zor::json
