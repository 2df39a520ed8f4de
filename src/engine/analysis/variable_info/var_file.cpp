/*
 * Reads and writes text in which a line holds the name, guess, lower limit, upper limit, display
 * format, display code and units of a variable, then a position digit with a comment. Reading
 * applies the lines to one block in order, passes over those of other blocks, and stops at the
 * first that it cannot use without undoing the earlier ones. Saving merges the lines of the given
 * blocks by name into those already in the file, sorts them and replaces the file. The writer and
 * the reader have to keep the same order of fields.
 */
#include "engine/analysis/variable_info/var_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kCommentMark = "//";
constexpr std::string_view kMainBlock = "MAIN";

// The fields of a line, taken from the left. Past the end they are empty.
class Fields {
 public:
  explicit Fields(std::string_view line) : rest_(line) {}

  std::string_view Take() { return TakeUpTo(rest_.find('\t')); }

  // In quotes, a text may hold a tab.
  std::string TakeText() {
    // For 'a<tab>b' the closing quote is at 4, so the search for the tab starts there and misses
    // the one at 2. A quote that is never closed has no effect, and the field ends at the first
    // tab.
    const size_t close = rest_.starts_with('\'') ? rest_.find('\'', 1) : 0;
    return StripOuterQuotes(TakeUpTo(rest_.find('\t', close == rest_.npos ? 0 : close)));
  }

  std::string_view Rest() const { return rest_; }

 private:
  std::string_view TakeUpTo(size_t tab) {
    const std::string_view field = rest_.substr(0, tab);
    // The extra one drops the tab. The last field has none after it, so the count is capped: with
    // "m" left, min(2, 1) removes 1 and later fields come out empty.
    rest_.remove_prefix(std::min(field.size() + 1, rest_.size()));
    return field;
  }

  std::string_view rest_;
};

// The file may have been written under either convention for numbers and lists. An empty field is no
// number, silently; one that cannot be read sounds the error.
std::optional<Real> ReadVarInfoNumber(std::string_view field) {
  std::string text(Trim(field));
  if (EqualsNoCase(text, "INFINITY")) return kInfinity;
  if (EqualsNoCase(text, "-INFINITY")) return -kInfinity;
  if (text.empty()) return std::nullopt;
  // Either mark becomes the decimal separator in force, so 1.5 is parsed as 1,5 where that is a
  // comma. Only the first mark is converted; the text must therefore have no digit grouping, whose
  // first mark is not the decimal one.
  if (const size_t mark = text.find_first_of(".,"); mark != text.npos)
    text[mark] = g_separators.DecimalSeparator;
  const std::optional<Real> number = TryParseNumber(text);
  if (!number) PlaySignal(Signal::ErrorSound);
  return number;
}

// Makes X[1;2] and X[1,2] the same name, whichever separator was in force when the line was
// written.
std::string WithOwnListSeparator(std::string_view name) {
  std::string own(name);
  std::replace_if(
      own.begin(), own.end(), [](char c) { return c == ',' || c == ';'; }, g_separators.ListSeparator);
  return own;
}

// "E4" gives the exponential style with 4 digits. A letter that stands for no style keeps the
// present one, but a missing digit ends the read. The code that follows is treated more mildly:
// "-3" counts as 3, and one that is no number or is above INT16_MAX becomes the normal display.
bool ReadDisplay(Fields& fields, NumberFormatRec& format, int& display_code) {
  const std::string_view text = fields.Take();
  if (text.size() < 2 || !IsDigit(text[1])) {
    PlaySignal(Signal::ErrorSound);
    return false;
  }
  format = {DisplayStyleOf(text[0]).value_or(format.Style), text[1] - '0'};
  std::string_view code = Trim(fields.Take());
  if (code.starts_with('-')) code.remove_prefix(1);  // only says that the variable was selected
  display_code = ParsePlainInteger(code).value_or(kDisplayNormal);
  if (display_code < 0 || display_code > INT16_MAX) display_code = kDisplayNormal;
  return true;
}

bool ReadLocal(Fields& fields, LocalVariableRec& local) {
  // A local has no guess or limits, but its line has the same three fields, which must be taken to
  // reach the format. Their content is not used.
  for (size_t skipped = 0; skipped < std::size(kNumberFields); ++skipped) ReadVarInfoNumber(fields.Take());
  if (!ReadDisplay(fields, local.Format, local.ShowInSolution)) return false;
  local.InfoSet = true;
  // Units that are equal are left alone, because SetUserUnits would turn a suggestion of the
  // program into a choice of the user. ReadVariable makes the same test.
  if (fields.Rest() != local.Units) SetUserUnits(local, fields.Rest());
  return true;
}

