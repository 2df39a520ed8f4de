#pragma once

// The settings records. Their initialisers are the factory values; stored_settings.h has their file layouts.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/number_format.h"
#include "engine/platform/real.h"

namespace zor {

inline constexpr std::string_view kVersionText = "8.600";
inline constexpr std::string_view kVersionDateText = " (12/26/26)";

enum class TemperatureScale : uint8_t { Relative = 0, Absolute = 1 };  // C or F; K or R
// The meaning of a value depends on EnglishUnits.
enum class PressureUnits : uint8_t { KPa = 0, Bar = 1, Pa = 2, MPa = 3, Psia = 0, Atm = 1 };
enum class AngleUnits : uint8_t { Degrees = 0, Radians = 1 };
enum class EnergyUnits : uint8_t { J = 0, KJ = 1 };

inline constexpr Real kRadiansPerDegree = 3.14159265359L / 180;

struct UnitSystemRec {
  bool EnglishUnits = false;
  bool MolarBasis = false;
  TemperatureScale TempScale = TemperatureScale::Relative;
  PressureUnits PressureUnit = PressureUnits::KPa;
  AngleUnits AngleUnit = AngleUnits::Degrees;
  EnergyUnits EnergyUnit = EnergyUnits::KJ;  // SI only
  Real AngleFactor = kRadiansPerDegree;      // radians per unit of angle; set it with AngleUnit

  bool UsesAbsoluteTemperature() const { return TempScale == TemperatureScale::Absolute; }
  bool UsesDegrees() const { return AngleUnit == AngleUnits::Degrees; }
  bool UsesJoules() const { return !EnglishUnits && EnergyUnit == EnergyUnits::J; }
  bool operator==(const UnitSystemRec&) const = default;
};

struct StopCriteriaRec {
  Real RelResidualTol = 1e-6L;
  Real ChangeInVarsTol = 1e-9L;
  int MaxIterations = 250;
  int ConditionLimitStored = 12;  // OptionsRec::ConditionNumberLimit, as documents keep it
  int TimeLimitSeconds = 3600;

  bool operator==(const StopCriteriaRec&) const = default;
};

// What a new variable starts with, by the first letter of its name.
struct DefaultVarInfoRec {
  Real Guess = 1;
  Real Lower = -1e3999L;
  Real Upper = 1e3999L;
  NumberFormatRec Format;
  std::string Units;

  bool operator==(const DefaultVarInfoRec&) const = default;
};

using DefaultVarInfoTable = std::array<DefaultVarInfoRec, 26>;

// Steps are fractions of the range of integration.
struct IntegralSettingsRec {
  int VaryInterval = -1;  // steps between reconsiderations of an automatic step
  Real MinStepFraction = 0.0005L;
  Real MaxStepFraction = 0.02L;
  Real ReduceThreshold = 0.001L;
  Real IncreaseThreshold = 1e-5L;
  Real StepFraction = -0.004L;  // positive: a fixed step; negative: automatic, starting at this size
  bool Richardson = false;

  bool operator==(const IntegralSettingsRec&) const = default;
};

enum class LengthUnits : uint8_t { NotChosen = 0, Centimetres = 1, Inches = 2 };
enum class PictureKind : uint8_t { Picture = 0, Bitmap = 1, Both = 2 };

inline constexpr int kTabStopCount = 10;
inline constexpr int kMaxRecentFiles = 8;

// Fonts, sizes, colours, cases and print styles are positions in the lists of the Preferences dialog.
struct OptionsRec {
  // Equations
  bool BlueEquationText = false;
  int FunctionNameCase = 0;
  int KeywordCase = 0;
  bool UniformCase = false;
  bool AllowEqualInAssignments = true;
  bool WordWrap = true;
  bool ShowLineBreaks = true;
  bool IndentLongLines = false;
  std::array<int, 2> CommentColour = {1, 2};
  std::array<int, 2> CommentStyle = {0, 0};
  std::array<int, kTabStopCount> TabStops = {1890, 28760};  // hundredths of a pixel; 0 ends the list
  LengthUnits TabStopUnits = LengthUnits::NotChosen;

  // Calculation
  bool SetUnitsAutomatically = true;
  bool CheckUnitsAutomatically = true;
  bool ComplexMode = false;
  bool ImaginaryJ = true;
  bool NoEnhancedConvergence = false;
  int ConditionNumberLimit = 12;     // as a power of ten
  IntegralSettingsRec KeptIntegral;  // see StoreIntegralSettings; Richardson is not kept

