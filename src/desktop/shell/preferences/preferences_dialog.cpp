#include "desktop/shell/preferences/preferences_dialog.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include "desktop/shell/preferences/pages.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/help_window.h"
#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/language/directives/settings_directives.h"

namespace zor {
namespace {

constexpr int kPreferencesHelpTopic = 41;

struct PageSpec {
  const char* Caption;
  void (*Build)(PreferencePage&, PreferenceDraft&);
};

constexpr PageSpec kPages[] = {
    {"Unit System", BuildUnitSystemPage},  {"Stop Crit", BuildStopCriteriaPage},
    {"Integration", BuildIntegrationPage}, {"Options", BuildOptionsPage},
    {"Display", BuildDisplayPage},         {"Equations", BuildEquationsPage},
    {"Printer", BuildPrinterPage},         {"Plots", BuildPlotsPage},
    {"Complex", BuildComplexPage},         {"Directories", BuildDirectoriesPage},
    {"Sounds", BuildSoundsPage},
};

constexpr int kPageListPadding = 10;

}  // namespace

TPreferencesDlg::TPreferencesDlg(Page first_page) : TDlgForm("Preferences"), page_list_(new QListWidget) {
  SetHelpTopic(*this, kPreferencesHelpTopic);
  auto* stack = new QStackedWidget;
  const QSize entry_size(0, fontMetrics().height() + kPageListPadding);
  for (const PageSpec& spec : kPages) {
    (new QListWidgetItem(spec.Caption, page_list_))->setSizeHint(entry_size);
    stack->addWidget(pages_.emplace_back(new PreferencePage));
    spec.Build(*pages_.back(), draft_);
  }
  page_list_->setFixedWidth(fontMetrics().horizontalAdvance(kPages[0].Caption) + 4 * kPageListPadding);
  connect(page_list_, &QListWidget::currentRowChanged, stack, &QStackedWidget::setCurrentIndex);
  page_list_->setCurrentRow(static_cast<int>(first_page));
  auto* row = new QHBoxLayout;
  row->addWidget(page_list_);
  row->addWidget(stack, 1);
  Body()->addLayout(row);
  page_list_->setFocus();

  const auto add_button = [this](const QString& caption, const QString& hint,
                                 void (TPreferencesDlg::*click)()) {
    QPushButton* button = Buttons()->addButton(caption, QDialogButtonBox::ResetRole);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    button->setDisabled(g_mode.DistributableMode);
    connect(button, &QPushButton::clicked, this, click);
  };
  add_button("&Store", "Keep these settings for new problems and for the next start",
             &TPreferencesDlg::StoreClick);
  add_button("&Load", "Take the settings of a preference file", &TPreferencesDlg::LoadButtonClick);
  FillPages();
}

void TPreferencesDlg::FillPages() {
  draft_ = {g_settings, g_preferences.FolderList};
  for (const PreferencePage* page : pages_) page->Fill();
}

bool TPreferencesDlg::TakePages() {
  for (int number = 0; number < std::ssize(pages_); ++number) {
    QLineEdit* refused = pages_[number]->Take();
    if (!refused) continue;
    page_list_->setCurrentRow(number);
    RejectEditValue(refused);
    return false;
  }
  return true;
}

void TPreferencesDlg::UseDraft() {
  if (draft_.Units.EnglishUnits) draft_.Units.EnergyUnit = EnergyUnits::KJ;
  if (draft_.Options.ComplexMode && draft_.Units.UsesDegrees() &&
      ShowMessageBox(MessageText(Msg::ComplexPrefersRadians), MessageKind::InformationYesNo) == Answer::Yes) {
    ApplyUnitWord("RAD", draft_.Units);
  }
  g_settings = draft_;
  g_preferences.FolderList = draft_.FolderList;
}

bool TPreferencesDlg::Apply() {
  if (!TakePages()) return false;
  UseDraft();
  ChooseWorkingFolder();
  return true;
}

void TPreferencesDlg::reject() {
  const bool folder_moved = g_folders.ProgramFolder != old_folders_.ProgramFolder;
  g_settings = old_settings_;
  g_stored = old_stored_;
  g_preferences = old_preferences_;
  g_folders = old_folders_;
  if (folder_moved && g_preferences.OnProgramFolderChanged) g_preferences.OnProgramFolderChanged();
  TDlgForm::reject();
}

void TPreferencesDlg::StoreClick() {
  if (!TakePages()) return;
  const std::optional<Path> file = ChooseFileToSave(
      "Store ZOR Preferences", "ZOR Preference Files (*.prf *.PRF)", g_folders.PreferencesPath);
  if (!file) return;
  UseDraft();
  const StoredSettings stored_before = std::exchange(
      g_stored, {g_settings.Options, g_settings.Units, g_settings.StopCriteria, g_settings.DefaultVarInfo});
  if (!SavePreferences(*file)) {
    g_stored = stored_before;
    return FillPages();
  }
  g_folders.PreferencesPath = *file;
  AddSearchDirectory(file->parent_path());
  QDialog::accept();
}

void TPreferencesDlg::LoadButtonClick() {
  const std::optional<Path> file = ChooseFileToOpen(
      "Load ZOR Preference File", "ZOR Preference files (*.prf *.PRF)", g_folders.PreferencesPath);
  if (!file) return;
  const Path former = std::exchange(g_folders.PreferencesPath, *file);
  AddSearchDirectory(file->parent_path());
  if (LoadPreferences(*file)) return FillPages();
  g_folders.PreferencesPath = former;
}

}  // namespace zor
