#pragma once

#include <functional>

namespace zor {

// Runs code that is not ours. False when it threw, or the processor stopped it for a bad address, instruction
// or division. Nothing that it leaves on the stack is destroyed then, so `call` should do no more than call.
bool CallGuarded(const std::function<void()>& call);

}  // namespace zor
