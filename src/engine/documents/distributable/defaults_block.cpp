#include "engine/documents/distributable/defaults_block.h"

#include <algorithm>

#include "engine/core/stored_settings.h"
#include "engine/documents/distributable/distributable_record.h"

namespace zor {
namespace {

// Older blocks began with the unit system's setting bytes and part of its angle factor.
constexpr size_t kUnitSystemHead = 15;
// Before the version byte: that head, the stop criteria and the defaults by letter.
constexpr size_t kLeadingSize = kUnitSystemHead + 28 + size_t{26} * 64;
// The first version that also holds the whole unit system, and the first whose options have their full size.
constexpr int kFirstWholeUnitSystem = 13;
constexpr int kFirstFullOptions = 5;
// Versions 3 and 4 held the first 33 bytes of the options; versions 1 and 2 an older layout of 18 bytes,
// which began where the version byte now stands.
constexpr int kFirstVersionByte = 3;
constexpr size_t kOptionsOfVersion2 = 18;
constexpr size_t kOptionsOfVersion4 = 33;

size_t OptionsSizeOf(int version) {
  if (version < kFirstVersionByte) return kOptionsOfVersion2;
  return version < kFirstFullOptions ? kOptionsOfVersion4 : kOptionsSize;
}

size_t BlockSizeOf(int version) {
  return kLeadingSize + (version < kFirstVersionByte ? 0 : 1) +
         (version >= kFirstWholeUnitSystem ? kUnitSystemSize : 0) + OptionsSizeOf(version);
}

// The options as far as an older block holds them: its bytes take the place of the first bytes of `options`.
void ReadLeadingOptions(std::string_view head, OptionsRec& options) {
  ByteWriter whole;
  Transfer(whole, options);
  std::string bytes = whole.Bytes();
  bytes.replace(0, head.size(), head);
  ByteReader reader(bytes);
  Transfer(reader, options);
}

// What blocks of versions 1 to 4 do not hold.
void SetOldOptionDefaults(OptionsRec& options) {
  options.ShowLocalVariables = true;
  options.PlotWidth = 300;
  options.PlotHeight = 200;
  options.PlotMarginLeft = 100;
  options.PlotMarginTop = 30;
  options.PlotTextColour = {};
  options.PlotTextStyle = {};
  options.PlotTextFont = {};
  options.PlotTextSize = {15, 15, 15, 15};
  options.PlotFrameOption = 0;
  options.PlotBorderThick = false;
  options.PlotGrid = -1;
  options.PlotGridColourIndex = 9;
  options.PlotMajorTicks = 5;
  options.PlotMinorTicks = 3;
  options.PrintInColour = options.HideToolbar = options.ComplexMode = options.ImaginaryJ = false;
  options.CopyPlotInColour = false;
  options.ClipboardPictureKind = PictureKind::Both;
  options.CheckUnitsAutomatically = true;
  options.NoEnhancedConvergence = false;
  options.ClipboardResolution = 0;
  options.AutosaveMinutes = 0;
  options.ConditionNumberLimit = 7;
  options.TabStops = {};
  options.KeptIntegral.StepFraction = 0;
  options.ErrorSound = options.WarningSound = options.InfoSound = options.CompletedSound =
      options.UnexpectedSound = 1;
}

// The 18 bytes of versions 1 and 2 end before the options that came later.
void ReadOptionsOfVersion2(std::string head, OptionsRec& options) {
  constexpr size_t kShowLocalVariables = 15;
  constexpr size_t kReserved = 18;
  head[kShowLocalVariables] = 1;
  head.resize(kReserved + 1);
  head[kReserved] = 0;
  ReadLeadingOptions(head, options);
  constexpr int kOldPrintSizes = 1000;
  while (options.PrintSize > kOldPrintSizes) options.PrintSize -= kOldPrintSizes;
  options.ShowGreekSymbols = options.ShowWarnings = true;
  options.WordWrap = false;
  options.ShowLineBreaks = options.SetUnitsAutomatically = options.IndentLongLines = true;
  options.ThousandsSeparator = false;
  options.TabStopUnits = options.PlotSizeUnits = LengthUnits::NotChosen;
  options.ScreenFont = options.ScreenSize = 0;
  options.PrintEnteredTableHilite = options.PrintCalcTableHilite = 0;
  options.RecentFileCount = 0;
}

// The stored settings that the versions before the current one lack.
void UpdateStoredSettings(int version, StoredSettings& settings) {
  if (version < 4) {
    for (DefaultVarInfoRec& info : settings.DefaultVarInfo) info.Format.Style = NumberStyle::Auto;
  }
  if (version <= 8)
    settings.StopCriteria.ChangeInVarsTol = std::min(settings.StopCriteria.ChangeInVarsTol, 1e-9L);
  if (version < 14) settings.Options.TabStops = {};
  if (version < 15) {
    settings.Options.KeyVarColour = 5;
    settings.Options.KeyVarStyle = 1;
  }
  if (version < 16) settings.Options.TabStopUnits = settings.Options.PlotSizeUnits = LengthUnits::NotChosen;
}

// Before version 6 one byte chose a pair of colours and styles for comments, and another for table cells.
void UseOldColourBytes(const std::array<uint8_t, 5>& bytes, OptionsRec& options) {
  constexpr std::array<std::array<int, 2>, 4> kCommentStyles = {{{0, 0}, {0, 0}, {1, 1}, {2, 2}}};
  const int comments = std::min<int>(bytes[1], 3);
  options.CommentColour = comments == 0 ? std::array<int, 2>{0, 0} : std::array<int, 2>{1, 2};
  options.CommentStyle = kCommentStyles[comments];
  options.PrintEnteredTableHilite = 0;
  options.PrintCalcTableHilite = 2;
  options.PrintComments =
      bytes[4] == 1 || bytes[4] == 2 ? std::array<int, 2>{2, 1} : std::array<int, 2>{0, 0};
  constexpr std::array<std::array<int, 2>, 4> kCalculatedCells = {{{0, 0}, {0, 1}, {1, 1}, {0, 2}}};
  const auto& [colour, style] = kCalculatedCells[std::min<int>(bytes[0], 3)];
  options.TableColour = {0, colour};
  options.TableStyle = {0, style};
}

}  // namespace

void WriteDefaultsFile(ByteWriter& writer) {
  ByteWriter units;
  Transfer(units, g_stored.Units);
  writer.Raw(units.Bytes(), kUnitSystemHead);
  Transfer(writer, g_stored.StopCriteria);
  Transfer(writer, g_stored.DefaultVarInfo);
  writer.Byte(kDefaultsBlockVersion);
  Transfer(writer, g_stored.Units);
  Transfer(writer, g_stored.Options);
}

bool IsDefaultsBlockSize(size_t size) {
  for (const int version : {1, 3, 5, kFirstWholeUnitSystem}) {
    if (size == BlockSizeOf(version)) return true;
  }
  return false;
}

std::optional<DefaultsBlock> ReadDefaultsBlock(std::string_view bytes) {
  DefaultsBlock block;
  StoredSettings& settings = block.Settings;
  ByteReader reader(bytes);
  std::string head;
  reader.Raw(head, kUnitSystemHead);
  head.resize(kUnitSystemSize);
  ByteReader head_reader(head);
  Transfer(head_reader, settings.Units);
  settings.Units.EnergyUnit = EnergyUnits::KJ;
  Transfer(reader, settings.StopCriteria);
  Transfer(reader, settings.DefaultVarInfo);
  if (!reader.Ok() || bytes.size() <= kLeadingSize) return std::nullopt;

  // The older layout has no version byte: its first option byte stands there, and is at most 2.
  const auto first = static_cast<uint8_t>(bytes[kLeadingSize]);
  block.Version = first < kFirstVersionByte ? 2 : first;
  if (block.Version > kDefaultsBlockVersion || bytes.size() != BlockSizeOf(block.Version))
    return std::nullopt;
  if (block.Version >= kFirstVersionByte) reader.ReadByte();
  if (block.Version >= kFirstWholeUnitSystem) Transfer(reader, settings.Units);
  settings.Units.AngleFactor = settings.Units.UsesDegrees() ? kRadiansPerDegree : 1;

  std::string options;
  reader.Raw(options, OptionsSizeOf(block.Version));
  if (!reader.Ok() || reader.Position() != bytes.size()) return std::nullopt;
  std::copy_n(options.begin(), block.FirstOptionBytes.size(), block.FirstOptionBytes.begin());
  if (block.Version < kFirstVersionByte) {
    ReadOptionsOfVersion2(options, settings.Options);
  } else {
    ReadLeadingOptions(options, settings.Options);
  }
  if (block.Version < kFirstFullOptions) SetOldOptionDefaults(settings.Options);
  settings.Options.ShowLocalVariables = true;
  UpdateStoredSettings(block.Version, settings);
  return block;
}

void UseDefaultsBlock(DefaultsBlock block) {
  g_stored = std::move(block.Settings);
  UseStoredSettings();
  g_settings.DefaultVarInfo = g_stored.DefaultVarInfo;
  g_settings.OwnDefaultVarInfo.reset();
  RestoreIntegralSettings();
  OptionsRec& options = g_settings.Options;
  options.CommentColour = {1, 2};

  // What the working settings of older versions came to.
  const int version = block.Version;
  if (version < 6) UseOldColourBytes(block.FirstOptionBytes, options);
  if (version <= 8) g_settings.Integral = {.VaryInterval = 5};
  if (version < 10) options.AutosaveMinutes = 10;
  if (version < 11) options.CheckUnitsAutomatically = true;
  if (version < 17)
    options.ErrorSound = options.WarningSound = options.InfoSound = options.CompletedSound =
        options.UnexpectedSound = 1;
  options.ShowLocalVariables = true;
}

}  // namespace zor
