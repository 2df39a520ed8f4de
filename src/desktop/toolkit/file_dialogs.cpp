#include "desktop/toolkit/file_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/notify.h"

namespace zor {
namespace {

// A chooser shows this many average characters across and lines down at least.
constexpr int kChooserColumns = 110;
constexpr int kChooserLines = 30;

// "ZOR" for "ZOR file (*.ZOR)"; empty for a kind that has no one extension.
QString SuffixOf(const QString& kind) {
  static const QRegularExpression kSuffix(R"(\(\*\.(\w+))");
  return kSuffix.match(kind).captured(1);
}

bool IsOfKind(const Path& file, const QString& kind) {
  return HasExtension(file, "." + SuffixOf(kind).toStdString());
}

// Some native choosers match patterns by case, and Qt's own takes "*.*" only for names with a dot, where
// "All files (*.*)" means every file. The user goes on seeing the kind as it was written.
QStringList KindsInEitherCase(const QString& filter) {
  QStringList kinds = filter.split(";;");
  for (QString& kind : kinds) {
    QStringList names = kind.section('(', -1).remove(')').split(' ', Qt::SkipEmptyParts);
    for (QString& name : names) {
      if (name == "*.*") name = "*";
    }
    const QString patterns = names.join(' ');
    kind += QString(" (%1 %2 %3)").arg(patterns, patterns.toLower(), patterns.toUpper());
  }
  return kinds;
}

// Qt's own chooser opens too small to show a date whole; a native one sizes itself.
void ShowColumnsWhole(QFileDialog& dialog) {
  auto* details = dialog.findChild<QTreeView*>("treeView");
  if (!details) return;
  QHeaderView& header = *details->header();
  header.setStretchLastSection(false);
  header.setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header.count(); ++column)
    header.setSectionResizeMode(column, QHeaderView::ResizeToContents);
  const QFontMetrics metrics = dialog.fontMetrics();
  const QSize room = dialog.screen()->availableSize() * 9 / 10;
  dialog.resize(dialog.sizeHint()
                    .expandedTo(QSize(metrics.averageCharWidth() * kChooserColumns,
                                      metrics.lineSpacing() * kChooserLines))
                    .boundedTo(room));
}

void SetUp(QFileDialog& dialog, const QString& title, const QString& filter, const Path& start) {
  dialog.setWindowTitle(title);
  // Its controls are made as it is shown.
  QTimer::singleShot(0, &dialog, [&dialog] { ShowColumnsWhole(dialog); });
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(KindsInEitherCase(filter));
  if (start.empty() || FolderExists(start)) {
    dialog.setDirectory(start.empty() ? QDir::currentPath() : PathToQString(start));
    return;
  }
  for (const QString& kind : dialog.nameFilters()) {
    if (!IsOfKind(start, kind)) continue;
    dialog.selectNameFilter(kind);
    break;
  }
  dialog.selectFile(PathToQString(start));
}

std::optional<Path> Choose(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().empty()) return std::nullopt;
  return ToPath(dialog.selectedFiles().front());
}

std::vector<Path> SelectedPaths(const QFileDialog& dialog) {
  std::vector<Path> files;
  for (const QString& file : dialog.selectedFiles()) files.push_back(ToPath(file));
  return files;
}

}  // namespace

void SetUpForSaving(QFileDialog& dialog, const QString& title, const QString& filter, const Path& start) {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  SetUp(dialog, title, filter, start);
  // Qt itself changes the extension of a name that has one when another kind is chosen.
  const auto follow_kind = [&dialog](const QString& kind) { dialog.setDefaultSuffix(SuffixOf(kind)); };
  follow_kind(dialog.selectedNameFilter());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow_kind);
}

int ChosenKind(const QFileDialog& dialog) {
  // Qt's own chooser gives the kind back without the patterns that `KindsInEitherCase` added to it.
  const QString chosen = dialog.selectedNameFilter();
  const QStringList kinds = dialog.nameFilters();
  const auto found = std::ranges::find_if(
      kinds, [&](const QString& kind) { return kind == chosen || kind.startsWith(chosen + " ("); });
  return found == kinds.end() ? -1 : static_cast<int>(found - kinds.begin());
}

void SelectKind(QFileDialog& dialog, int kind) {
  if (kind < 0 || kind >= dialog.nameFilters().size()) return;
  const QString chosen = dialog.nameFilters()[kind];
  dialog.selectNameFilter(chosen);
  emit dialog.filterSelected(chosen);  // Qt tells only of a kind that the user chose
}

