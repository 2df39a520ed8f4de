#pragma once

namespace zor {

// Keeps the memory that a solve frees for the next one. A solve of twelve thousand equations takes a few
// megabytes for its structure, programs and Jacobian and frees them at its end; left to itself, the C library
// gives that much back to the system, and the next solve takes every page of it afresh, a fault a page,
// which costs as much again as the rest of the solve grows. Below the largest solve the program allows, the
// memory stays with the program instead. May be called again.
void KeepFreedMemoryForReuse();

}  // namespace zor
