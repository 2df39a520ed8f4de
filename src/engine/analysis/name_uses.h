#pragma once

#include <string_view>
#include <vector>

namespace zor {

// A place where a statement names a variable.
struct NameUse {
  size_t Start = 0;
  size_t BaseEnd = 0;  // before the subscript
  size_t End = 0;      // after it

  bool HasSubscript() const { return End > BaseEnd; }
  std::string_view Base(std::string_view statement) const { return statement.substr(Start, BaseEnd - Start); }
  std::string_view Whole(std::string_view statement) const { return statement.substr(Start, End - Start); }
};

// The words of one statement that can be variables, from left to right; those inside a subscript follow the
// name that has it. Left out are comments, strings, units, what is called, substances, indicators such as
// "T=" and the keywords of directives.
std::vector<NameUse> FindNameUses(std::string_view statement);

}  // namespace zor
