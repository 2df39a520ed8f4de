#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zor {

// The condition of an IF statement as an equation whose residual is 1 when it holds and 0 when it does not:
// "(a<b) AND (c>d)" becomes "?(7,?(1,a,b),?(2,c,d))=0". AND binds more tightly than OR, and each comparison
// beside one of them needs parentheses. A bare value holds when it is 1.
std::optional<std::string> RewriteCondition(std::string_view condition, bool negated);

}  // namespace zor
