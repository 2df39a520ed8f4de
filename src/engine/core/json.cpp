/*
 * Parses JSON by recursive descent in one forward pass, giving either a tree of values or the
 * first error with its place. Parse makes a Reader for the text, and Document reads one value and
 * then insists on the end. ReadValue chooses a reader by the first character, and the object and
 * array readers call it again for their contents. They share the position and the line counters,
 * and a false result means that error_ is set and the parse must stop.
 */
#include "engine/core/json.h"

#include <cstdint>
#include <string>
#include <utility>

namespace zor::json {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::variant<Value, Error> Document() {
    Value value;
    if (!ReadValue(value, 0)) return error_;
    SkipBlanks();
    if (position_ < text_.size()) return Fail("unexpected text after the value");
    return value;
  }

 private:
  // Deeper than any file of ours, shallow enough for the stack.
  static constexpr int kMostDepth = 64;

  // The error gets the current position, so a caller that wants it elsewhere moves position_ first
  // or fills error_ itself.
  Error Fail(std::string message) {
    error_ = {std::move(message), line_, Column()};
    return error_;
  }
  // With line_start_ at 5 and position_ at 7 the column is 3.
  int Column() const { return static_cast<int>(position_ - line_start_) + 1; }
  bool AtEnd() const { return position_ >= text_.size(); }
  char Next() const { return text_[position_]; }

  // The one place that counts lines. That suffices because a raw line break inside a string is
  // refused as a control character.
  void SkipBlanks() {
    while (!AtEnd()) {
      const char c = Next();
      if (c == '\n') {
        ++line_;
        line_start_ = position_ + 1;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++position_;
    }
  }

  bool Expect(std::string_view word) {
    // Near the end substr gives a shorter piece, so a cut-off "tr" simply fails to match. For
    // "truex" the word matches, and the x is refused by whatever reads on after the value.
    if (text_.substr(position_, word.size()) != word) {
      Fail("unknown word");
      return false;
    }
    position_ += word.size();
    return true;
  }

  bool ReadValue(Value& value, int depth) {
    SkipBlanks();
    // Taken after the blanks, so that the place is that of the value's first character.
    value.Line = line_;
    value.Column = Column();
    if (AtEnd()) {
      Fail("a value is missing");
      return false;
    }
    // The outermost value has depth 0, so a value inside 64 containers is read and one inside 65
    // is refused.
    if (depth > kMostDepth) {
      Fail("values nest too deeply");
      return false;
    }
    switch (Next()) {
      case '{':
        return ReadObject(value, depth);
      case '[':
        return ReadArray(value, depth);
      case '"':
        value.Type = Kind::String;
        return ReadString(value.Text);
      case 't':
        value.Type = Kind::Boolean;
        value.Boolean = true;
        return Expect("true");
      case 'f':
        value.Type = Kind::Boolean;
        return Expect("false");
      case 'n':
        return Expect("null");
      default:
        value.Type = Kind::Number;
        return ReadNumber(value.Text);
    }
  }

  bool ReadObject(Value& value, int depth) {
    value.Type = Kind::Object;
    ++position_;
    SkipBlanks();
    if (!AtEnd() && Next() == '}') {
      ++position_;
      return true;
    }
    while (true) {
      SkipBlanks();
      // This also refuses a comma before the closing brace, since a key must follow each comma.
      if (AtEnd() || Next() != '"') {
        Fail("a key in quotes is expected");
        return false;
      }
      // Kept because ReadString moves past the key, while a message about a repeated key should
      // point at its start.
      const int key_line = line_;
      const int key_column = Column();
      std::string key;
      if (!ReadString(key)) return false;
      if (value.Find(key)) {
        error_ = {"the key \"" + key + "\" repeats", key_line, key_column};
        return false;
      }
      SkipBlanks();
      if (AtEnd() || Next() != ':') {
        Fail("':' is expected after a key");
        return false;
      }
      ++position_;
      Value member;
      if (!ReadValue(member, depth + 1)) return false;
      value.Members.push_back({std::move(key), std::move(member)});
      // False means either the closing bracket or a failure. An empty message tells them apart,
      // because the first failure ends the whole parse and so no older message can be left here.
      if (!ListGoesOn('}')) return error_.Message.empty();
    }
  }

  bool ReadArray(Value& value, int depth) {
    value.Type = Kind::Array;
    ++position_;
    SkipBlanks();
    if (!AtEnd() && Next() == ']') {
      ++position_;
      return true;
    }
    while (true) {
      Value item;
      // For "[1,]" this call meets the bracket, falls through to ReadNumber and fails with "a
      // value is expected".
      if (!ReadValue(item, depth + 1)) return false;
      value.Items.push_back(std::move(item));
      if (!ListGoesOn(']')) return error_.Message.empty();
    }
  }

  // After an item: true at a comma, false at the closing bracket or (with the error set) at anything else.
  bool ListGoesOn(char close) {
    SkipBlanks();
    if (!AtEnd() && Next() == ',') {
      ++position_;
      return true;
    }
    if (!AtEnd() && Next() == close) {
      ++position_;
      return false;
    }
    Fail(close == '}' ? "',' or '}' is expected" : "',' or ']' is expected");
    return false;
  }

  // Expects position_ on the opening quote and appends to `out`. Bytes outside escapes are copied
  // as they are, without a check that they form valid UTF-8.
  bool ReadString(std::string& out) {
    ++position_;
    while (!AtEnd()) {
      const char c = Next();
      if (c == '"') {
        ++position_;
        return true;
      }
      // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and
      // refuse all text beyond ASCII.
      if (static_cast<unsigned char>(c) < 0x20) {
        Fail("a string may not hold a control character");
        return false;
      }
      ++position_;
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash that ends the text is reported as an unclosed string.
      if (AtEnd()) break;
      const char escaped = Next();
      ++position_;
      switch (escaped) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u':
          if (!ReadUnicodeEscape(out)) return false;
          break;
        default:
          // Steps back so that the column points at the character after the backslash.
          --position_;
          Fail("unknown escape");
          return false;
      }
    }
    Fail("a string is not closed");
    return false;
  }

