/*
 * Stores the unit system, the stop criteria and the default variable information, three blocks
 * without counts or marks that must be read in the order they were written. Each reader takes its
 * block from the file first and changes g_settings only if that worked, then adjusts what older
 * versions stored differently.
 */
#include "engine/core/stored_settings.h"
#include "engine/documents/sections/sections.h"
#include "engine/documents/sections/variable_list.h"

namespace zor {
namespace {

constexpr size_t kOlderUnitSystemSize = 15;
constexpr size_t kUnitSystemFieldsSize = 16;
constexpr int kFallbackIterationLimit = 1000;

void ReadUnitSystem(ReadContext& context) {
  const bool older = context.Before(6418);
  std::string bytes(context.File.ReadRaw(older ? kOlderUnitSystemSize : kUnitSystemSize));
  if (!context.File.Ok()) return;
  // An older block has 15 bytes and is filled up with zeros, so one Transfer serves both sizes.
  // The energy unit is then set to kJ.
  bytes.resize(kUnitSystemSize);
  ByteReader image(bytes);
  UnitSystemRec& units = g_settings.Units;
  Transfer(image, units);
  if (older) units.EnergyUnit = EnergyUnits::KJ;
  units.AngleFactor = units.UsesDegrees() ? kRadiansPerDegree : 1;
  g_kept_bytes.UnitSystemTail = bytes.substr(kUnitSystemFieldsSize);
}

void ReadStopCriteria(ReadContext& context) {
  StopCriteriaRec criteria;
  Transfer(context.File, criteria);
  if (!context.File.Ok()) return;
  if (criteria.MaxIterations < 0) criteria.MaxIterations = kFallbackIterationLimit;
  // ReadWindowLayoutSection may set the same option, so whichever section is read last decides.
  if (context.From(7474) && criteria.ConditionLimitStored > 0) {
    g_settings.Options.ConditionNumberLimit = criteria.ConditionLimitStored;
  }
  g_settings.StopCriteria = criteria;
}

void ReadDefaultVarInfoBlock(ReadContext& context) {
  DefaultVarInfoTable table;
  Transfer(context.File, table);
  if (!context.File.Ok()) return;
  for (DefaultVarInfoRec& info : table) {
    if (context.Before(4323)) info.Format.Style = NumberStyle::Auto;
    if (context.Before(kWideSentinelsVersion)) WidenOldLimits(info.Lower, info.Upper);
  }
  // Kept only once: a second document must not replace the user's own defaults with those of the
  // first. The copy has to come before the table is overwritten.
  if (!g_settings.OwnDefaultVarInfo) g_settings.OwnDefaultVarInfo = g_settings.DefaultVarInfo;
  g_settings.DefaultVarInfo = std::move(table);
}

}  // namespace

void WriteSettingsBlocks(WriteContext& context) {
  ByteWriter units;
  Transfer(units, g_settings.Units);
  // Known fields come from the settings, the rest from the file that was read. The older format
  // ends after 15 bytes.
  context.File.Raw(units.Bytes().substr(0, kUnitSystemFieldsSize) + g_kept_bytes.UnitSystemTail,
                   context.OlderFormat ? kOlderUnitSystemSize : kUnitSystemSize);

  StopCriteriaRec criteria = g_settings.StopCriteria;
  if (!context.OlderFormat) criteria.ConditionLimitStored = g_settings.Options.ConditionNumberLimit;
  Transfer(context.File, criteria);
  Transfer(context.File, g_settings.DefaultVarInfo);
}

void ReadSettingsBlocks(ReadContext& context) {
  ReadUnitSystem(context);
  ReadStopCriteria(context);
  ReadDefaultVarInfoBlock(context);
}

}  // namespace zor
