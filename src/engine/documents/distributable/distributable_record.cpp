#include "engine/documents/distributable/distributable_record.h"

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/documents/distributable/defaults_block.h"

namespace zor {
namespace {

constexpr size_t kSlotReservedBytes = 9;
constexpr size_t kSlotReservedWords = 8;
constexpr size_t kReservedAfterPicture = 76;
constexpr size_t kSaltSize = 16;
// The last kilobyte: the form of the password, its salt, and room.
constexpr size_t kReservedTail = 1'024 - 1 - kSaltSize;

// The message or picture name, NUL-terminated in its field.
template <class Stream>
void StartupText(Stream& stream, Stored<Stream, std::string>& text) {
  if constexpr (Stream::kReading) {
    std::string field;
    stream.Raw(field, kStartupTextSize);
    text = field.substr(0, std::min(field.find('\0'), kStartupTextSize - 1));
  } else {
    stream.Raw(std::string_view(text).substr(0, kStartupTextSize - 1), kStartupTextSize);
  }
}

// The record keeps each field of the slots as an array of its own.
template <class Slots, class Field>
void EachSlot(Slots& slots, int count, Field field) {
  for (int slot = 0; slot < count; ++slot) field(slots[slot]);
}

template <class Stream>
void RecordLayout(Stream& stream, Stored<Stream, DistributableRec>& record, RecordShape shape) {
  auto& slots = record.Slots;
  const int count = std::clamp(shape.Slots, 0, kDocumentSlots);
  stream.Int16(record.DistributableVersion);
  stream.Byte(record.Display);
  StartupText(stream, record.StartupText);
  stream.Int32(record.ProgramSize);
  stream.Int32(record.UnitsOffset);
  stream.Int32(record.DefaultsOffset);
  stream.Int16(record.DocumentCount);
  if (shape.WithPassword) stream.ShortString(record.RunPassword, kRunPasswordCapacity);
  EachSlot(slots, count, [&](auto& slot) { stream.ShortString(slot.DocumentName, kSlotTextCapacity); });
  EachSlot(slots, count, [&](auto& slot) { stream.ShortString(slot.MenuText, kSlotTextCapacity); });
  EachSlot(slots, count, [&](auto& slot) { stream.Int32(slot.DocumentOffset); });
  EachSlot(slots, count, [&](auto& slot) { stream.ShortString(slot.HelpFile, kSlotTextCapacity); });
  for (int flag = 0; flag < kSlotFlagCount; ++flag) {
    EachSlot(slots, count, [&](auto& slot) { stream.Byte(slot.Flags[flag]); });
  }
  stream.Reserved(kSlotReservedBytes * count);
  for (auto& line : record.SplashText) stream.ShortString(line, kSlotTextCapacity);
  stream.Reserved(kSlotReservedWords * count);
  stream.Int32(record.ConstantsOffset);
  stream.ShortString(record.MenuName, kMenuNameCapacity);
  stream.Int32(record.PictureOffset);
  stream.Reserved(kReservedAfterPicture);
  stream.Reserved(1);
  stream.Byte(record.USNumberFormat);
  stream.Byte(record.MakeZip);
  stream.Reserved(9);
  if (!shape.WithTail) return;
  stream.Byte(record.PasswordHashed);
  stream.Raw(record.PasswordSalt, kSaltSize);
  stream.Reserved(kReservedTail);
}

bool InFile(int32_t offset, int32_t program_size, int64_t end) {
  return offset == 0 || (offset >= program_size && offset < end);
}

}  // namespace

void Transfer(ByteReader& reader, DistributableRec& record, RecordShape shape) {
  RecordLayout(reader, record, shape);
}

void Transfer(ByteWriter& writer, const DistributableRec& record, RecordShape shape) {
  RecordLayout(writer, record, shape);
}

bool VariantAllows(SlotFlag flag) { return !g_mode.DistributableMode || g_distributable.Allows(flag); }

int VariantFromSwitch(int number) { return number >= 1 && number <= kDocumentSlots ? number : 1; }

int DocumentSlotFor(const DistributableRec& record, int variant) {
  variant = VariantFromSwitch(variant);
  for (int slot = variant; slot >= 1; --slot) {
    if (record.Slot(slot).DocumentOffset > 0) return slot;
  }
  for (int slot = variant + 1; slot <= kDocumentSlots; ++slot) {
    if (record.Slot(slot).DocumentOffset > 0) return slot;
  }
  return 0;
}

int32_t DocumentEnd(const DistributableRec& record, int slot) {
  const int32_t start = record.Slot(slot).DocumentOffset;
  int32_t end = record.DefaultsOffset;
  for (const DocumentSlot& other : record.Slots) {
    if (other.DocumentOffset > start && other.DocumentOffset < end) end = other.DocumentOffset;
  }
  return end;
}

int32_t PictureEnd(const DistributableRec& record) {
  int32_t end = record.DefaultsOffset;
  for (const DocumentSlot& slot : record.Slots) {
    if (slot.DocumentOffset > 0) end = std::min(end, slot.DocumentOffset);
  }
  return end;
}

bool IsSoundTrailer(const DistributableRec& record, int64_t file_size) {
  const int64_t position = file_size - static_cast<int64_t>(kTrailerSize);
  if (record.DistributableVersion != kDistributableVersion || record.DocumentCount != kDocumentSlots)
    return false;
  if (record.ProgramSize <= 0 || record.DefaultsOffset <= 0 || record.DefaultsOffset >= position ||
      !IsDefaultsBlockSize(static_cast<size_t>(position - record.DefaultsOffset)))
    return false;
  const auto in_file = [&](int32_t offset) { return InFile(offset, record.ProgramSize, position); };
  if (!in_file(record.UnitsOffset) || !in_file(record.ConstantsOffset) || !in_file(record.PictureOffset))
    return false;
  return std::all_of(record.Slots.begin(), record.Slots.end(),
                     [&](const DocumentSlot& slot) { return in_file(slot.DocumentOffset); });
}

}  // namespace zor
