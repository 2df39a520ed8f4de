#pragma once

// A Solve that follows a check of the same text takes over the check's reading instead of reading the text
// again. The reading is kept only when a second one would have made the same records: the same text, the same
// settings, libraries and tables, nothing that a check treats otherwise than a Solve, no message shown and no
// diagram input. It is given up as soon as anything but the check's own conclusion touches what it made.

namespace zor {

// Whether the reading under way took a path that a check takes and a Solve does not, or the other way round.
// Those that ask this are the places where check mode changes what is read.
bool ReadingInCheckMode();

// The reading under way takes something from a file, which may change before the Solve: it is not kept.
void NoteFileRead();

// Before a reading of the equation text: notes what it starts from.
void BeginKeptReading();

// After a successful reading in check mode: keeps it if a Solve could take it over.
void KeepReading();

// Instead of reading for a Solve: whether the kept reading still stands for the text. If it does, the problem
// is left as that reading left it, its warnings listed again, and it is used up.
bool TakeOverKeptReading();

// The problem is about to be solved or changed in a way that a reading cannot foresee.
void ForgetKeptReading();

// A library has been compiled into the routines and modules.
void NoteLibraryCompiled();

// How many Solves have taken over a kept reading since the program started.
int ReadingsTakenOver();

}  // namespace zor
