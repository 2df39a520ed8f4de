/*
 * Runs the Preferences dialog on one draft that all pages are bound to. FillPages() copies the
 * global settings into the draft and the controls, TakePages() reads the controls back, and
 * UseDraft() publishes the draft to the globals. Apply() and Store both go that way, while Load
 * refills the pages from the globals. Because globals change while the dialog is still open,
 * reject() restores copies made at construction.
 */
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

struct PageSpec {
  const char* Caption;
  void (*Build)(PreferencePage&, PreferenceDraft&);
  int HelpTopic;
};

// The position in this table is also the row in the list, the index in the stack and in pages_,
// and the value of TPreferencesDlg::Page. Inserting a page before Options means renumbering that
// enum.
constexpr PageSpec kPages[] = {
    {"Unit System", BuildUnitSystemPage, 37},
    {"Stop Crit", BuildStopCriteriaPage, 38},
    {"Integration", BuildIntegrationPage, 430},
    {"Options", BuildOptionsPage, 210},
    {"Display", BuildDisplayPage, 211},
    {"Equations", BuildEquationsPage, 212},
    {"Printer", BuildPrinterPage, 213},
    {"Plots", BuildPlotsPage, 214},
    {"Complex", BuildComplexPage, 215},
    {"Directories", BuildDirectoriesPage, 233},
    {"Sounds", BuildSoundsPage, 41},
};

constexpr int kPageListPadding = 10;

}  // namespace

TPreferencesDlg::TPreferencesDlg(Page first_page) : TDlgForm("Preferences"), page_list_(new QListWidget) {
  auto* stack = new QStackedWidget;
  const QSize entry_size(0, fontMetrics().height() + kPageListPadding);
  for (const PageSpec& spec : kPages) {
    (new QListWidgetItem(spec.Caption, page_list_))->setSizeHint(entry_size);
    stack->addWidget(pages_.emplace_back(new PreferencePage));
    // Building only binds controls to members of draft_; their values arrive with FillPages() at
    // the end of the constructor.
    spec.Build(*pages_.back(), draft_);
  }
  // The width is measured from the first caption alone, so a wider caption further down would not
  // enlarge the list.
  page_list_->setFixedWidth(fontMetrics().horizontalAdvance(kPages[0].Caption) + 4 * kPageListPadding);
  connect(page_list_, &QListWidget::currentRowChanged, this, [this, stack](int row) {
    stack->setCurrentIndex(row);
    // Help opens at the page in view.
    if (row >= 0) SetHelpTopic(*this, kPages[row].HelpTopic);
  });
  // This follows the connect so that the first page also sets the stack and the help topic.
  page_list_->setCurrentRow(static_cast<int>(first_page));
  auto* row = new QHBoxLayout;
  row->addWidget(page_list_);
  row->addWidget(stack, 1);
  Body()->addLayout(row);
  page_list_->setFocus();

  const auto add_button = [this](const QString& caption, const QString& hint,
                                 void (TPreferencesDlg::*click)()) {
    // With ResetRole the button box emits neither accepted nor rejected for these buttons, so
    // closing is left to the click handlers.
    QPushButton* button = Buttons()->addButton(caption, QDialogButtonBox::ResetRole);
    button->setToolTip(hint);
    // Keeps Enter in an entry from pressing this button.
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
  // Assigning into the existing draft keeps the references held by the pages valid. Entries typed
  // but not yet taken are lost.
  draft_ = {g_settings, g_preferences.FolderList};
  for (const PreferencePage* page : pages_) page->Fill();
}

QLineEdit* TPreferencesDlg::TakePages() {
  QLineEdit* first_refused = nullptr;
  int its_page = 0;
  for (int number = 0; number < std::ssize(pages_); ++number) {
    // Later pages are still taken after a refusal, but only the first refused box is remembered.
    QLineEdit* refused = pages_[number]->Take();
    if (refused && !first_refused) first_refused = refused, its_page = number;
  }
  if (first_refused) page_list_->setCurrentRow(its_page);
  return first_refused;
}

void TPreferencesDlg::UseDraft() {
  if (draft_.Units.EnglishUnits) draft_.Units.EnergyUnit = EnergyUnits::KJ;
  // The question comes up only when complex mode meets degrees. A Yes changes the draft before it
  // is published, so the globals receive radians at once.
  if (draft_.Options.ComplexMode && draft_.Units.UsesDegrees() &&
      ShowMessageBox(MessageText(Msg::ComplexPrefersRadians), MessageKind::InformationYesNo) == Answer::Yes) {
    ApplyUnitWord("RAD", draft_.Units);
  }
  // Copies just the Settings part of the draft, which is why the folder list follows separately.
  g_settings = draft_;
  g_preferences.FolderList = draft_.FolderList;
}

QLineEdit* TPreferencesDlg::TakeAndUsePages() {
  // A refused entry keeps its former setting; every other entry is applied all the same.
  QLineEdit* refused = TakePages();
  // Publishing happens even after a refusal, so the globals may have changed although the dialog
  // stays open.
  UseDraft();
  if (refused) RejectEditValue(refused);
  return refused;
}

bool TPreferencesDlg::Apply() {
  const bool accepted = !TakeAndUsePages();
  ChooseWorkingFolder();
  return accepted;
}

// Restores these members and g_stored; a folder list that has already been applied stays.
void TPreferencesDlg::reject() {
  g_settings.Options = old_settings_.Options;
  g_settings.Units = old_settings_.Units;
  g_settings.StopCriteria = old_settings_.StopCriteria;
  g_settings.DefaultVarInfo = old_settings_.DefaultVarInfo;
  g_settings.OwnDefaultVarInfo = old_settings_.OwnDefaultVarInfo;
  g_stored = old_stored_;
  TDlgForm::reject();
}

void TPreferencesDlg::StoreClick() {
  const std::optional<Path> file =
      ChooseFileToSave("Store ZOR Preferences", "ZOR Preference Files (*.prf)", g_folders.PreferencesPath);
  if (!file) return;
  // Storing the former value of a refused entry would pass for having stored what was typed.
  if (TakeAndUsePages()) return;
  // g_stored takes the new settings before the save, and the former ones are kept to put back if
  // saving fails.
  const StoredSettings stored_before = std::exchange(
      g_stored, {g_settings.Options, g_settings.Units, g_settings.StopCriteria, g_settings.DefaultVarInfo});
  if (!SavePreferences(*file)) {
    g_stored = stored_before;
    return FillPages();
  }
  g_folders.PreferencesPath = *file;
  AddSearchDirectory(file->parent_path());
  // The qualified call bypasses any override of accept(), so the entries just taken are not
  // applied a second time.
  QDialog::accept();
}

void TPreferencesDlg::LoadButtonClick() {
  const std::optional<Path> file =
      ChooseFileToOpen("Load ZOR Preference File", "ZOR Preference files (*.prf)", g_folders.PreferencesPath);
  if (!file) return;
  // The path is changed before loading and put back on failure. In that case the pages are not
  // refilled and typed entries remain.
  const Path former = std::exchange(g_folders.PreferencesPath, *file);
  AddSearchDirectory(file->parent_path());
  if (LoadPreferences(*file)) return FillPages();
  g_folders.PreferencesPath = former;
}

}  // namespace zor
