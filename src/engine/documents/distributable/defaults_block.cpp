#include "engine/documents/distributable/defaults_block.h"

#include "engine/core/stored_settings.h"
#include "engine/documents/distributable/distributable_record.h"

namespace zor {
namespace {

// Older blocks began with the unit system's setting bytes and part of its angle factor.
constexpr size_t kUnitSystemHead = 15;
// The first version that also holds the whole unit system, and the first whose options have their full size.
constexpr int kFirstWholeUnitSystem = 13;
constexpr int kFirstFullOptions = 5;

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

bool ReadDefaultsBlock(std::string_view bytes, StoredSettings& settings) {
  ByteReader reader(bytes);
  std::string head;
  reader.Raw(head, kUnitSystemHead);
  head.resize(kUnitSystemSize);
  ByteReader head_reader(head);
  Transfer(head_reader, settings.Units);
  settings.Units.EnergyUnit = EnergyUnits::KJ;
  Transfer(reader, settings.StopCriteria);
  Transfer(reader, settings.DefaultVarInfo);
  const int version = reader.ReadByte();
  // Options of fewer bytes come only from programs built long before this format.
  if (version < kFirstFullOptions || version > kDefaultsBlockVersion) return false;
  if (version >= kFirstWholeUnitSystem) Transfer(reader, settings.Units);
  settings.Units.AngleFactor = settings.Units.UsesDegrees() ? kRadiansPerDegree : 1;
  Transfer(reader, settings.Options);
  settings.Options.ShowLocalVariables = true;
  return reader.Ok() && reader.Position() == kDefaultsBlockSize;
}

void UseDefaultsBlock(StoredSettings settings) {
  g_stored = std::move(settings);
  UseStoredSettings();
  g_settings.DefaultVarInfo = g_stored.DefaultVarInfo;
  g_settings.OwnDefaultVarInfo.reset();
  RestoreIntegralSettings();
  g_settings.Options.CommentColour = {1, 2};
}

}  // namespace zor
