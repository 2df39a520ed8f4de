#pragma once

// The entries of the Preferences dialog that are typed in inches or centimetres and kept in screen pixels.

#include "desktop/shell/preferences/preference_page.h"

namespace zor {

void AddTabStopsRow(PreferencePage& page, QFormLayout& form, PreferenceDraft& draft);
void AddPlotSizeRow(PreferencePage& page, QFormLayout& form, PreferenceDraft& draft);

}  // namespace zor
