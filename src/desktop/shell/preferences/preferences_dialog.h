#pragma once

#include <vector>

#include "desktop/shell/preferences/preference_page.h"
#include "desktop/toolkit/dialog.h"
#include "engine/core/preferences.h"

class QListWidget;

namespace zor {

// Edits the working settings, and stores and loads preference files. Once it has been accepted, the caller
// brings the problem and the windows into line.
class TPreferencesDlg : public TDlgForm {
 public:
  enum class Page { UnitSystem = 0, StopCriteria = 1, Options = 3 };

  explicit TPreferencesDlg(Page first_page);

  void reject() override;

 protected:
  bool Apply() override;

 private:
  void FillPages();
  // False, with the refused entry in view, when there is one.
  bool TakePages();
  void UseDraft();
  void StoreClick();
  void LoadButtonClick();

  // For Cancel, since Load and a Store that failed have already changed these.
  const Settings old_settings_ = g_settings;
  const StoredSettings old_stored_ = g_stored;
  const Preferences old_preferences_ = g_preferences;
  const Folders old_folders_ = g_folders;

  PreferenceDraft draft_;
  QListWidget* page_list_;
  std::vector<PreferencePage*> pages_;
};

}  // namespace zor
