/*
 * Builds and parses the short text that opens a document or a library: a kind letter, the version,
 * a mark for the decimal comma and, in documents, one for landscape. The two kinds of file order
 * these parts differently, so each has its own writer and reader. Reading only fills a FileHeader;
 * ApplyDocumentHeader then carries a document's header into the settings.
 */
#include "engine/documents/file_header.h"

#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/documents/window_layout.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr size_t kDocumentHeaderCapacity = 15;
constexpr size_t kLibraryHeaderCapacity = 30;
constexpr std::string_view kLibrarySignature = "$SB1";
constexpr std::string_view kOlderVersionText = "5.182";

// X stands for real mode, C and c for complex mode with the unit i or j. The older format writes C
// for both units, as in "C5.182".
std::string KindAndVersion(bool older_format) {
  const bool with_j = g_settings.Options.ImaginaryJ && !older_format;
  const char letter = !MainModule().ComplexMode ? 'X' : with_j ? 'c' : 'C';
  return letter + std::string(older_format ? kOlderVersionText : kVersionText);
}

// Only the comma is marked. The readers leave the header's separator alone when they find no mark.
std::string SeparatorMark() { return g_separators.UsesDecimalComma() ? "," : ""; }

bool TakePrefix(std::string_view& text, char c) {
  if (!text.starts_with(c)) return false;
  text.remove_prefix(1);
  return true;
}

bool TakeSuffix(std::string_view& text, char c) {
  if (!text.ends_with(c)) return false;
  text.remove_suffix(1);
  return true;
}

// Leaves the text untouched and returns '\0' if it starts with none of the letters.
char TakeKindLetter(std::string_view& text) {
  for (const char letter : {'W', 'X', 'C', 'c'}) {
    if (TakePrefix(text, letter)) return letter;
  }
  return '\0';
}

// 0 for a text that is no version.
FormatVersion VersionOf(std::string_view text) {
  constexpr Real kBeyondAnyVersion = 1000;
  const Real version = ParsePlainNumber(ReplaceAll(Trim(text), ",", ".")).value_or(0);
  // The cast cuts off the fraction, so 0.1 is added in case 1000 * 5.182 comes out just below
  // 5182. The upper bound keeps the product well within an int.
  return version > 0 && version < kBeyondAnyVersion ? static_cast<FormatVersion>(1000 * version + 0.1L) : 0;
}

}  // namespace

// A real-mode document in the older format, with decimal comma and landscape, gets "X5.182,L".
void WriteDocumentHeader(WriteContext& context) {
  context.File.ShortString(
      KindAndVersion(context.OlderFormat) + SeparatorMark() + (g_layout.Landscape ? "L" : ""),
      kDocumentHeaderCapacity);
}

void WriteLibraryHeader(WriteContext& context) {
  context.File.ShortString(
      std::string(kLibrarySignature) + '-' + SeparatorMark() + KindAndVersion(context.OlderFormat) + '\r',
      kLibraryHeaderCapacity);
}

std::optional<FileHeader> ReadDocumentHeader(ByteReader& file) {
  const std::string stored = file.ReadShortString(kDocumentHeaderCapacity);
  std::string_view text = stored;
  FileHeader header{.KindLetter = TakeKindLetter(text)};
  // The marks come off in reverse order of writing: the comma is at the end only once the L is
  // gone.
  header.Landscape = TakeSuffix(text, 'L');
  if (TakeSuffix(text, ',')) header.DecimalSeparator = ',';
  header.VersionText = text;
  header.Version = VersionOf(text);
  if (header.Version == 0) return {};
  return header;
}

std::optional<FileHeader> ReadLibraryHeader(ByteReader& file) {
  const std::string stored = file.ReadShortString(kLibraryHeaderCapacity);
  if (!stored.starts_with(kLibrarySignature)) return {};
  // Without a hyphen, npos + 1 wraps to 0 and the whole text is kept.
  std::string_view text = std::string_view(stored).substr(stored.find('-') + 1);
  FileHeader header;
  if (TakePrefix(text, ',')) header.DecimalSeparator = ',';
  // From "X5.182" the X is taken here, which leaves KindLetter '\0'; "C5.182" keeps its C for the
  // next step.
  TakePrefix(text, 'X');
  header.KindLetter = TakeKindLetter(text);
  header.Version = VersionOf(text);
  // Unlike a document's header, one without a version is still returned, with Version 0.
  return header;
}

void ApplyDocumentHeader(const FileHeader& header) {
  // Without a kind letter nothing is applied, not even the page orientation.
  if (header.KindLetter == '\0') return;
  OptionsRec& options = g_settings.Options;
  options.ComplexMode = MainModule().ComplexMode = ToUpper(header.KindLetter) == 'C';
  if (header.KindLetter == 'c') options.ImaginaryJ = true;
  // The older format has one letter for both units.
  if (header.KindLetter == 'C' && header.Version > kOlderFormat) options.ImaginaryJ = false;
  g_layout.Landscape = header.Landscape;
}

}  // namespace zor
