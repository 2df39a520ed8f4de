#include "engine/documents/stored_text.h"

#include <algorithm>
#include <cctype>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/documents/rich_text.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/password_hash.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kNoUnitCheckOpening = "{$NC$";
constexpr std::string_view kFolderOpening = "{$WD$";
constexpr std::string_view kPasswordOpening = "{$PW$";
constexpr std::string_view kSeparatorOpening = "{$DS";
constexpr size_t kSeparatorPrefixLength = 6;
constexpr char kEntryEnd = '\1';
constexpr size_t kMaxPasswordLength = 30;
constexpr size_t kShortestTrimmedText = 50;

bool ProgramFolderHasMoved() {
  return !EqualsNoCase(g_folders.ProgramFolder.native(), g_folders.StartFolder.native());
}

std::string ToHex(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

std::optional<std::string> FromHex(std::string_view hex, size_t bytes) {
  if (hex.size() != 2 * bytes) return {};
  std::string out;
  for (size_t at = 0; at < hex.size(); at += 2) {
    unsigned value = 0;
    for (const char c : hex.substr(at, 2)) {
      const size_t digit = std::string_view("0123456789abcdef").find(static_cast<char>(std::tolower(c)));
      if (digit == std::string_view::npos) return {};
      value = value * 16 + static_cast<unsigned>(digit);
    }
    out += static_cast<char>(value);
  }
  return out;
}

// A password cannot hold a blank, so "salt hash" in hexadecimal can never be mistaken for one.
std::string HashedLock(std::string_view salt, std::string_view hash) {
  return ToHex(salt) + ' ' + ToHex(hash);
}

struct HashedPassword {
  std::string Salt;
  std::string Hash;
};

std::optional<HashedPassword> ReadHashedLock(std::string_view lock) {
  const size_t blank = lock.find(' ');
  if (blank == lock.npos) return {};
  std::optional<std::string> salt = FromHex(lock.substr(0, blank), kPasswordSaltSize);
  std::optional<std::string> hash = FromHex(lock.substr(blank + 1), kPasswordHashSize);
  if (!salt || !hash) return {};
  return HashedPassword{std::move(*salt), std::move(*hash)};
}

// The document's own password field has always held the password as typed, and other readers expect it
// so; only a lock that came from a text file, of which nothing but the hash is known, is stored hashed.
std::string DocumentPasswordComment() {
  if (!g_source.Protected) return {};
  const std::string lock = g_source.PasswordSalt.empty()
                               ? g_source.Password.substr(0, kMaxPasswordLength)
                               : HashedLock(g_source.PasswordSalt, g_source.Password);
  return std::string(kPasswordOpening) + ' ' + lock + '}';
}

// A text file or an export is opened by any editor, so the lock travels in them only as a salted hash.
std::string HashedPasswordComment() {
  if (!g_source.Protected) return {};
  if (!g_source.PasswordSalt.empty()) {
    return std::string(kPasswordOpening) + ' ' + HashedLock(g_source.PasswordSalt, g_source.Password) + '}';
  }
  const std::string salt = NewPasswordSalt();
  const std::optional<std::string> hash = HashPassword(g_source.Password.substr(0, kMaxPasswordLength), salt);
  if (!hash) return {};
  return std::string(kPasswordOpening) + ' ' + HashedLock(salt, *hash) + '}';
}

std::string HiddenComments() {
  std::string comments;
  const std::vector<std::string>& unchecked = g_compile.UncheckedEquations;
  if (!unchecked.empty()) {
    comments += kNoUnitCheckOpening;
    for (const std::string& equation : unchecked) comments += equation + kEntryEnd;
    comments += '}';
  }
  if (ProgramFolderHasMoved()) {
    comments += std::string(kFolderOpening) + ' ' + TextFromPath(g_folders.ProgramFolder) + '}';
  }
  return comments + DocumentPasswordComment();
}

// Where highlights overlap, the later one lies on top.
std::vector<TextRun> HighlightedRuns(std::string_view text, const std::vector<Highlight>& highlights) {
  std::vector<std::optional<uint32_t>> colors(text.size());
  const auto place = [&](int at) {
    return colors.begin() + std::clamp<ptrdiff_t>(at, 0, std::ssize(colors));
  };
  for (const Highlight& mark : highlights) {
    if (mark.Range.Length() > 0) std::fill(place(mark.Range.Start), place(mark.Range.End), mark.Color);
  }
  std::vector<TextRun> runs;
  for (size_t at = 0; at < text.size(); ++at) {
    const bool inside_line_end = at > 0 && text[at] == '\n';
    if (runs.empty() || (!inside_line_end && runs.back().Style.Background != colors[at])) {
      runs.push_back({.Style = {.Background = colors[at]}});
    }
    runs.back().Text += text[at];
  }
  return runs;
}

void TakeRuns(const std::vector<TextRun>& runs, StoredText& stored) {
  for (const TextRun& run : runs) {
    const int start = static_cast<int>(stored.Text.size());
    stored.Text += run.Text;
    const int end = static_cast<int>(stored.Text.size());
    const uint32_t color = run.Style.Background.value_or(kNoHighlight);
    if (color == kNoHighlight) continue;
    Highlight* last = stored.Highlights.empty() ? nullptr : &stored.Highlights.back();
    if (last && last->Range.End == start && last->Color == color) {
      last->Range.End = end;
    } else {
      stored.Highlights.push_back({{start, end}, color});
    }
  }
}

void Erase(StoredText& stored, size_t start, size_t length) {
  stored.Text.erase(start, length);
  const auto move = [&](int& at) {
    at -= std::clamp(at - static_cast<int>(start), 0, static_cast<int>(length));
  };
  for (Highlight& mark : stored.Highlights) {
    move(mark.Range.Start);
    move(mark.Range.End);
  }
  std::erase_if(stored.Highlights, [](const Highlight& mark) { return mark.Range.Length() == 0; });
}

// Takes out the last comment of its kind, as that is the one that the program appended.
std::optional<std::string> TakeComment(StoredText& stored, std::string_view opening,
                                       std::string_view closing) {
  const size_t start = ToUpper(stored.Text).rfind(opening);
  const size_t end = stored.Text.find(closing, start);
  if (end == stored.Text.npos) return {};
  std::string contents = stored.Text.substr(start + opening.size(), end - start - opening.size());
  Erase(stored, start, end + closing.size() - start);
  return contents;
}

// A text file holds the program's password comment only at its very end; one elsewhere is the person's own.
void TakeTrailingPassword(StoredText& stored) {
  const size_t start = ToUpper(stored.Text).rfind(kPasswordOpening);
  if (start == std::string::npos || stored.Text.find('}', start) != stored.Text.size() - 1) return;
  stored.Password = TakeComment(stored, kPasswordOpening, "}");
}

void TakeHiddenComments(StoredText& stored, TextOrigin origin) {
  if (origin == TextOrigin::Document || origin == TextOrigin::EarliestDocument) {
    stored.Password = TakeComment(stored, kPasswordOpening, "}");
    stored.ProgramFolder = TakeComment(stored, kFolderOpening, "}");
  } else if (origin == TextOrigin::TextFile) {
    TakeTrailingPassword(stored);
  }
  // A list without entry marks is the old list of equation numbers, which means something only after a
  // compile.
  if (const auto list = TakeComment(stored, kNoUnitCheckOpening, std::string{kEntryEnd, '}'})) {
    for (const std::string& entry : Split(*list, kEntryEnd))
      stored.UncheckedEquations.emplace_back(TrimLeft(entry));
  }
}

void TakeSeparatorPrefix(StoredText& stored) {
  const std::string_view prefix = std::string_view(stored.Text).substr(0, kSeparatorPrefixLength);
  if (prefix.size() < kSeparatorPrefixLength || !prefix.starts_with(kSeparatorOpening) ||
      !prefix.ends_with('}'))
    return;
  if (prefix[kSeparatorOpening.size()] == ',') stored.DecimalSeparator = ',';
  Erase(stored, 0, kSeparatorPrefixLength);
}

std::string_view WithoutEmptyLastLines(std::string_view text) {
  while (text.size() >= kShortestTrimmedText && text.ends_with("\r\n\r\n"))
    text.remove_suffix(kLineEnd.size());
  return text;
}

std::string DecodedFileText(std::string_view bytes) {
  EncodedText decoded = DecodeFileText(bytes);
  if (!decoded.IsComplete()) {
    ShowMessageBox(
        "The file holds characters that equations cannot contain.  They have been replaced by '?'.",
        MessageKind::Warning);
  }
  return std::move(decoded.Text);
}

void AdoptProgramFolder(std::string_view name) {
  if (g_mode.DistributableMode || ProgramFolderHasMoved()) return;
  const std::optional<Path> folder = FindFolder(PathFromText(name));
  if (folder && FileExists(*folder / kPreferencesFileName)) g_folders.ProgramFolder = *folder;
}

void AddUncheckedEquations(const StoredText& stored) {
  for (const std::string& equation : stored.UncheckedEquations) UncheckEquation(equation);
}

std::string_view TrimTrailingZeros(std::string_view bytes) {
  return bytes.substr(0, bytes.find_last_not_of('\0') + 1);
}

}  // namespace

