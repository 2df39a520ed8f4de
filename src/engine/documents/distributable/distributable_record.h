#pragma once

// The record that closes a distributable program: what its author chose for the program as a whole and for
// each of its 100 document slots, and where the appended blocks lie in the file.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/bytes.h"

namespace zor {

inline constexpr int kDistributableVersion = 8;
inline constexpr int kDocumentSlots = 100;
inline constexpr size_t kDistributableRecSize = 83'222;
inline constexpr int32_t kDistributableMarker = 123'456'789;
inline constexpr size_t kTrailerSize = kDistributableRecSize + 4;
inline constexpr size_t kDefaultsBlockSize = 1'994;

inline constexpr size_t kStartupTextSize = 1'024;
inline constexpr size_t kLongestStartupMessage = 1'019;
inline constexpr size_t kSlotTextCapacity = 255;  // document name, menu text, help file, splash line
inline constexpr size_t kMenuNameCapacity = 75;
inline constexpr size_t kRunPasswordCapacity = 16;
inline constexpr size_t kLongestPassword = 10;

enum class StartupDisplay : uint8_t { None = 0, Message = 1, Bitmap = 2, Metafile = 3, Jpeg = 4 };

// The permissions and window choices of one document, in the order of the record.
enum class SlotFlag {
  EquationsVisible,
  EquationsReadOnly,
  FormattedVisible,
  DiagramForemost,
  MaximizeWindows,
  CalculateMenu,
  TableMenu,
  PlotMenu,
  LookupTables,
  FitDiagrams,
  ReportWindow,
  SolutionWindows,
  ArraysAndIntegrals,
};
inline constexpr int kSlotFlagCount = 13;

struct DocumentSlot {
  std::string DocumentName;  // "-" is a separator in the documents menu; empty, an unused slot
  std::string MenuText;      // empty: the document's name
  std::string HelpFile;
  int32_t DocumentOffset = 0;  // 0: no document
  std::array<bool, kSlotFlagCount> Flags = DefaultFlags();

  bool Has(SlotFlag flag) const { return Flags[static_cast<int>(flag)]; }
  void Set(SlotFlag flag, bool on) { Flags[static_cast<int>(flag)] = on; }
  bool IsSeparator() const { return DocumentName == "-"; }
  bool NamesDocument() const { return !DocumentName.empty() && !IsSeparator(); }
  // What the documents menu shows.
  const std::string& Caption() const { return MenuText.empty() ? DocumentName : MenuText; }

  // Everything allowed, but windows are not maximised, nor diagrams zoomed to fit.
  static constexpr std::array<bool, kSlotFlagCount> DefaultFlags() {
    std::array<bool, kSlotFlagCount> flags{};
    flags.fill(true);
    flags[static_cast<int>(SlotFlag::MaximizeWindows)] = false;
    flags[static_cast<int>(SlotFlag::FitDiagrams)] = false;
    return flags;
  }
  bool operator==(const DocumentSlot&) const = default;
};

struct DistributableRec {
  int DistributableVersion = kDistributableVersion;
  StartupDisplay Display = StartupDisplay::None;
  std::string StartupText;  // the message, or the picture file's name
  int32_t ProgramSize = 0;
  int32_t UnitsOffset = 0;
  int32_t DefaultsOffset = 0;
  int DocumentCount = kDocumentSlots;
  // The stored bytes: the hash when PasswordHashed, else clear text as older setup files hold it. Empty:
  // no start password.
  std::string RunPassword;
  std::array<DocumentSlot, kDocumentSlots> Slots;
  std::array<std::string, 3> SplashText;
  int32_t ConstantsOffset = 0;
  std::string MenuName;
  int32_t PictureOffset = 0;
  bool USNumberFormat = false;
  bool MakeZip = false;
  bool PasswordHashed = false;
  std::string PasswordSalt;

  // Slots count from 1.
  DocumentSlot& Slot(int number) { return Slots.at(number - 1); }
  const DocumentSlot& Slot(int number) const { return Slots.at(number - 1); }
  bool HasPassword() const { return !RunPassword.empty(); }
  bool operator==(const DistributableRec&) const = default;
};

// How much of the record a stream holds. The record itself has every part; setup files of older versions
// hold fewer slots, and lack the password or the last kilobyte.
struct RecordShape {
  int Slots = kDocumentSlots;
  bool WithPassword = true;
  bool WithTail = true;
};

void Transfer(ByteReader& reader, DistributableRec& record, RecordShape shape = {});
void Transfer(ByteWriter& writer, const DistributableRec& record, RecordShape shape = {});

// What a running distributable program carries. VariantNumber is the slot in use, 1 to 100.
struct Distributable {
  DistributableRec Record;
  int VariantNumber = 1;
  std::filesystem::path ProgramFile;
  bool DocumentRead = false;  // until then, the Help menu offers the start-up message

  const DocumentSlot& Variant() const { return Record.Slot(VariantNumber); }
  bool Allows(SlotFlag flag) const { return Variant().Has(flag); }
};
inline Distributable g_distributable;

// In a distributable program, whether the variant allows it; elsewhere, always.
bool VariantAllows(SlotFlag flag);

// A number of the command line, "/n", kept within the slots: 1 when out of range.
int VariantFromSwitch(int number);

// The slot whose document a variant reads: the variant's own, else the nearest lower one that holds a
// document, else the nearest higher one; 0 when no slot holds one.
int DocumentSlotFor(const DistributableRec& record, int variant);

// Where the document of a slot ends in the file: at the next larger offset of the record, or else at the
// defaults block.
int32_t DocumentEnd(const DistributableRec& record, int slot);
// The start-up picture ends where the first document begins.
int32_t PictureEnd(const DistributableRec& record);

// A record read from a file of `file_size` bytes, at its end, is one that this program wrote.
bool IsSoundTrailer(const DistributableRec& record, int64_t file_size);

}  // namespace zor
