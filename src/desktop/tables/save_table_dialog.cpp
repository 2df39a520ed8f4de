/*
 * Saves a table to a file as text, comma-separated values or a Lookup table. TSaveTableDlg picks
 * the kind and tab, selecting that tab in the table's own window as it goes, so that Apply can
 * simply save the current table of the kind. TmySaveTableDialog then asks for the file and its
 * options, while SaveTabAs does the same for a given table with a plain file dialog. Both end in
 * WriteTable.
 */
#include "desktop/tables/save_table_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "desktop/tables/table_window.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"

namespace zor {
namespace {

// The order must match the filters in kFileTypes, because ShowChoices compares the position of the
// chosen filter with these values.
enum FileType { kText, kCsv, kBinary };
constexpr auto kFileTypes = "Text file (*.txt);;Comma-separated values (*.csv);;ZOR Lookup table (*.lkt)";

// Also tied by order to the filters below, and to kExtensions in SaveTabAs.
enum TabFileType { kDataOnly, kNamesAndData, kLookupText };
constexpr auto kTabFileTypes =
    "Data only (*.txt);;Column names and data (*.txt);;ZOR Lookup File Format (*.txt);;"
    "ZOR Lookup Table Format (*.lkt);;Data only (*.csv)";

// Keeps the last accepted type for as long as the program runs, and SaveTabAs starts with it.
int g_tab_file_type = kDataOnly;

// A table's name may hold anything, and must not lead into another folder.
Path ProposedFile(QString name, const QString& extension) {
  // A table called A/B is proposed as "A B" plus the extension, in the current folder.
  return ToPath(QDir::current().filePath(name.replace('/', ' ') + extension));
}

void WriteTable(const Path& file, const TableRec& table, const SaveOptions& options) {
  ClearError();
  if (!SaveLookupTable(file, table, options)) ShowPendingError();
  AddSearchDirectory(file.parent_path());
}

}  // namespace

TSaveTableDlg::TSaveTableDlg() : TDlgForm("Save Table"), kind_(new QComboBox), table_(new QComboBox) {
  Buttons()->button(QDialogButtonBox::Ok)->setText("Save");
  auto* group = new QGroupBox("Table");
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(kind_);
  layout->addWidget(table_);
  Body()->addWidget(group);
  kind_->setMinimumContentsLength(26);

  for (const TableKind kind : kTableKinds) {
    // A kind without a current table is left out, so the list can be empty; Save is then disabled
    // and the constructor stops early.
    if (!CurrentTable(kind)) continue;
    kind_->addItem(ToQString(TableKindName(kind)), static_cast<int>(kind));
    if (ActiveChild() == TTableForm::Of(kind)) kind_->setCurrentIndex(kind_->count() - 1);
  }
  Buttons()->button(QDialogButtonBox::Ok)->setEnabled(kind_->count() > 0);
  if (kind_->count() == 0) return;

  chosen_tabs_[kind_->currentIndex()] = TTableForm::Of(Kind())->CurrentTab();
  // Connected only after the kinds have been added, so that filling the box doesn't run
  // TableIDFill too soon.
  connect(kind_, &QComboBox::currentIndexChanged, this, [this] { TableIDFill(); });
  connect(table_, &QComboBox::currentIndexChanged, this, [this](int tab) {
    chosen_tabs_[kind_->currentIndex()] = tab;
    TTableForm::Of(Kind())->SelectTab(tab);
  });
  TableIDFill();
}

TableKind TSaveTableDlg::Kind() const { return static_cast<TableKind>(kind_->currentData().toInt()); }

void TSaveTableDlg::TableIDFill() {
  TTableForm& window = *TTableForm::Of(Kind());
  // Clearing and refilling would signal index changes, and the slot would overwrite the tab
  // remembered for this kind. With signals blocked, the window's tab has to be selected by hand at
  // the end.
  const QSignalBlocker quiet(table_);
  table_->clear();
  table_->addItems(window.TabCaptions());
  table_->setHidden(table_->count() == 0);
  if (table_->count() == 0) return;
  table_->setCurrentIndex(chosen_tabs_[kind_->currentIndex()]);
  window.SelectTab(table_->currentIndex());
}

// Relies on the selected tab being the current table of its kind. Cancelling the file dialog
// writes nothing, and the result is still true.
bool TSaveTableDlg::Apply() {
  const bool has_tabs = table_->count() > 0;
  TmySaveTableDialog chooser("Save " + kind_->currentText() + (has_tabs ? ":" + table_->currentText() : ""),
                             has_tabs ? table_->currentText() : kind_->currentText(),
                             Kind() == TableKind::Lookup);
  if (chooser.exec() == Accepted) WriteTable(chooser.File(), *CurrentTable(Kind()), chooser.Options());
  return true;
}

TmySaveTableDialog::TmySaveTableDialog(const QString& title, const QString& name, bool binary)
    : QFileDialog(DialogParent()),
      header_info_(AddCheckBox(*this, "Include column header information")),
      lookup_format_(AddCheckBox(*this, "Use ZOR Lookup file text format")),
      transpose_(AddCheckBox(*this, "Transpose rows and columns")) {
  SetUpForSaving(*this, title, kFileTypes, ProposedFile(name, binary ? ".lkt" : ".txt"));
  connect(this, &QFileDialog::filterSelected, this, [this] { ShowChoices(); });
  connect(lookup_format_, &QCheckBox::toggled, this, [this] { ShowChoices(); });
  ShowChoices();
}

// Shows only the options that fit the file type. Transposing is offered for CSV, and for text
// unless the Lookup format is checked.
void TmySaveTableDialog::ShowChoices() {
  const int type = ChosenKind(*this);
  header_info_->setVisible(type == kText);
  lookup_format_->setVisible(type == kText);
  transpose_->setVisible(type == kCsv || (type == kText && !lookup_format_->isChecked()));
}

Path TmySaveTableDialog::File() const { return ToPath(selectedFiles().value(0)); }

// Goes by the extension of the file, not by the chosen filter. A hidden box keeps its check mark,
// so transposing is explicitly ruled out for the Lookup text format.
SaveOptions TmySaveTableDialog::Options() const {
  if (HasExtension(File(), ".LKT")) return {};
  if (HasExtension(File(), ".CSV")) return {.Transpose = transpose_->isChecked()};
  return {.LookupTextFormat = lookup_format_->isChecked(),
          .HeaderInfo = header_info_->isChecked(),
          .Transpose = transpose_->isChecked() && !lookup_format_->isChecked()};
}

void SaveTabAs(const TableRec& table, const QString& name) {
  constexpr std::array kExtensions = {".txt", ".txt", ".txt", ".lkt", ".csv"};
  QFileDialog chooser(DialogParent());
  SetUpForSaving(chooser, "Save Table as", kTabFileTypes, ProposedFile(name, kExtensions[g_tab_file_type]));
  SelectKind(chooser, g_tab_file_type);
  if (chooser.exec() != QDialog::Accepted) return;
  // A negative result, for no recognised filter, becomes 0, which is data only. The type is stored
  // only here, after the dialog has been accepted.
  const int type = g_tab_file_type = std::max(ChosenKind(chooser), 0);
  WriteTable(
      ToPath(chooser.selectedFiles().value(0)), table,
      {.LookupTextFormat = type == kLookupText, .HeaderInfo = type == kNamesAndData || type == kLookupText});
}

}  // namespace zor
