#pragma once

// CALL statements. There is no instruction for them: each output becomes an equation of its own.

#include <string_view>

namespace zor {

// `text` is what follows the keyword, and `keyword` the word CALL as it is written.
bool CompileCall(std::string_view text, std::string_view keyword);

// A statement of a routine that is wanted only for what `call` does, such as printing. The value goes to
// the local `dummy`, which the results do not show.
bool CompileForEffect(std::string_view dummy, std::string_view call);

}  // namespace zor