std::string DocumentText() {
  std::string text = g_source.Text + HiddenComments() + std::string(kLineEnd);
  // Equations that happen to look like rich text come back unchanged only from inside real rich text.
  if (g_source.Highlights.empty() && !IsRichText(text)) return text;
  return WriteRichText(HighlightedRuns(text, g_source.Highlights));
}

std::string LibraryText() { return g_source.Text + std::string(kLineEnd); }

std::string TerminatedText() { return g_source.Text + '\0'; }

std::string LockedTerminatedText() { return g_source.Text + HashedPasswordComment() + '\0'; }

std::string PlainTextFile() {
  return std::string(kSeparatorOpening) + g_separators.DecimalSeparator + '}' + LockedTerminatedText();
}

StoredText DecodeStoredText(std::string_view bytes, TextOrigin origin, char decimal_separator) {
  StoredText stored{.DecimalSeparator = decimal_separator};
  const bool rich = IsRichText(bytes);
  const bool terminated = !rich && Contains(bytes, '\0');
  if (rich) {
    TakeRuns(ReadRichText(bytes), stored);
  } else {
    // A stored text ends at its zero byte; in a text file one is a character like any other, which the
    // compiler refuses, except at the very end where some editors put it.
    std::string_view text =
        origin == TextOrigin::TextFile ? TrimTrailingZeros(bytes) : bytes.substr(0, bytes.find('\0'));
    if (terminated && origin != TextOrigin::EarliestDocument) text = WithoutEmptyLastLines(text);
    stored.Text =
        origin == TextOrigin::TextFile ? NormalizeLineEnds(DecodedFileText(text)) : NormalizeLineEnds(text);
  }
  // Without a zero byte it is a line end that closes the last line; the oldest documents kept their text
  // as it stood.
  if (!terminated && origin != TextOrigin::TextFile && origin != TextOrigin::EarliestDocument &&
      stored.Text.ends_with(kLineEnd)) {
    Erase(stored, stored.Text.size() - kLineEnd.size(), kLineEnd.size());
  }

  TakeSeparatorPrefix(stored);
  TakeHiddenComments(stored, origin);
  if (stored.DecimalSeparator != g_separators.DecimalSeparator) {
    stored.Text = ConvertSeparators(stored.Text, stored.DecimalSeparator);
    for (std::string& entry : stored.UncheckedEquations)
      entry = ConvertSeparators(entry, stored.DecimalSeparator);
  }
  return stored;
}

