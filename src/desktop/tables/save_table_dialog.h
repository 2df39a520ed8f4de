#pragma once

#include <QFileDialog>

#include "desktop/toolkit/dialog.h"
#include "engine/tables/files/lookup_files.h"

class QCheckBox;
class QComboBox;

namespace zor {

// Chooses a table, which its window then shows, and saves it.
class TSaveTableDlg : public TDlgForm {
 public:
  TSaveTableDlg();

 private:
  bool Apply() override;
  TableKind Kind() const;
  void TableIDFill();

  QComboBox* kind_;
  QComboBox* table_;
  std::array<int, kTableKinds.size()> chosen_tabs_ = {};
};

// Chooses the file and, where its type leaves any choice, how the table is written.
class TmySaveTableDialog : public QFileDialog {
 public:
  TmySaveTableDialog(const QString& title, const QString& name, bool binary);

  std::filesystem::path File() const;
  SaveOptions Options() const;

 private:
  void ShowChoices();

  QCheckBox* header_info_;
  QCheckBox* lookup_format_;
  QCheckBox* transpose_;
};

// The Save button of a tab's dialog, where the file types stand for the choices.
void SaveTabAs(const TableRec& table, const QString& name);

}  // namespace zor
