/*
 * Keeps the last states of text and marks, with current_ as the one last stored or restored.
 * NoteEdit has to follow a change, since TakeSnapshot adds a state only after one; Undo and Redo
 * move current_ by one and let Restore put that state back.
 */
#include "engine/equations/editing/undo_ring.h"

#include "engine/equations/editing/text_edits.h"
#include "engine/platform/scoped_value.h"

namespace zor {

void UndoRing::RestartUndo() {
  states_ = {{g_source.Text, g_source.Highlights, g_source.ColorSpans, {0, g_source.Selection}}};
  current_ = 0;
  edited_ = false;
}

void UndoRing::NoteEdit() {
  // The edit that Restore makes must not drop the states that Redo needs.
  if (restoring_) return;
  edited_ = true;
  states_.resize(current_ + 1);
}

void UndoRing::TakeSnapshot(const EditorPlace& place) {
  Snapshot& last = states_[current_];
  if (!std::exchange(edited_, false) ||
      (last.Text == g_source.Text && last.Highlights == g_source.Highlights)) {
    last.ColorSpans = g_source.ColorSpans;
    last.Place = place;
    return;
  }
  states_.push_back({g_source.Text, g_source.Highlights, g_source.ColorSpans, place});
  // The present state is one of the kUndoLevels. Dropping the oldest shifts the indices, so
  // current_ is set afterwards.
  if (std::ssize(states_) > kUndoLevels) states_.pop_front();
  current_ = static_cast<int>(states_.size()) - 1;
}

std::optional<EditorPlace> UndoRing::Undo(const EditorPlace& present) {
  // Stores pending edits first, so that Redo can bring them back.
  if (edited_) TakeSnapshot(present);
  if (current_ == 0) return std::nullopt;
  return Restore(current_ - 1);
}

std::optional<EditorPlace> UndoRing::Redo() {
  if (!CanRedo()) return std::nullopt;
  return Restore(current_ + 1);
}

EditorPlace UndoRing::Restore(int index) {
  const ScopedValue restoring(restoring_, true);
  current_ = index;
  const Snapshot& state = states_[index];
  const TextChange change = NarrowChange({0, static_cast<int>(g_source.Text.size())}, state.Text);
  // The replacement points into states_, which restoring_ keeps NoteEdit from cutting meanwhile.
  // The marks are set after the edit, as they belong to the restored text.
  EditEquationText(change.Range, change.Replacement);
  g_source.Highlights = state.Highlights;
  g_source.ColorSpans = state.ColorSpans;
  TheEquationView().ColorsChanged();
  return state.Place;
}

}  // namespace zor
