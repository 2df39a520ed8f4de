#pragma once

// Each of these puts the controls on one page of the Preferences dialog. The draft outlives the page.

#include "desktop/shell/preferences/preference_page.h"

namespace zor {

// solver_pages.cpp
void BuildUnitSystemPage(PreferencePage& page, PreferenceDraft& draft);
void BuildStopCriteriaPage(PreferencePage& page, PreferenceDraft& draft);
void BuildIntegrationPage(PreferencePage& page, PreferenceDraft& draft);
void BuildComplexPage(PreferencePage& page, PreferenceDraft& draft);

// appearance_pages.cpp
void BuildDisplayPage(PreferencePage& page, PreferenceDraft& draft);
void BuildEquationsPage(PreferencePage& page, PreferenceDraft& draft);
void BuildPrinterPage(PreferencePage& page, PreferenceDraft& draft);
void BuildPlotsPage(PreferencePage& page, PreferenceDraft& draft);

// program_pages.cpp
void BuildOptionsPage(PreferencePage& page, PreferenceDraft& draft);
void BuildDirectoriesPage(PreferencePage& page, PreferenceDraft& draft);
void BuildSoundsPage(PreferencePage& page, PreferenceDraft& draft);

inline constexpr int kMaxIterationLimit = 32760;

}  // namespace zor
