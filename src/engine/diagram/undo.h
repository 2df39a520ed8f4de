#pragma once

// The diagram's one step of undo. Taking the backup is MakeBackup; Undo swaps it with what is shown, so
// that a second Undo redoes.

#include "engine/diagram/diagram.h"

namespace zor {

// Whether the backup holds anything to bring back.
bool CanUndo(const DiagramRec& diagram);

struct ClientSize {
  int Width = 0;
  int Height = 0;
};

// Swaps the texts, the objects and the main window's picture with the backup. The window that took the
// backup also swaps its client size, which it then takes.
void RestoreBackup(DiagramRec& diagram, int window_no, ClientSize& client);

}  // namespace zor
