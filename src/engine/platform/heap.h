#pragma once

namespace zor {

// Keeps the memory that a solve frees for the next one. A solve of twelve thousand equations takes a few
// megabytes for its structure, programs and Jacobian and frees them at its end; left to itself, the C library
// gives that much back to the system, and the next solve takes every page of it afresh, a fault a page, so
// that a large solve costs more than its size says. Up to what the largest solve takes, the memory stays with
// the program instead. May be called again.
void KeepFreedMemoryForReuse();

}  // namespace zor
