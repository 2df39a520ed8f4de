/*
 * Writes and reads the Min/Max and the uncertainty sections of a document. The Transfer templates
 * take either a reader or a writer, so one sequence of calls fixes the layout for both directions.
 * Lists pass through records of fixed length on their way to and from the file. Reading checks
 * numbers against the main module's variables, which therefore have to be there before these
 * sections are read.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/analysis/min_max_settings.h"
#include "engine/analysis/uncertainty_settings.h"
#include "engine/core/errors.h"
#include "engine/core/settings.h"
#include "engine/documents/sections/sections.h"
#include "engine/equations/problem.h"

namespace zor {
namespace {

constexpr int kMaxStoredFunctionCalls = 32767;
constexpr int kMaxMutationRate = 8;
constexpr int kFallbackMutationRate = 3;

// The sum of what TransferHead moves, with 10 bytes to an Extended: 142 up to the slots, 260 and
// 50 for the reals, 62 and 60 for the variable numbers with their reserved bytes, 2, 26, 4 and 1.
// A field added there must come out of reserved bytes, or this size no longer fits.
constexpr size_t kUncertaintyHeadSize = 607;
constexpr size_t kSlotsOffset = 142;
constexpr size_t kUncertaintyFieldsSize = 16;
constexpr size_t kUncertaintyEntrySize = sizeof(int32_t) + kUncertaintyFieldsSize;
constexpr int kStoredMeasuredVariables = 25;
// Wraps to 32776, or 0x8008. TransferUncertainty hands it over bytewise, 0x08 first and then 0x80.
constexpr uint16_t kNoUncertaintyPosition = -32760;

bool IsMainVariable(int number) { return MainModule().Variables.Has(number); }

// A stored list has a fixed length, and a count beside it.
template <size_t kCapacity>
struct VariableNumbers {
  int Count = 0;
  std::array<int, kCapacity> Numbers = {};

  // Numbers beyond the capacity are left out, and places not used stay 0.
  static VariableNumbers From(const std::vector<int>& list) {
    VariableNumbers stored{static_cast<int>(std::min(list.size(), kCapacity))};
    std::copy_n(list.begin(), stored.Count, stored.Numbers.begin());
    return stored;
  }

  // The count comes from the file, so it is clamped before it bounds the copy; -1 gives an empty
  // list. Numbers that no main variable has are dropped.
  std::vector<int> Existing() const {
    std::vector<int> list;
    std::copy_if(Numbers.begin(), Numbers.begin() + std::clamp<int>(Count, 0, kCapacity),
                 std::back_inserter(list), IsMainVariable);
    return list;
  }
};

// All places are transferred whatever the count, which keeps the fields behind the list at a fixed
// offset.
template <class Stream, size_t kCapacity>
void TransferNumbers(Stream& stream, VariableNumbers<kCapacity>& list) {
  stream.Int16(list.Count);
  for (int& number : list.Numbers) stream.Int16(number);
}

struct StoredMinMax {
  MinMaxSettingsRec Settings;
  VariableNumbers<kStoredIndependentVariables> Independent;
  int GeneticSizes = 0;  // 100 g + k, for 2^k individuals and 8 * 2^g generations
};

template <class Stream>
void TransferMinMax(Stream& stream, StoredMinMax& stored) {
  MinMaxSettingsRec& settings = stored.Settings;
  stream.Byte(settings.Maximize);
  stream.Int16(settings.ObjectiveVariable);
  stream.Int16(settings.MaxFunctionCalls);
  stream.Extended(settings.Tolerance);
  TransferNumbers(stream, stored.Independent);
  stream.Int16(settings.Method);
  stream.Byte(settings.StopIfErrorOccurs);
  stream.Byte(settings.MutationRate);
  stream.Int16(stored.GeneticSizes);
}

// Both sizes are reduced to powers of two. For 100 individuals, halving to 50, 25 and 12 raises k
// from 4 to 7; for 200 generations g stops at 5, since 8 * 2^5 is 256. The result is 507, which is
// read back as 128 and 256. The limits are 16 to 128 individuals and 16 to 2048 generations.
int PackGeneticSizes(const MinMaxSettingsRec& settings) {
  int k = 4;
  for (int individuals = std::abs(settings.Individuals); individuals > 16 && k < 7; individuals /= 2) ++k;
  int g = 1;
  while (8 << g < std::abs(settings.Generations) && g < 8) ++g;
  return 100 * g + k;
}

// The clamps bring any stored number into range: 0 gives 16 individuals and 16 generations.
void UnpackGeneticSizes(int packed, MinMaxSettingsRec& settings) {
  settings.Individuals = 1 << std::clamp(packed % 100, 4, 7);
  settings.Generations = 8 << std::clamp(packed / 100, 1, 8);
}

// Slot 0 is unused, and the slots behind the measured variables carry the integral settings.
struct UncertaintyHead {
  VariableNumbers<kMaxCalculatedVariables> Calculated;
  int MeasuredCount = 0;
  std::array<MeasuredVariable, 1 + kStoredMeasuredVariables> Slots;
  IntegralSettingsRec Integral;
  ReservedBytes Reserved;
};

template <class Stream>
void TransferHead(Stream& stream, UncertaintyHead& head) {
  IntegralSettingsRec& integral = head.Integral;
  TransferNumbers(stream, head.Calculated);
  stream.Int16(head.MeasuredCount);
  // Fills the gap up to the slots, so the stream must begin with the head. That is why the callers
  // give it a stream of its own rather than the whole file.
  KeepReserved(stream, head.Reserved, kSlotsOffset - stream.Position());

  // The slots are stored field by field, not one after another: first the uncertainties of all 26,
  // later their variables, and so on.
  for (MeasuredVariable& slot : head.Slots) stream.Extended(slot.Uncertainty);
  stream.Extended(integral.MinStepFraction);
  stream.Extended(integral.MaxStepFraction);
  stream.Extended(integral.ReduceThreshold);
  stream.Extended(integral.IncreaseThreshold);
  stream.Extended(integral.StepFraction);

  for (MeasuredVariable& slot : head.Slots) stream.Int16(slot.Variable);
  stream.Reserved(10);
  for (MeasuredVariable& slot : head.Slots) stream.Int16(slot.UncertaintyVariable);
  stream.Reserved(8);
  stream.Int16(integral.VaryInterval);
  for (MeasuredVariable& slot : head.Slots) stream.Byte(slot.Relative);
  stream.Reserved(4);
  stream.Byte(integral.Richardson);
}

void TakeIntegralSettings(IntegralSettingsRec integral) {
  constexpr Real kNegligible = 1E-20L;
  const IntegralSettingsRec factory;
  for (const auto field : {&IntegralSettingsRec::StepFraction, &IntegralSettingsRec::MinStepFraction,
                           &IntegralSettingsRec::MaxStepFraction, &IntegralSettingsRec::ReduceThreshold,
                           &IntegralSettingsRec::IncreaseThreshold}) {
    // Infinite, undefined and practically zero values are replaced by the defaults.
    if (!std::isfinite(integral.*field) || std::abs(integral.*field) < kNegligible)
      integral.*field = factory.*field;
  }
  integral.MinStepFraction = std::abs(integral.MinStepFraction);
  integral.MaxStepFraction = std::abs(integral.MaxStepFraction);
  // The step may not grow at a larger error than the one at which it shrinks. With thresholds of
  // 0.001 to reduce and 0.1 to increase, the latter becomes 0.00001.
  if (std::abs(integral.IncreaseThreshold) > std::abs(integral.ReduceThreshold)) {
    integral.IncreaseThreshold = std::abs(integral.ReduceThreshold) / 100;
  }
  g_settings.Integral = integral;
}

void WriteUncertaintyHead(ByteWriter& file) {
  UncertaintyHead head{
      .Calculated = VariableNumbers<kMaxCalculatedVariables>::From(g_uncertainty.Calculated),
      .MeasuredCount = std::min<int>(std::ssize(g_uncertainty.Measured), kStoredMeasuredVariables),
      .Integral = g_settings.Integral,
      .Reserved = g_uncertainty.Reserved};
  // Slot 0 is passed over, so the first measured variable goes into slot 1.
  std::copy_n(g_uncertainty.Measured.begin(), head.MeasuredCount, head.Slots.begin() + 1);
  ByteWriter image;
  TransferHead(image, head);
  file.Raw(image.Bytes());
}

void ReadUncertaintyHead(ReadContext& context) {
  ByteReader image(context.File.ReadRaw(kUncertaintyHeadSize));
  UncertaintyHead head;
  TransferHead(image, head);
  // A head that cannot be read in full leaves g_uncertainty as it was.
  if (!image.Ok()) return;

  g_uncertainty = {.Calculated = head.Calculated.Existing(), .Reserved = std::move(head.Reserved)};
  for (int slot = 1; slot <= std::min(head.MeasuredCount, kStoredMeasuredVariables); ++slot) {
    MeasuredVariable& measured = head.Slots[slot];
    // A missing uncertainty variable is only cleared to 0, while an entry whose measured variable
    // is missing is left out altogether.
    if (!IsMainVariable(measured.UncertaintyVariable)) measured.UncertaintyVariable = 0;
    if (IsMainVariable(measured.Variable) && std::isfinite(measured.Uncertainty)) {
      g_uncertainty.Measured.push_back(measured);
    }
  }
  if (context.From(5146)) TakeIntegralSettings(head.Integral);
}

template <class Stream>
void TransferUncertainty(Stream& stream, Stored<Stream, VariableRec>& variable) {
  // The reserved bytes are kept under the variable's name, so they do not depend on its number.
  // Reading and writing both come through here, and what was read is found again under the same
  // name.
  ReservedBytes& reserved = g_kept_bytes.Uncertainties[variable.UpperName];
  stream.Extended(variable.Uncertainty);
  KeepReserved(stream, reserved, 1, kNoUncertaintyPosition & 0xFF);
  KeepReserved(stream, reserved, 1, kNoUncertaintyPosition >> 8);
  stream.Reserved(2);
  stream.Byte(variable.UncertaintyRelative);
  KeepReserved(stream, reserved, 1);
}

}  // namespace

void WriteMinMaxSection(WriteContext& context) {
  StoredMinMax stored{g_min_max,
                      VariableNumbers<kStoredIndependentVariables>::From(g_min_max.IndependentVariables),
                      PackGeneticSizes(g_min_max)};
  // Int16 holds no more than 32767. Only the stored copy is capped; g_min_max keeps its value.
  stored.Settings.MaxFunctionCalls = std::min(g_min_max.MaxFunctionCalls, kMaxStoredFunctionCalls);
  TransferMinMax(context.File, stored);
}

void ReadMinMaxSection(ReadContext& context) {
  StoredMinMax stored;
  TransferMinMax(context.File, stored);
  // The settings in use are replaced only at the end, so a section that cannot be read leaves them
  // alone.
  if (!context.File.Ok()) return;

  MinMaxSettingsRec& settings = stored.Settings;
  settings.IndependentVariables = stored.Independent.Existing();
  if (!IsMainVariable(settings.ObjectiveVariable)) settings.ObjectiveVariable = 0;
  if (!std::isfinite(settings.Tolerance)) settings.Tolerance = MinMaxSettingsRec().Tolerance;
  if (context.Before(7091) || settings.MutationRate == 0 || settings.MutationRate > kMaxMutationRate) {
    settings.MutationRate = kFallbackMutationRate;
  }
  if (context.Before(6742)) settings.StopIfErrorOccurs = true;
  // For earlier files the sizes keep the defaults of MinMaxSettingsRec.
  if (context.From(6780)) UnpackGeneticSizes(stored.GeneticSizes, settings);
  g_min_max = std::move(settings);
}

void WriteUncertaintySection(WriteContext& context) {
  ByteWriter& file = context.File;
  file.Int32(kMaxMeasuredVariables);
  WriteUncertaintyHead(file);

  const Numbered<VariableRec>& variables = MainModule().Variables;
  // The numbers are gathered first because their count precedes the entries in the file.
  std::vector<int> uncertain;
  for (int number = 1; number <= variables.Count(); ++number) {
    if (variables[number].Uncertainty != kNotSet) uncertain.push_back(number);
  }
  file.Int32(uncertain.size());
  for (const int number : uncertain) {
    ByteWriter fields;
    TransferUncertainty(fields, variables[number]);
    file.Int32(number);
    file.Raw(fields.Bytes());
  }
  file.Int32(0);
}

void ReadUncertaintySection(ReadContext& context) {
  ByteReader& file = context.File;
  file.ReadInt32();
  ReadUncertaintyHead(context);

  const int count = file.ReadInt32();
  // The count is checked at 20 bytes an entry before the loop, so a damaged one cannot start a
  // long run of failing reads.
  if (!file.CanHold(count, kUncertaintyEntrySize)) return;
  for (int entry = 0; entry < count; ++entry) {
    VariableRec* variable = MainModule().Variables.Find(file.ReadInt32());
    // Unlike the lists above, an entry for an unknown variable rejects the file. Variables handled
    // before it keep the values they were given.
    if (!variable) {
      Fail(Msg::UncertaintyVariableMissing);
      return file.Reject();
    }
    ByteReader fields(file.ReadRaw(kUncertaintyFieldsSize));
    TransferUncertainty(fields, *variable);
    // kNotSet is also what the writer tests, so a value dropped here is not stored again.
    if (!std::isfinite(variable->Uncertainty)) variable->Uncertainty = kNotSet;
  }
  // Passes over the closing 0 that WriteUncertaintySection puts after the entries.
  file.ReadInt32();
}

}  // namespace zor
