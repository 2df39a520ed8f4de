#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/equations/source_text.h"

namespace zor {

// Where the user was in the text.
struct EditorPlace {
  int FirstLine = 0;  // the first visible one
  TextRange Selection;
};

// The last states of the equation text, each with its colours and highlights.
class UndoRing {
 public:
  static constexpr int kUndoLevels = 16;

  // Forgets everything; the present text becomes the oldest state.
  void RestartUndo();
  // The text or its highlights have changed, so nothing can be redone any more.
  void NoteEdit();
  // Makes the present state one to which Undo returns. An unchanged text uses up no level.
  void TakeSnapshot(const EditorPlace& place);

  bool IsEdited() const { return edited_; }  // since the last snapshot or step
  bool CanUndo() const { return edited_ || current_ > 0; }
  bool CanRedo() const { return current_ + 1 < std::ssize(states_); }

  // These change the text, and give the place that goes with it; nothing when there is no such step.
  std::optional<EditorPlace> Undo(const EditorPlace& present);
  std::optional<EditorPlace> Redo();

 private:
  struct Snapshot {
    std::string Text;
    std::vector<Highlight> Highlights;
    std::vector<ColorSpan> ColorSpans;
    EditorPlace Place;
  };

  EditorPlace Restore(int index);

  std::deque<Snapshot> states_ = std::deque<Snapshot>(1);  // the oldest first
  int current_ = 0;
  bool edited_ = false;
  bool restoring_ = false;
};

}  // namespace zor