bool ReadNumbers(Fields& fields, VariableRec& variable, bool remove_links) {
  for (const NumberField field : kNumberFields) {
    // The guess field of a string variable holds its text, and the value becomes the entry of that
    // text in the name table. It is taken with TakeText because it may contain a tab.
    if (variable.IsString && field == NumberField::Guess) {
      variable.Value = FindOrAddName(fields.TakeText());
      continue;
    }
    const std::optional<Real> number = ReadVarInfoNumber(fields.Take());
    // A string variable may have empty limits, which stay as they are. For a numeric variable a
    // missing number ends the read.
    if (!number && variable.IsString) continue;
    if (!number) {
      if (field == NumberField::Upper) PlaySignal(Signal::ErrorSound);
      return false;
    }
    NumberOf(variable, field) = *number;
    // Without this the field gets the number but goes on following the variable it is linked to.
    if (remove_links) LinkOf(variable, field) = 0;
  }
  return true;
}

bool ReadVariable(Fields& fields, ModuleRec& module, int number, bool remove_links) {
  VariableRec& variable = module.Variables[number];
  if (!ReadNumbers(fields, variable, remove_links) ||
      !ReadDisplay(fields, variable.Format, variable.ShowInSolution)) {
    return false;
  }
  if (const std::string_view units = fields.Take(); units != variable.Units) SetUserUnits(variable, units);
  // The tail is one digit and the comment without a tab between them: "0Pump head" sets position 0
  // and the comment "Pump head". Another first character puts the variable at the position of its
  // own number. An empty tail leaves both unchanged.
  if (const std::string_view key_and_comment = fields.Rest(); module.IsMain() && !key_and_comment.empty()) {
    variable.DisplayPosition = key_and_comment[0] == '0' ? 0 : number;
    g_problem.VariableComments[number] = Trim(key_and_comment.substr(1));
  }
  return true;
}

// False ends the whole read, so a line that merely does not concern the block, or names an unknown
// variable, returns true.
bool ApplyLine(std::string_view line, VariableBlock block, VarFileOptions options, bool remove_links) {
  if (!Contains(line, '\t')) return false;
  Fields fields(line);
  const std::string name_part = WithOwnListSeparator(fields.Take());
  // For "PUMP/X" the slash is at 4, the owner is "PUMP" and the name "X". Without a slash the
  // position is npos, and npos + 1 wraps to 0, so the name is the whole text and the owner is the
  // main program.
  const size_t slash = name_part.find('/');
  const std::string name = name_part.substr(slash + 1);
  const std::string_view owner =
      slash == name_part.npos ? kMainBlock : std::string_view(name_part).substr(0, slash);
  if (!EqualsNoCase(owner, block.IsMain() ? kMainBlock : block.Name())) return true;

  if (block.Routine) {
    LocalVariableRec* local = FindLocalVariable(*block.Routine, name);
    return !local || ReadLocal(fields, *local);
  }
  const int number = FindVariable(*block.Module, name);
  if (number == 0 || (block.Module->Variables[number].IsUnused() && !options.AllVariables)) return true;
  return ReadVariable(fields, *block.Module, number, remove_links);
}

// Only the file names are compared, so a document that was moved to another directory raises no
// question. The slashes are unified first so that the name can be split off a path written with
// backslashes.
bool ConfirmDocument(std::string_view saved_with) {
  const auto file_name = [](const Path& path) { return TextFromPath(WithForwardSlashes(path).filename()); };
  return EqualsNoCase(file_name(PathFromText(saved_with)), file_name(g_document.Path)) ||
         ShowMessageBox(MessageText(Msg::VariableInfoFromOtherFile, saved_with), MessageKind::WarningYesNo) !=
             Answer::No;
}

std::string DisplayFormatText(NumberFormatRec format) {
  return fmt::format("{}{}", DisplayLetterOf(format.Style), std::max(format.Digits, 0)).substr(0, 2);
}

// The quotes are added only where the text has a tab, which would otherwise end the field in
// TakeText.
std::string GuessText(const VariableRec& variable) {
  if (!variable.IsString) return FormatNumberUngrouped(variable.Format, variable.Guess);
  const std::string& text = NameByValue(variable.Value);
  return Contains(text, '\t') ? '\'' + text + '\'' : text;
}

// The lines of a file, in which one of a known name replaces the earlier one.
class VarFileLines {
 public:
  void Put(std::string line) {
    if (!line.starts_with(kCommentMark)) {
      // A line without a tab would end every read, and sorting could bring it to the top.
      if (!Contains(line, '\t')) return;
      // The key ignores case and the kind of list separator, so x[1;2] replaces X[1,2]. The new
      // line takes the place of the earlier one. The key is made before the line is moved from.
      const auto [known, is_new] =
          positions_.try_emplace(ToUpper(WithOwnListSeparator(Fields(line).Take())), lines_.size());
      if (!is_new) return void(lines_[known->second] = std::move(line));
    }
    lines_.push_back(std::move(line));
  }

  // Hands the lines over and leaves the recorded positions without meaning, so no line may be put
  // in afterwards.
  std::vector<std::string> TakeSorted() {
    std::stable_sort(lines_.begin(), lines_.end(),
                     [](const auto& a, const auto& b) { return CompareNoCase(a, b) < 0; });
    return std::move(lines_);
  }