bool CheckEditorCapacity(std::string_view text) {
  const ptrdiff_t length = std::ssize(text) - std::count(text.begin(), text.end(), '\r');
  return length <= kMaxTextLength || Fail(Msg::EditorLimitExceeded, kMaxTextLength);
}

void AdoptText(StoredText stored) {
  SetEquationText(stored.Text, std::move(stored.Highlights));
  g_source.Protected = stored.Password.has_value();
  g_source.PasswordSalt.clear();
  if (stored.Password) {
    const std::string lock(Trim(*stored.Password));
    if (std::optional<HashedPassword> hashed = ReadHashedLock(lock)) {
      g_source.Password = std::move(hashed->Hash);
      g_source.PasswordSalt = std::move(hashed->Salt);
    } else {
      g_source.Password = lock.substr(0, kMaxPasswordLength);
    }
  }
  if (stored.ProgramFolder) AdoptProgramFolder(Trim(*stored.ProgramFolder));
  AddUncheckedEquations(stored);
}

bool UnlocksEquations(std::string_view typed) {
  if (g_source.PasswordSalt.empty()) return SameSecret(typed, g_source.Password);
  const std::optional<std::string> hash = HashPassword(typed, g_source.PasswordSalt);
  return hash && SameSecret(*hash, g_source.Password);
}

bool PasteText(const StoredText& stored) {
  const TextRange selection = g_source.Selection;
  if (!CheckEditorCapacity(
          std::string(g_source.Text).replace(selection.Start, selection.Length(), stored.Text)))
    return false;
  EditEquationText(selection, stored.Text);
  const int end = selection.Start + static_cast<int>(stored.Text.size());
  SelectAndScroll({end, end});
  AddUncheckedEquations(stored);
  return true;
}

}  // namespace zor
