/*
 * Exchanges a diagram with the backup it carries; the swaps serve both directions, so no record of
 * undo or redo is kept.
 */
#include "engine/diagram/undo.h"

#include <utility>

namespace zor {

bool CanUndo(const DiagramRec& diagram) {
  const std::optional<DiagramBackup>& backup = diagram.Backup;
  return backup && (!backup->TextList.empty() || !backup->ObjectList.empty() || backup->Background);
}

// An empty backup is swapped in like any other, which clears texts and objects, so CanUndo should
// be asked first.
void RestoreBackup(DiagramRec& diagram, int window_no, ClientSize& client) {
  if (!diagram.Backup) return;
  DiagramBackup& backup = *diagram.Backup;
  if (backup.WindowNo == window_no) {
    std::swap(backup.ClientWidth, client.Width);
    std::swap(backup.ClientHeight, client.Height);
  }
  std::swap(backup.Background, diagram.Main.Background);
  std::swap(backup.PictureBounds, diagram.Main.PictureBounds);
  std::swap(backup.TextList, diagram.TextList);
  std::swap(backup.ObjectList, diagram.ObjectList);
}

}  // namespace zor