 private:
  std::vector<std::string> lines_;
  std::unordered_map<std::string, size_t> positions_;
};

void WriteVarInfoBlock(VariableBlock block, VarFileLines& lines) {
  // The prefix is what ApplyLine splits off to find the owner; it also keeps X of a module apart
  // from X of the main program in the merged file.
  const std::string prefix = block.IsMain() ? "" : ToUpper(block.Name()) + '/';
  if (block.Routine) {
    for (const LocalVariableRec& local : block.Routine->Locals) {
      if (local.SlotNumber <= 0 || IsInternalName(local.Name)) continue;
      // The four tabs enclose three empty fields, which ReadLocal passes over.
      lines.Put(fmt::format("{}{}\t\t\t\t{}\t{}\t{}", prefix, local.UpperName,
                            DisplayFormatText(local.Format), local.ShowInSolution, local.Units));
    }
    return;
  }
  for (const int number : block.Module->DisplayOrder) {
    const VariableRec& variable = block.Module->Variables[number];
    if (IsInternalName(variable.Name)) continue;
    // The position is reduced to 1 or 0, shown or not, and the comment follows its digit directly,
    // as ReadVariable expects.
    lines.Put(fmt::format("{}{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}{}", prefix, variable.UpperName,
                          GuessText(variable), FormatValueUngrouped(kLimitFormat, variable.LowerLimit),
                          FormatValueUngrouped(kLimitFormat, variable.UpperLimit),
                          DisplayFormatText(variable.Format), variable.ShowInSolution, variable.Units,
                          variable.DisplayPosition > 0 ? 1 : 0,
                          block.IsMain() ? g_problem.VariableComments[number] : ""));
  }
}

}  // namespace

bool ApplyVarInfoText(std::string_view text, VariableBlock block, VarFileOptions options) {
  // The key is read once, so that letting go of it during a long read cannot treat the lines
  // differently.
  const bool remove_links = IsCtrlDown();
  const std::vector<std::string> lines = SplitLines(text);
  if (options.CheckDocument && text.starts_with(kCommentMark) &&
      !ConfirmDocument(lines[0].substr(kCommentMark.size()))) {
    return false;
  }
  for (const std::string& line : lines) {
    if (!line.starts_with(kCommentMark) && !ApplyLine(line, block, options, remove_links)) return false;
  }
  return true;
}

bool ReadVarInfoFile(std::string_view file_name, VariableBlock block, VarFileOptions options) {
  const std::optional<Path> file = LocateFile(file_name);
  const FileText read = file ? ReadFileText(*file) : FileText{IOError::NotFound};
  if (read) return ApplyVarInfoText(read.Text, block, options);
  if (read.Error == IOError::NotFound) {
    Fail(Msg::FileNotFound, file_name);
  } else {
    FailWithText(IOErrorText(read.Error));
  }
  ShowPendingError();
  return false;
}

bool SaveVarInfoFile(const Path& file, std::span<const VariableBlock> blocks) {
  AddSearchDirectory(file.parent_path());
  VarFileLines merged;
  // A file that does not exist counts as an empty one. One that exists but cannot be read ends the
  // save before anything is written, because replacing it would lose the lines of other blocks.
  const FileText old = FileExists(file) ? ReadFileText(file) : FileText();
  if (!old) {
    ShowIOError(old.Error, file);
    return false;
  }
  std::vector<std::string> old_lines = SplitLines(old.Text);
  if (old.Text.starts_with(kCommentMark))
    old_lines.erase(old_lines.begin());  // names the document of that save
  for (std::string& line : old_lines) merged.Put(std::move(line));
  for (const VariableBlock block : blocks) WriteVarInfoBlock(block, merged);

  std::vector<std::string> lines = merged.TakeSorted();
  if (lines.empty()) return true;
  // Inserted after the sort, so that it is the first line, where ApplyVarInfoText looks for the
  // name of the document. A document with another extension is not named, and reading such a file
  // asks nothing.
  if (HasExtension(g_document.Path, ".ZOR")) {
    lines.insert(lines.begin(), std::string(kCommentMark) + TextFromPath(g_document.Path));
  }
  const IOError error = ReplaceFile(file, JoinLines(lines));
  if (error != IOError::None) ShowIOError(error, file);
  return error == IOError::None;
}

void IncludeVarInfoFile(const Path& file) {
  // The variables below the directive do not exist yet, and those above it may have been solved already.
  if (g_compile.CompilePass == 1) g_problem.RecompileRequested = true;
  ReadVarInfoFile(TextFromPath(file), {.Module = &CurrentModule()}, {.AllVariables = true});
  // ReadVarInfoFile has already shown the error of a file that it could not read. A damaged line
  // only makes it return false, without a call to Fail.
  if (Failed()) Fail(Msg::Cancelled);
}

}  // namespace zor
