#pragma once

// Make Distributable Program: the author describes the program (its name, splash lines, start-up message or
// picture, start password, zip) and up to 100 documents with their help files, menu texts and permissions,
// then builds it. The whole setup can be kept in a .MDI file and loaded again.

#include <array>
#include <optional>

#include "desktop/toolkit/dialog.h"
#include "engine/documents/distributable/builder.h"
#include "engine/documents/distributable/distributable_record.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;

namespace zor {

class TStandAloneDlg : public TDlgForm {
 public:
  enum class Page { Startup, FileInformation, Reorder };

  // Builds from a copy of `program_file`, normally the running program.
  explicit TStandAloneDlg(std::filesystem::path program_file);

  // Proposes a program made of the current document alone.
  void FormActivate();

  Page CurrentPage() const;
  void ShowPage(Page page);
  // Moves the File Information page to another slot, keeping what it showed.
  void ShowSlot(int slot);
  const DistributableRec& WorkingRecord() const { return record_; }

  void BrowseClick();
  void DeleteBtnClick();
  void SaveMDIFileClick();
  void OpenVarInfoFileClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class BrowseTarget { None, FileName, HelpFile, Picture };
  enum class ListView { MenuNames, FileNames };

  QWidget* BuildStartupPage();
  QWidget* BuildFileInformationPage();
  QWidget* BuildReorderPage();
  void AddButtons();
  void WatchFocus(QWidget* control);

  void TabSetChange(int page);
  void SetBrowseTarget(BrowseTarget target);
  void ShowStartupControls();
  void FillReorderList();
  void ShowListNames(ListView view);
  void doReorder();
  void ClearStandAlone();

  // The page into the slot, when it names a document that exists or "-"; an empty name clears the slot.
  void GetFileInfo(int slot);
  void SetFileInfo(int slot);
  void ShowFlags(const DocumentSlot& slot);

  // The controls as a setup; nothing when a text does not fit or the password is refused, which has
  // been shown.
  std::optional<DistributableSetup> TakeSetup();
  bool TakePassword(DistributableRec& record);
  void SelectRefused(BuildRefusal refusal);
  void ShowSetup(const DistributableRec& record);

  bool Apply() override;

  const std::filesystem::path program_file_;
  DistributableRec record_;
  // The password of a loaded .MDI, kept as its hash while the field stays empty.
  std::optional<DistributableRec> loaded_password_;
  BrowseTarget browse_target_ = BrowseTarget::None;
  int shown_slot_ = 1;
  int shown_page_ = 0;
  bool activated_ = false;

  QTabBar* tabs_;
  QStackedWidget* pages_;
  QPushButton* ok_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* browse_ = nullptr;

  QLineEdit* program_name_ = nullptr;
  std::array<QLineEdit*, 3> splash_{};
  QCheckBox* us_setting_ = nullptr;
  QRadioButton* show_figure_ = nullptr;
  QRadioButton* show_message_ = nullptr;
  QRadioButton* no_message_ = nullptr;
  QPlainTextEdit* message_ = nullptr;
  QLineEdit* picture_name_ = nullptr;
  QCheckBox* use_password_ = nullptr;
  QLineEdit* password_ = nullptr;
  QCheckBox* make_zip_ = nullptr;
  QLineEdit* menu_name_ = nullptr;

  QSpinBox* slot_ = nullptr;
  QLineEdit* file_name_ = nullptr;
  QLineEdit* help_file_ = nullptr;
  QLineEdit* menu_text_ = nullptr;
  std::array<QCheckBox*, kSlotFlagCount> flags_{};

  QLabel* list_caption_ = nullptr;
  QListWidget* list_ = nullptr;
  QPushButton* show_file_names_ = nullptr;
  QPushButton* show_menu_names_ = nullptr;
};

// File > Make Distributable Program.
void StandAlone1Click();

}  // namespace zor
