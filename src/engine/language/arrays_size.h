#pragma once

namespace zor {

// Gives the Arrays table the size that the main program's arrays will have in it, so that NArrayRows and
// NArrayColumns can answer before there is a solution to fill it.
void SizeArraysTable();

}  // namespace zor
