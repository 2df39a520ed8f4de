#include "engine/core/settings.h"

#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {

void SetFactoryDefaults() {
  g_stored.Options = {.BlueEquationText = g_stored.Options.BlueEquationText};
  g_stored.Units = {};
  g_stored.StopCriteria = {};
  UseStoredSettings();
  g_settings.Integral = {};
}

void UseStoredSettings() {
  g_settings.Options = g_stored.Options;
  g_settings.Units = g_stored.Units;
  g_settings.StopCriteria = g_stored.StopCriteria;
}

void StoreIntegralSettings() {
  g_stored.Options.KeptIntegral = g_settings.Integral;
  g_stored.Options.KeptIntegral.Richardson = false;
}

void RestoreIntegralSettings() {
  const bool richardson = g_settings.Integral.Richardson;
  g_settings.Integral = g_stored.Options.KeptIntegral;
  g_settings.Integral.Richardson = richardson;
}

const DefaultVarInfoRec& DefaultVarInfoFor(std::string_view name) {
  static const DefaultVarInfoRec kFactory;
  if (name.empty() || !IsLetter(name.front())) return kFactory;
  return g_settings.DefaultVarInfo[ToUpper(name.front()) - 'A'];
}

std::filesystem::path SettingsFolder() {
  Path folder = UserConfigurationFolder();
  std::error_code reported_when_writing;
  std::filesystem::create_directories(folder, reported_when_writing);
  return folder;
}

}  // namespace zor