// Only Qt's own chooser can take further controls.
QCheckBox* AddCheckBox(QFileDialog& dialog, const QString& caption) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto* grid = static_cast<QGridLayout*>(dialog.layout());
  auto* box = new QCheckBox(caption);
  grid->addWidget(box, grid->rowCount(), 1, 1, -1);
  return box;
}

std::optional<Path> ChooseFileToOpen(const QString& title, const QString& filter, const Path& start,
                                     int kind) {
  QFileDialog dialog(DialogParent());
  dialog.setFileMode(QFileDialog::ExistingFile);
  SetUp(dialog, title, filter, start);
  if (kind > 0) SelectKind(dialog, kind);
  return Choose(dialog);
}

std::vector<Path> ChooseFilesToOpen(const QString& title, const QString& filter) {
  QFileDialog dialog(DialogParent());
  dialog.setFileMode(QFileDialog::ExistingFiles);
  SetUp(dialog, title, filter, {});
  return dialog.exec() == QDialog::Accepted ? SelectedPaths(dialog) : std::vector<Path>();
}

std::optional<Path> ChooseFileToSave(const QString& title, const QString& filter, const Path& start) {
  QFileDialog dialog(DialogParent());
  SetUpForSaving(dialog, title, filter, start);
  return Choose(dialog);
}

namespace {

// A chooser that stays open, with the error sound, while the chosen name is refused.
class CheckedSaveDialog : public QFileDialog {
 public:
  CheckedSaveDialog(std::function<bool(const Path&)> acceptable)
      : QFileDialog(DialogParent()), acceptable_(std::move(acceptable)) {}

  void accept() override {
    const QStringList files = selectedFiles();
    if (!files.empty() && !acceptable_(ToPath(files.front()))) return PlaySignal(Signal::ErrorSound);
    QFileDialog::accept();
  }

 private:
  std::function<bool(const Path&)> acceptable_;
};

}  // namespace

std::optional<Path> ChooseFileToSave(const QString& title, const QString& filter, const Path& start,
                                     std::function<bool(const Path&)> acceptable) {
  CheckedSaveDialog dialog(std::move(acceptable));
  SetUpForSaving(dialog, title, filter, start);
  return Choose(dialog);
}

std::optional<Path> ChooseAnyFile(const QString& title, const QString& filter, const Path& start) {
  QFileDialog dialog(DialogParent());
  dialog.setAcceptMode(QFileDialog::AcceptSave);  // a native chooser lets a new name be typed only then
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setLabelText(QFileDialog::Accept, "&Open");
  SetUp(dialog, title, filter, start);
  return Choose(dialog);
}

TMyOpenLookupDialog::TMyOpenLookupDialog(const Path& folder)
    : QFileDialog(DialogParent()), read_with_format_(AddCheckBox(*this, "Read with format Specification")) {
  setFileMode(ExistingFiles);
  SetUp(*this, "Open Lookup Table",
        "ZOR Lookup files (*.LKT);;Text Lookup files (*.TXT);;CSV data files (*.CSV);;Data files (*.DAT);;"
        "All types (*)",
        folder);
}

std::vector<Path> TMyOpenLookupDialog::Files() const { return SelectedPaths(*this); }

bool TMyOpenLookupDialog::ReadWithFormat() const { return read_with_format_->isChecked(); }

TMySaveDialog::TMySaveDialog(const Path& start, int unused_count)
    : QFileDialog(DialogParent()),
      older_format_(AddCheckBox(*this, "Save in older format for backward compatibility")) {
  if (unused_count > 0) purge_ = AddCheckBox(*this, QString("Purge %1 unused variables").arg(unused_count));
  SetUpForSaving(*this, "Save As",
                 "ZOR file (*.ZOR);;Library file (*.LIB);;Export file (*.XPT);;Text files (*.TXT);;"
                 "Compressed ZOR file (*.ZOQ)",
                 start);
}

void TMySaveDialog::accept() {
  const Path file = File();
  const QStringList kinds = nameFilters();
  const bool known =
      std::any_of(kinds.begin(), kinds.end(), [&](const QString& kind) { return IsOfKind(file, kind); });
  auto* name = findChild<QLineEdit*>("fileNameEdit");
  if (name && !known && file.has_filename() && !FolderExists(file))
    name->setText(name->text() + "." + defaultSuffix());
  QFileDialog::accept();
}

Path TMySaveDialog::File() const { return ToPath(selectedFiles().value(0)); }

bool TMySaveDialog::OlderFormat() const { return older_format_->isChecked(); }

bool TMySaveDialog::Purge() const { return purge_ && purge_->isChecked(); }

}  // namespace zor
