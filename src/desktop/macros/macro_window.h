#pragma once

#include <string_view>

#include "desktop/toolkit/document_window.h"
#include "engine/platform/files.h"

class QPlainTextEdit;
class QToolButton;

namespace zor {

// Shows a macro file, takes the lines that commands record, and plays the macro.
class TMacroWindow : public TGForm {
 public:
  static constexpr ChildWindowTag kTag = ChildWindowTag::Macro;

  TMacroWindow();

  // A missing file gives an empty window. False, after a message, when the file cannot be read.
  bool LoadMacroFile(const Path& file);
  bool Holds(const Path& file) const;
  void MacroMemoAdd(std::string_view line);
  void Play();
  bool Save();
  // Offers to save a changed macro. False when the user cancels, or saving fails.
  bool CanClose();

  QPlainTextEdit* MacroMemo() const { return memo_; }

  EditState StateOf(EditOperation operation) const override;
  void Perform(EditOperation operation) override;

 protected:
  QRect DefaultPlacement(const QSize& workspace) const override;
  // The Equations window makes room at the foot for the macro window while it is shown.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowPlaying(bool playing);

  Path file_;
  QPlainTextEdit* memo_;
  QToolButton* play_;
  QToolButton* stop_;
  QToolButton* save_;
};

// Opens the macro window at the foot of the workspace on this file, and starts recording.
bool CreateMacroWindow(const Path& file);
// Ends the recording. False when the user would rather not.
bool CloseMacroWindow();

}  // namespace zor
