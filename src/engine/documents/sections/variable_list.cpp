#include "engine/documents/sections/variable_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/separators.h"
#include "engine/core/stored_settings.h"
#include "engine/core/string_table.h"
#include "engine/documents/sections/sections.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr size_t kImageSize = 122;
constexpr size_t kEarliestImageSize = 118;

constexpr int VariableRec::*kLinks[] = {&VariableRec::GuessLink, &VariableRec::LowerLimitLink,
                                        &VariableRec::UpperLimitLink};

template <class Stream>
void TransferImage(Stream& stream, Stored<Stream, VariableRec>& variable) {
  stream.ShortString(variable.Name, kMaxNameLength);
  stream.Extended(variable.Value);
  stream.Extended(variable.Guess);
  stream.Extended(variable.LowerLimit);
  stream.Extended(variable.UpperLimit);
  stream.Byte(variable.InputFlag);
  stream.Int16(variable.State);
  Transfer(stream, variable.Format);
  stream.ShortString(variable.Units, kMaxUnitsLength);
  for (const auto link : kLinks) stream.Int16(variable.*link);
  stream.Int16(variable.DisplayPosition);
  stream.Int16(variable.ArrayRow);
  stream.Int16(variable.ArrayColumn);
  stream.Int16(variable.ShowInSolution);
}

bool NamesAString(const ModuleRec& module, std::string_view name) {
  return IsStringName(name) || (module.ComplexMode && Contains(name, "$_r"));
}

// The numbers of the string table mean nothing to another run of the program.
void ForgetStringValue(VariableRec& variable) {
  variable.Value = variable.SavedValue = variable.Guess = kUnknownString;
  variable.Format.Style = NumberStyle::String;
}

VariableRec StoredFormOf(VariableRec variable) {
  if (variable.Value == kNoValue) variable.Value = variable.SavedValue;
  if (variable.UnitsAuto) variable.Units.clear();
  if (variable.IsString) ForgetStringValue(variable);
  variable.ArrayRow = kNoArrayRow;
  return variable;
}

VariableRec ReadVariable(ReadContext& context, size_t image_size, int count) {
  std::string bytes(context.File.ReadRaw(image_size));
  bytes.resize(kImageSize);
  ByteReader image(bytes);
  VariableRec variable;
  TransferImage(image, variable);

  variable.Name = NameInPresentConvention(context, std::move(variable.Name));
  variable.ArrayRow = kNoArrayRow;
  for (const auto link : kLinks) {
    if (variable.*link < 1 || variable.*link > count) variable.*link = 0;
  }
  if (context.Before(3340)) variable.ShowInSolution = kDisplayNormal;
  if (context.Before(6890)) variable.DisplayPosition = 0;
  if (context.Before(kWideSentinelsVersion)) WidenOldLimits(variable.LowerLimit, variable.UpperLimit);
  RepairVariable(variable);
  return variable;
}

void TakeUserSettings(VariableRec& variable, const VariableRec& stored) {
  variable.Guess = stored.Guess;
  variable.LowerLimit = stored.LowerLimit;
  variable.UpperLimit = stored.UpperLimit;
  for (const auto link : kLinks) variable.*link = stored.*link;
  variable.Format = stored.Format;
  variable.ShowInSolution = stored.ShowInSolution;
  if (stored.Units.empty()) return;
  variable.Units = stored.Units;
  variable.UnitsAuto = false;
}

void MarkStrings(ModuleRec& module, int first) {
  for (int number = 1; number <= module.VariableCount(); ++number) {
    VariableRec& variable = module.Variables[number];
    variable.IsString = NamesAString(module, variable.Name);
    if (variable.IsString && number >= first) ForgetStringValue(variable);
    if (!variable.IsString && variable.Format.Style == NumberStyle::String)
      variable.Format.Style = NumberStyle::Auto;
  }
}

}  // namespace

void WriteVariables(ByteWriter& file, const ModuleRec& module) {
  file.Int16(module.VariableCount());
  for (const VariableRec& variable : module.Variables) TransferImage(file, StoredFormOf(variable));
}

std::vector<VariableRec> ReadVariables(ReadContext& context) {
  const int count = context.File.ReadInt16();
  const size_t image_size = context.Before(3200) ? kEarliestImageSize : kImageSize;
  if (!CheckVariableCount(count)) context.File.Reject();
  std::vector<VariableRec> variables;
  if (!context.File.CanHold(count, image_size)) return variables;
  variables.reserve(count);
  while (std::ssize(variables) < count) variables.push_back(ReadVariable(context, image_size, count));
  return variables;
}

bool CheckVariableCount(int count) {
  return count <= kVariableCapacity || Fail(Msg::FileHasTooManyVariables, count);
}

void RepairVariable(VariableRec& variable) {
  const VariableRec fresh;
  for (const auto field :
       {&VariableRec::Value, &VariableRec::Guess, &VariableRec::LowerLimit, &VariableRec::UpperLimit}) {
    if (!std::isfinite(variable.*field)) variable.*field = fresh.*field;
  }
  variable.SavedValue = variable.Value;
}

void AdoptVariables(ModuleRec& module, std::vector<VariableRec> stored) {
  const int count_before = module.VariableCount();
  std::vector<int> numbers = {0};
  int count = count_before;
  for (const VariableRec& variable : stored) {
    const int existing = FindVariable(module, variable.Name);
    numbers.push_back(existing != 0 || count == kVariableCapacity ? existing : ++count);
  }

  for (size_t index = 0; index < stored.size(); ++index) {
    VariableRec& variable = stored[index];
    for (const auto link : kLinks) variable.*link = numbers[variable.*link];
    const int number = numbers[index + 1];
    if (number > count_before) {
      if (count_before > 0) variable.State = kStateUnused;
      module.Variables.Add(std::move(variable));
    } else if (number > 0) {
      TakeUserSettings(module.Variables[number], variable);
    }
  }
  IndexVariables(module);
  MarkStrings(module, count_before + 1);
}

std::string NameInPresentConvention(const ReadContext& context, std::string name) {
  const Separators& stored = context.DocumentDecimalSeparator == ',' ? kDecimalComma : kDecimalPoint;
  std::replace(name.begin(), name.end(), stored.ListSeparator, g_separators.ListSeparator);
  return name;
}

void WidenOldLimits(Real& lower, Real& upper, Real old_infinity) {
  if (!(upper < old_infinity)) upper = kInfinity;
  if (!(lower > -old_infinity)) lower = -kInfinity;
}

void WriteVariablesSection(WriteContext& context) { WriteVariables(context.File, MainModule()); }

void ReadVariablesSection(ReadContext& context) { AdoptVariables(MainModule(), ReadVariables(context)); }

void WriteVariableCommentsSection(WriteContext& context) {
  const int count = MainModule().VariableCount();
  std::vector<std::string> lines = g_problem.VariableComments;
  lines.resize(count + 1);
  // A line break would hand the rest of a comment to the next variable.
  for (std::string& line : lines) line = NormalizeLineEnds(line, " ");
  context.File.Int32(count);
  context.File.LongString(JoinLines(lines) + '\0');
  context.File.Int32(0);
}

void ReadVariableCommentsSection(ReadContext& context) {
  const int count = context.File.ReadInt32();
  if (count != MainModule().VariableCount()) return;
  std::string text;
  context.File.LongString(text);
  std::vector<std::string> lines = SplitLines(std::string_view(text).substr(0, text.find('\0')));
  lines.resize(std::max<size_t>(count + 1, g_problem.VariableComments.size()));
  g_problem.VariableComments = std::move(lines);
  context.File.ReadInt32();
}

}  // namespace zor