  // Results
  bool HideSolutionAfterChange = true;
  bool UseArrayWindow = true;
  bool ShowLocalVariables = true;
  bool ShowGreekSymbols = true;
  bool ShowWarnings = true;
  bool ThousandsSeparator = false;
  int KeyVarColour = 5;
  int KeyVarStyle = 1;

  // Tables: entered cells, then calculated cells
  bool TableSumRow = false;
  std::array<int, 2> TableColour = {0, 1};
  std::array<int, 2> TableStyle = {0, 0};

  // New plots
  LengthUnits PlotSizeUnits = LengthUnits::NotChosen;
  int PlotWidth = 535;
  int PlotHeight = 356;
  int PlotMarginLeft = 100;
  int PlotMarginTop = 30;
  std::array<int, 4> PlotTextColour = {};
  std::array<int, 4> PlotTextStyle = {};
  std::array<int, 4> PlotTextFont = {};
  std::array<int, 4> PlotTextSize = {18, 18, 18, 18};
  int PlotFrameOption = 0;
  bool PlotBorderThick = false;
  int PlotGrid = -1;  // negative: no grid lines
  int PlotGridColourIndex = 9;
  int PlotMajorTicks = 5;
  int PlotMinorTicks = 3;

  // Printing and copying
  int PrintFont = 1;
  int PrintSize = 2;
  int PrintSpacing = 0;
  std::array<int, 2> PrintComments = {2, 1};
  bool PrintInColour = true;
  int PrintEnteredTableHilite = 0;
  int PrintCalcTableHilite = 2;
  bool CopyPlotInColour = true;
  PictureKind ClipboardPictureKind = PictureKind::Both;
  int ClipboardResolution = 0;

  // Program
  int ScreenFont = 0;
  int ScreenSize = 0;
  bool HideToolbar = false;
  int RecentFileCount = kMaxRecentFiles;
  int AutosaveMinutes = 0;  // 0: off

  // Sound numbers: 0 silent, 1 a beep, 2 to 15 a file
  int ErrorSound = 9;
  int WarningSound = 4;
  int InfoSound = 11;
  int CompletedSound = 12;
  int UnexpectedSound = 3;

  bool operator==(const OptionsRec&) const = default;
};

// What the preference file holds and a new problem starts from.
struct StoredSettings {
  OptionsRec Options;
  UnitSystemRec Units;
  StopCriteriaRec StopCriteria;
  DefaultVarInfoTable DefaultVarInfo;
};

// What the program works with, and directives, dialogs and documents change.
struct Settings {
  OptionsRec Options;
  UnitSystemRec Units;
  StopCriteriaRec StopCriteria;
  DefaultVarInfoTable DefaultVarInfo;
  std::optional<DefaultVarInfoTable> OwnDefaultVarInfo;  // the person's, while a document's are in force
  IntegralSettingsRec Integral;

  bool operator==(const Settings&) const = default;
};

struct Folders {
  std::filesystem::path StartFolder;    // the program's own folder
  std::filesystem::path ProgramFolder;  // the working folder: StartFolder, until the preferences move it
  std::filesystem::path PreferencesPath;
  std::filesystem::path DefaultVarInfoPath;
  bool ProgramFolderWritable = false;
  std::vector<std::filesystem::path> SearchFolders;  // see file_search.h
};

inline Settings g_settings;
inline StoredSettings g_stored;
inline Folders g_folders;

// The factory options, units, stop criteria and integral steps, stored and working.
void SetFactoryDefaults();
// The working options, units and stop criteria become the stored ones.
void UseStoredSettings();

// The working integral steps to and from the stored options.
void StoreIntegralSettings();
void RestoreIntegralSettings();

// The working defaults for a variable of this name; the factory's when it does not begin with a letter.
const DefaultVarInfoRec& DefaultVarInfoFor(std::string_view name);

inline constexpr char kPolarSign = '<';
inline char ImaginaryLetter() { return g_settings.Options.ImaginaryJ ? 'j' : 'i'; }

// Where settings files and per-user state go: the user's configuration folder, which is then created. The
// program's folder is shared by every user, and read-only once installed.
std::filesystem::path SettingsFolder();

}  // namespace zor
