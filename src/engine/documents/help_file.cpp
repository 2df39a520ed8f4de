/*
 * Finds the help for a topic, or the listing of a library, and returns either text to show or the
 * name of a file that another program must open. ReadHelp sorts files first by extension, then by
 * their content, and only then applies the length limit and cuts out a section. Failures end in
 * one of two ways: a message box and no page, or, when a section was wanted, a page whose text
 * says that there is no help.
 */
#include "engine/documents/help_file.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/documents/source_file.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/platform/encoding.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kSectionOpening = "{$";
constexpr std::string_view kCompiledHelpSignature = "?_";
// Topics are compared by this many leading characters when a context number is looked up.
constexpr size_t kMaxIndexedTopic = 30;
constexpr size_t kLinesSearchedForHtml = 5;

// The failure of a folder named where the help file should be (an invalid folder name); it reads as a
// file without the topic.
constexpr int kFolderInPlaceOfFile = 267;

std::string NoHelpFor(const std::string& topic) { return "Help has not been provided for " + topic + "."; }

// Returning nullopt_t lets a caller show the message and leave with no page in a single return
// statement.
std::nullopt_t CannotRead(const Path& file) {
  ShowMessageBox("Error in reading " + TextFromPath(file));
  return std::nullopt;
}

std::nullopt_t TooLong(uintmax_t size) {
  ShowMessageBox(MessageText(Msg::FileTooLong, std::to_string(size), kMaxTextLength),
                 MessageKind::Information);
  return std::nullopt;
}

// The text buffer could not be had: a file beyond what the program reads, or too little memory.
std::nullopt_t NoRoomFor(const Path& file) {
  std::error_code error;
  const uintmax_t size = file_size(file, error);
  // The size is asked for only to choose the message. If it cannot be had, the failure is reported
  // as a lack of memory.
  if (!error && size > static_cast<uintmax_t>(kMaxTextLength)) return TooLong(size);
  ShowMessageBox(MessageText(Msg::NotEnoughMemory), MessageKind::Information);
  return std::nullopt;
}

std::optional<HelpPage> ReadListing(const HelpRequest& request) {
  const FileBytes read = ReadFileBytes(request.HelpFile);
  if (read.Error == IOError::NotEnoughMemory) return NoRoomFor(request.HelpFile);
  if (!read) return CannotRead(request.HelpFile);
  const ScopedValue error(g_error, {});
  std::optional<StoredText> text = SourceFile(read.Bytes, request.HelpFile).ReadText();
  if (!text) return CannotRead(request.HelpFile);
  return HelpPage{.Caption = "Listing of " + request.Topic, .Text = std::move(text->Text)};
}

// Takes "@42" off the name of a compiled help file; 0 when there is no such number.
int TakeContext(Path& file) {
  const std::string name = file.string();
  const size_t at = name.rfind('@');
  if (at == name.npos) return 0;
  const Path bare = name.substr(0, at);
  // The "@" counts only after a compiled help file, so a plain file with "@" in its name keeps it.
  // "pumps.chm@42" becomes "pumps.chm" and 42.
  if (!HasExtension(bare, ".CHM") && !HasExtension(bare, ".HLP")) return 0;
  file = bare;
  return ParsePlainInteger(name.substr(at + 1)).value_or(0);
}

int LookUpContext(Path file, std::string_view topic) {
  if (topic.empty()) return 0;
  // The path is a copy, as replace_extension changes it in place.
  for (const std::string& line : SplitLines(ReadFileText(file.replace_extension(".CTX")).Text)) {
    const std::string_view entry = TrimLeft(line);
    const size_t digits = std::min(entry.find_first_not_of("0123456789"), entry.size());
    // The topic may stand anywhere after the leading digits, and the first line that holds it
    // wins: "120 Pump curves" gives 120 for the topic "pump". Without a match the result is 0,
    // which means no context number.
    if (ContainsNoCase(entry.substr(digits), topic.substr(0, kMaxIndexedTopic))) {
      return ParsePlainInteger(entry.substr(0, digits)).value_or(0);
    }
  }
  return 0;
}

