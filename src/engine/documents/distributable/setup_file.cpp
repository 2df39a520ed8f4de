/*
 * Writes a setup as a fixed-size program name followed by the record, and reads it back from
 * several layouts. ReadSetupFile takes the version from the start of the record and picks a reader
 * by it: ReadOldRecord for the short layout, or Transfer with the shape that ShapeOf works out.
 * Either way the result is then brought to the current form, with the file offsets cleared and a
 * clear-text password hashed.
 */
#include "engine/documents/distributable/setup_file.h"

#include "engine/documents/distributable/start_password.h"

namespace zor {
namespace {

constexpr size_t kNameCapacity = 255;
// The name field takes its full capacity plus a length byte, however short the name, so the record
// starts at byte 256.
constexpr size_t kHeaderSize = kNameCapacity + 1;
// The fields before it add up to this: 2 bytes of version, 1 of display, 1,024 of text and three
// offsets or sizes of 4.
constexpr size_t kCountPosition = 1'039;  // of DocumentCount, in the record
constexpr std::string_view kDefaultMenuName = "Distributable Files";

// Versions up to this one hold the short record of six slots.
constexpr int kLastOldRecordVersion = 2;
constexpr int kFirstWithMenuName = 6;
constexpr int kFirstWithPassword = 7;

// Versions 3 to 8 hold the record's fields for fewer slots.
RecordShape ShapeOf(int version, std::string_view record) {
  // Version 3 has 6 slots, 4 and 5 have 10, and from 6 on the record's own count decides. That
  // count is taken as it stands, so the caller must check its range before using the shape.
  RecordShape shape{.WithPassword = version >= kFirstWithPassword,
                    .WithTail = version >= kDistributableVersion};
  if (version == 3) {
    shape.Slots = 6;
  } else if (version < kFirstWithMenuName) {
    shape.Slots = 10;
  } else {
    ByteReader reader(record);
    reader.Seek(kCountPosition);
    shape.Slots = reader.ReadInt16();
  }
  return shape;
}

// The record of version 2 and before: six slots, with shorter texts and fewer flags.
void ReadOldRecord(ByteReader& reader, DistributableRec& record) {
  constexpr int kSlots = 6;
  const size_t start = reader.Position();
  // Positions count from the start of the record, not of the file: 1,041 is byte 1,297 of a setup
  // file.
  const auto at = [&](size_t position) { reader.Seek(start + position); };
  record.DistributableVersion = reader.ReadInt16();
  reader.Byte(record.Display);
  std::string text;
  reader.Raw(text, kStartupTextSize);
  // The text ends at its first null character; without one, the whole field is kept.
  record.StartupText = text.substr(0, text.find('\0'));
  const auto texts = [&](size_t position, size_t capacity, auto field) {
    at(position);
    for (int slot = 1; slot <= kSlots; ++slot) field(record.Slot(slot)) = reader.ReadShortString(capacity);
  };
  // Each text takes its capacity plus a length byte, so the six names run from 1,041 to 1,041 + 6
  // × 81 = 1,527, where the menu texts begin.
  texts(1'041, 80, [](DocumentSlot& slot) -> std::string& { return slot.DocumentName; });
  texts(1'527, 128, [](DocumentSlot& slot) -> std::string& { return slot.MenuText; });
  texts(2'325, 80, [](DocumentSlot& slot) -> std::string& { return slot.HelpFile; });
  // One byte per slot, six in a row for each flag. The four flags not listed, such as
  // CalculateMenu, keep their defaults.
  const std::pair<size_t, SlotFlag> kFlags[] = {
      {2'811, SlotFlag::EquationsVisible}, {2'817, SlotFlag::EquationsReadOnly},
      {2'823, SlotFlag::FormattedVisible}, {2'829, SlotFlag::DiagramForemost},
      {2'835, SlotFlag::MaximizeWindows},  {2'841, SlotFlag::TableMenu},
      {2'847, SlotFlag::PlotMenu},         {2'853, SlotFlag::LookupTables},
      {2'859, SlotFlag::FitDiagrams}};
  for (const auto& [position, flag] : kFlags) {
    at(position);
    for (int slot = 1; slot <= kSlots; ++slot) record.Slot(slot).Set(flag, reader.ReadByte() != 0);
  }
  at(2'943);
  for (std::string& line : record.SplashText) line = reader.ReadShortString(80);
  at(3'330);
  reader.Reserved(1);
  reader.Byte(record.USNumberFormat);
  reader.Byte(record.MakeZip);
  reader.Reserved(1 + 8);
}

}  // namespace

std::string SetupFileBytes(const SetupFile& setup) {
  ByteWriter writer;
  writer.ShortString(setup.ProgramName, kNameCapacity);
  // Works on a copy, so the caller's record keeps its values. The count must be 100 here because
  // ShapeOf relies on it when the file is read again.
  DistributableRec record = setup.Record;
  record.DistributableVersion = kDistributableVersion;
  record.DocumentCount = kDocumentSlots;
  record.ProgramSize = 0;
  Transfer(writer, record);
  return writer.TakeBytes();
}

std::optional<SetupFile> ReadSetupFile(std::string_view bytes) {
  ByteReader reader(bytes);
  SetupFile setup;
  setup.ProgramName = reader.ReadShortString(kNameCapacity);
  const int version = reader.ReadInt16();
  if (!reader.Ok() || version < 0 || version > kDistributableVersion) return {};
  // Back to the start of the record, since both readers take the version field again themselves.
  reader.Seek(kHeaderSize);
  DistributableRec& record = setup.Record;
  if (version <= kLastOldRecordVersion) {
    ReadOldRecord(reader, record);
  } else {
    const RecordShape shape = ShapeOf(version, bytes.substr(kHeaderSize));
    if (shape.Slots < 0 || shape.Slots > kDocumentSlots) return {};
    Transfer(reader, record, shape);
  }
  if (!reader.Ok()) return {};
  // What a loaded file says of the program file itself means nothing.
  record.DistributableVersion = kDistributableVersion;
  record.DocumentCount = kDocumentSlots;
  record.ProgramSize = record.UnitsOffset = record.DefaultsOffset = 0;
  record.ConstantsOffset = record.PictureOffset = 0;
  for (DocumentSlot& slot : record.Slots) slot.DocumentOffset = 0;
  if (version < kFirstWithMenuName) record.MenuName = kDefaultMenuName;
  if (version < kFirstWithPassword) record.RunPassword.clear();
  // The display is a raw byte of the file and may hold a value that the enumeration lacks.
  if (record.Display > StartupDisplay::Jpeg) record.Display = StartupDisplay::None;
  if (record.PasswordHashed && record.PasswordSalt.size() != 16) return {};
  // A salt belongs to a hashed password only: without one, its bytes are left over and mean nothing.
  if (!record.PasswordHashed) record.PasswordSalt.clear();
  if (!record.PasswordHashed && record.HasPassword()) {
    // SetRunPassword empties RunPassword before it hashes, so it must not be handed a view of that
    // same string.
    const std::string clear = record.RunPassword;
    if (!SetRunPassword(record, clear)) return {};
  }
  return setup;
}

}  // namespace zor
