#pragma once

// The packed layouts of the settings records, shared by the preference file, documents and distributable
// programs. Reading repairs values that no dialog could have produced.

#include "engine/core/settings.h"
#include "engine/platform/bytes.h"

namespace zor {

inline constexpr size_t kNumberFormatSize = 3;
inline constexpr size_t kUnitSystemSize = 32;
inline constexpr size_t kStopCriteriaSize = 28;
inline constexpr size_t kOptionsSize = 254;
inline constexpr size_t kDefaultVarInfoSize = 64;
inline constexpr size_t kIntegralSettingsSize = 56;

void Transfer(ByteReader& reader, NumberFormatRec& format);
void Transfer(ByteWriter& writer, const NumberFormatRec& format);

void Transfer(ByteReader& reader, UnitSystemRec& units);
void Transfer(ByteWriter& writer, const UnitSystemRec& units);

void Transfer(ByteReader& reader, StopCriteriaRec& criteria);
void Transfer(ByteWriter& writer, const StopCriteriaRec& criteria);

// The record has room for only this many tab stops; reading clears the others.
inline constexpr size_t kStoredTabStops = 5;
void Transfer(ByteReader& reader, OptionsRec& options);
void Transfer(ByteWriter& writer, const OptionsRec& options);

void Transfer(ByteReader& reader, DefaultVarInfoRec& info);
void Transfer(ByteWriter& writer, const DefaultVarInfoRec& info);

void Transfer(ByteReader& reader, DefaultVarInfoTable& table);
void Transfer(ByteWriter& writer, const DefaultVarInfoTable& table);

void Transfer(ByteReader& reader, IntegralSettingsRec& integral);
void Transfer(ByteWriter& writer, const IntegralSettingsRec& integral);

}  // namespace zor