bool IsHtml(const std::vector<std::string>& lines) {
  // The minimum keeps the range within a file of fewer lines.
  return std::any_of(lines.begin(), lines.begin() + std::min(lines.size(), kLinesSearchedForHtml),
                     [](const std::string& line) {
                       return StartsWithNoCase(TrimLeft(line), "<HTM") ||
                              StartsWithNoCase(TrimLeft(line), "<!DOCTYPE HTM");
                     });
}

// The section runs from the topic to the first later line that holds "}": a "}" on the opening line does not
// end it, since the short form of a topic may be followed by its long text.
std::string SectionOf(const std::vector<std::string>& lines, const std::string& topic) {
  const std::string opening = std::string(kSectionOpening) + topic;
  auto line = std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& text) { return StartsWithNoCase(text, opening); });
  if (line == lines.end()) return NoHelpFor(topic);

  // What follows the topic on its opening line is kept in upper case and starts the section.
  std::string section = ToUpper(line->substr(opening.size()));
  while (++line != lines.end()) {
    const std::string text = line->substr(0, line->find('}'));
    // Each line is padded so that sentences stay apart if lines are later joined: two blanks after
    // a period, one after other text, none where a blank is already there.
    section += text + (text.ends_with(' ') ? "" : text.ends_with('.') ? "  " : " ") + std::string(kLineEnd);
    // The text is shorter than its line only when a "}" was cut off, so this is the end of the
    // section. Without any "}" the section runs to the end of the file.
    if (text.size() < line->size()) break;
  }
  return section;
}

std::optional<HelpPage> ReadHelp(const HelpRequest& request) {
  Path file = request.HelpFile;
  const int context = TakeContext(file);
  const std::optional<Path> found = FindFile(file);
  // This uses the found path without a test, so the extension checks below test it first.
  const auto outside = [&](bool has_contexts) {
    HelpPage page{.OutsideFile = absolute(*found)};
    if (has_contexts) page.Context = context > 0 ? context : LookUpContext(*found, request.Topic);
    return page;
  };
  if (found && HasExtension(file, ".CHM")) return outside(true);
  if (found && HasExtension(file, ".PDF")) return outside(false);

  HelpPage page{.Caption =
                    request.Topic == "NEWFEATURES" ? "ZOR New Features List" : "Help for " + request.Topic};
  const FileText read = ReadFileText(file);
  if (read.Error == IOError::NotEnoughMemory) return NoRoomFor(file);
  // A request for a section goes on past this point and gets its failure as the text of a page
  // instead of a message.
  if (!read && !request.SectionedText) return CannotRead(file);
  if (!read) {
    std::error_code error;
    const int code = is_directory(file, error) ? kFolderInPlaceOfFile : static_cast<int>(read.Error);
    page.Text = code == kFolderInPlaceOfFile
                    ? NoHelpFor(request.Topic)
                    : fmt::format("Help information is not available for {} in file {}.  (Error {})",
                                  request.Topic, TextFromPath(file), code);
    return page;
  }
  if (read.Text.starts_with(kCompiledHelpSignature)) return outside(true);
  const std::vector<std::string> lines = SplitLines(read.Text);
  if (IsHtml(lines)) return outside(false);
  // The limit comes after the tests for outside files, because their text is not shown here and
  // may be of any length.
  if (std::ssize(read.Text) > kMaxTextLength) return TooLong(read.Text.size());
  page.Text = request.SectionedText ? SectionOf(lines, request.Topic) : read.Text;
  return page;
}

}  // namespace

std::optional<HelpPage> ReadHelpPage(const HelpRequest& request) {
  return request.Listing ? ReadListing(request) : ReadHelp(request);
}

}  // namespace zor