  // \uXXXX, a surrogate pair as one character, into UTF-8.
  bool ReadUnicodeEscape(std::string& out) {
    std::uint32_t code = 0;
    if (!ReadHex(code)) return false;
    if (code >= 0xD800 && code < 0xDC00) {
      std::uint32_t low = 0;
      if (text_.substr(position_, 2) != "\\u") {
        Fail("a surrogate pair is incomplete");
        return false;
      }
      position_ += 2;
      if (!ReadHex(low)) return false;
      if (low < 0xDC00 || low >= 0xE000) {
        Fail("a surrogate pair is incomplete");
        return false;
      }
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC00 && code < 0xE000) {
      Fail("a surrogate pair is incomplete");
      return false;
    }
    // The range decides the number of bytes, each after the first carrying six bits. 0xE9 takes
    // two: 0xC0 | 3 and 0x80 | 0x29, which is C3 A9.
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
  }

  // `code` must be 0 on entry, as the digits are shifted into it. On failure position_ stays at
  // the first character that is not a hexadecimal digit.
  bool ReadHex(std::uint32_t& code) {
    for (int i = 0; i < 4; ++i) {
      if (AtEnd()) break;
      const char c = Next();
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) break;
      code = code * 16 + static_cast<std::uint32_t>(digit);
      ++position_;
      if (i == 3) return true;
    }
    Fail("\\u needs four hexadecimal digits");
    return false;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  bool ReadNumber(std::string& out) {
    const size_t start = position_;
    const auto digits = [&] {
      const size_t first = position_;
      while (!AtEnd() && Next() >= '0' && Next() <= '9') ++position_;
      // The count lets the caller refuse an empty run, as in "1." or "1e".
      return position_ - first;
    };
    if (!AtEnd() && Next() == '-') ++position_;
    const size_t integer_start = position_;
    const size_t integer_digits = digits();
    if (integer_digits > 1 && text_[integer_start] == '0') {
      // For "-012" the error points at the 1.
      position_ = integer_start + 1;  // where a leading zero is followed by a digit
      Fail("not a number");
      return false;
    }
    bool valid = integer_digits > 0;
    if (valid && !AtEnd() && Next() == '.') {
      ++position_;
      valid = digits() > 0;
    }
    if (valid && !AtEnd() && (Next() == 'e' || Next() == 'E')) {
      ++position_;
      if (!AtEnd() && (Next() == '+' || Next() == '-')) ++position_;
      valid = digits() > 0;
    }
    if (!valid) {
      // Nothing consumed means that no number began here, as at a stray bracket; "-x" or "1.x"
      // began one and broke off.
      if (position_ == start)
        Fail("a value is expected");
      else
        Fail("not a number");
      return false;
    }
    out = text_.substr(start, position_ - start);
    return true;
  }

  std::string_view text_;
  size_t position_ = 0;
  size_t line_start_ = 0;
  int line_ = 1;
  Error error_{};
};

}  // namespace

// The pointer leads into Members and holds only until that vector changes. Values other than
// objects have no members when they come from the parser, so they give null.
const Value* Value::Find(std::string_view key) const {
  for (const auto& [name, value] : Members) {
    if (name == key) return &value;
  }
  return nullptr;
}

std::variant<Value, Error> Parse(std::string_view text) { return Reader(text).Document(); }

std::string Describe(const Error& error) {
  return "line " + std::to_string(error.Line) + ", column " + std::to_string(error.Column) + ": " +
         error.Message;
}

}  // namespace zor::json
