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
  // The first entry that has to be refused, in view, or null.
  QLineEdit* TakePages();
  void UseDraft();
  // Applies what was accepted, and refuses the first entry that was not.
  QLineEdit* TakeAndUsePages();
  void StoreClick();
  void LoadButtonClick();

  // For Cancel, which puts back the options, the unit system, the stop criteria and the default variable
  // information, working and stored, since the unit buttons, Load and a refused OK have changed them.
  const Settings old_settings_ = g_settings;
  const StoredSettings old_stored_ = g_stored;

  PreferenceDraft draft_;
  QListWidget* page_list_;
  std::vector<PreferencePage*> pages_;
};

}  // namespace zor
