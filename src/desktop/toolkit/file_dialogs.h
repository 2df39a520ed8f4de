#pragma once

// File choosers. A filter lists its kinds as Qt does: "Text (*.TXT);;All types (*)".

#include <QFileDialog>
#include <functional>
#include <optional>
#include <vector>

#include "engine/platform/files.h"

class QCheckBox;

namespace zor {

// `start` is a folder, or the file to propose; empty means the current folder. `kind` counts the filter's
// kinds from 0, for the one chosen when the chooser opens.
std::optional<Path> ChooseFileToOpen(const QString& title, const QString& filter, const Path& start = {},
                                     int kind = 0);
std::vector<Path> ChooseFilesToOpen(const QString& title, const QString& filter);
// A name without an extension gets that of the chosen kind. Asks before an existing file is replaced.
std::optional<Path> ChooseFileToSave(const QString& title, const QString& filter, const Path& start = {});
// The same, but a name that `acceptable` refuses keeps the chooser open, with the error sound.
std::optional<Path> ChooseFileToSave(const QString& title, const QString& filter, const Path& start,
                                     std::function<bool(const Path&)> acceptable);
// A file that may or may not exist yet.
std::optional<Path> ChooseAnyFile(const QString& title, const QString& filter, const Path& start = {});

// For choosers that need more than those. Add the check boxes first.
QCheckBox* AddCheckBox(QFileDialog& dialog, const QString& caption);
void SetUpForSaving(QFileDialog& dialog, const QString& title, const QString& filter, const Path& start);
// The kind chosen, counted from 0 as in the filter; -1 when there is none.
int ChosenKind(const QFileDialog& dialog);
// Chooses the kind as the user would, so that what follows the kind follows it; out of range does nothing.
void SelectKind(QFileDialog& dialog, int kind);

// Chooses lookup files, and whether they are read with a format specification.
class TMyOpenLookupDialog : public QFileDialog {
 public:
  explicit TMyOpenLookupDialog(const Path& folder = {});

  std::vector<Path> Files() const;
  bool ReadWithFormat() const;

 private:
  QCheckBox* read_with_format_;
};

// Chooses a document's name and form. Purging is offered when `unused_count` is above zero.
class TMySaveDialog : public QFileDialog {
 public:
  TMySaveDialog(const Path& start, int unused_count);

  // A name such as "pump 1.5" gets the extension of the chosen kind, or it would be saved as mere text.
  void accept() override;

  Path File() const;
  bool OlderFormat() const;
  bool Purge() const;

 private:
  QCheckBox* older_format_;
  QCheckBox* purge_ = nullptr;
};

}  // namespace zor
