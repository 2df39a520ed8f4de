#pragma once

#include <memory>

#include "engine/platform/shared_library.h"
#include "engine/solver/outside_routines.h"

// The calling conventions of zor_library.h, as calls that the evaluator can make.

namespace zor {

enum class Convention { Function, ListProcedure, ArrayProcedure };

using OutsideCall = decltype(OutsideRoutineRec::Call);

// Empty when the library does not export the name. The call keeps the library loaded, and runs in `folder`.
OutsideCall BindRoutine(std::shared_ptr<SharedLibrary> library, const std::filesystem::path& folder,
                        const std::string& name, Convention convention);

using OutsideExample = decltype(OutsideRoutineRec::Example);

// The routine asked for its example call, in the routine's folder. The name must be exported.
OutsideExample BindExample(std::shared_ptr<SharedLibrary> library, const std::filesystem::path& folder,
                           const std::string& name, Convention convention);

// The bridge to the outside property library, which answers in the array convention.
void CallPropertyLibrary(std::string_view text, std::span<const Real> inputs, std::span<Real> outputs);

}  // namespace zor
