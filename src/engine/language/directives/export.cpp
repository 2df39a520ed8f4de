// $EXPORT: a line of values for each calculation, to a file or the clipboard.

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/file_search.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/directives/data_directives.h"
#include "engine/language/directives/directive.h"
#include "engine/language/directives/directive_state.h"
#include "engine/language/directives/file_arguments.h"
#include "engine/language/directives/item_lists.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/tables/files/lookup_files.h"
#include "engine/tables/files/table_text.h"
#include "engine/tables/lookup_source.h"

namespace zor {
namespace {

constexpr NumberFormatRec kFullPrecision = {NumberStyle::Exponential, 8};
constexpr size_t kLongestHeaderLine = 30;

struct Item {
  std::string Name;  // upper case
  std::string FormatCode;
};

// A variable of a set, or a local of a routine.
struct Exported {
  std::optional<Real> Value;  // none when it is in no equation
  bool IsString = false;
  bool IsLocal = false;
  NumberFormatRec Format;
  std::string_view Units;
};

std::optional<char> SeparatorFor(const Path& file) {
  const std::string extension = UpperExtension(file);
  if (extension == ".CSV") return g_separators.ListSeparator;
  if (extension == ".TAB") return '\t';
  if (extension == ".TXT" || extension == ".DAT") return ' ';
  return {};
}

NumberFormatRec FormatOfCode(std::string_view code, const Exported& variable) {
  if (variable.IsLocal) return {};
  if (code.starts_with('A')) return variable.Format;
  if (!code.starts_with('F') && !code.starts_with('E')) return kFullPrecision;
  return {StyleOfLetter(code[0]), code.size() > 1 && IsDigit(code[1]) ? code[1] - '0' : kSignificantDigits};
}

// Whether an earlier run of this table calculation has begun the file.
bool FollowsAnotherRun(int run) { return run > 0 && run != g_run.FirstTableRun; }

// A name with a folder means that very file; a bare one may be in a search folder.
std::optional<Path> FindExistingFile(const std::string& name) {
  const Path path = PathFromText(name);
  return WithForwardSlashes(path).has_parent_path() ? FindFile(path) : LocateFile(name);
}

// The files of a table run's exports, by the name that the directive gives, while ExportFilesKeptOpen lives.
struct KeptFile {
  explicit KeptFile(const Path& file) : File(file), Handle(file) {}

  Path File;
  AppendingFile Handle;
};
std::optional<std::map<std::string, KeptFile>> g_kept_files;

KeptFile* FindKeptFile(const std::string& name) {
  if (!g_kept_files) return nullptr;
  const auto kept = g_kept_files->find(name);
  return kept == g_kept_files->end() ? nullptr : &kept->second;
}

// A file that is replaced is a new file, which the handle of the old one would miss.
bool ForgetKeptFile(const std::string& name) {
  if (!g_kept_files) return true;
  const auto kept = g_kept_files->find(name);
  if (kept == g_kept_files->end()) return true;
  const bool closed = kept->second.Handle.Close() == IOError::None;
  const Path file = kept->second.File;
  g_kept_files->erase(kept);
  return closed || Fail(Msg::CannotWrite, TextFromPath(file));
}

void KeepFile(const std::string& name, const Path& file) {
  if (!g_kept_files || g_kept_files->contains(name)) return;
  const auto kept = g_kept_files->try_emplace(name, file).first;
  if (!kept->second.Handle.IsOpen()) g_kept_files->erase(kept);
}

// The faults of single items are held back, and do not keep the others from being written.
class Export {
 public:
  Export(const ExportRequest& request, HeldError& item_errors)
      : module_(*g_problem.ModuleList[request.Module]),
        routine_(g_problem.Routines.Find(request.Routine.empty() ? 0 : FindRoutine(request.Routine))),
        text_(request.Arguments),
        item_errors_(item_errors) {}

  bool Run(int run) {
    const std::string switches = TakeSwitches(text_, "AFCQ");
    const bool last_run_only = Contains(switches, 'F');
    if (last_run_only && run > 0 && run != g_run.LastTableRun) return true;
    unquoted_ = Contains(switches, 'Q');
    const bool add = TakeSpeltOutAppend() || Contains(switches, 'A');
    const bool append = !Contains(switches, 'C') && (add || (!last_run_only && FollowsAnotherRun(run)));

    const std::optional<std::string> destination = TakeDestination();
    if (!destination) return false;
    ReadItems();
    return IsClipboardName(*destination) ? WriteToClipboard(append) : WriteToFile(*destination, append);
  }

 private:
  bool TakeSpeltOutAppend() {
    const std::string_view first = std::string_view(text_).substr(0, FindItemEnd(text_));
    if (!StartsWithNoCase(first, "/A") || !std::all_of(first.begin() + 1, first.end(), IsLetter))
      return false;
    TakeItem(text_);
    return true;
  }

  std::optional<std::string> TakeDestination() {
    if (text_.starts_with('\'')) {
      const size_t close = text_.find('\'', 1);
      if (close == text_.npos) {
        Fail(Msg::MissingSingleQuote);
        return {};
      }
      std::string name = text_.substr(1, close - 1);
      text_.erase(0, close + 1);
      return name;
    }
    const std::string name = TakeItem(text_);
    if (!NamesStringVariable(name)) return name;
    const std::optional<Exported> variable = Find(name);
    if (variable && variable->Value) return NameByValue(*variable->Value);
    Fail(Msg::InvalidDirectiveFileName, ToUpper(name), "$Export");
    return {};
  }

  void ReadItems() {
    const ScopedValue bounds_from(g_problem.CurrentModule, &module_);
    for (const std::string_view written : SplitItems(text_)) {
      const std::string item = ToUpper(written);
      const size_t after_quotes = item.rfind('\'') + 1;
      if (item.find("..", after_quotes) == item.npos) {
        const size_t colon = std::min(item.find(':', after_quotes), item.size());
        items_.push_back({item.substr(0, colon), item.substr(std::min(colon + 1, item.size()))});
      } else if (std::optional<std::vector<std::string>> elements = ExpandItemRange(item)) {
        for (std::string& element : *elements) items_.push_back({std::move(element), {}});
      }
      item_errors_.KeepLast();
    }
  }

  std::optional<Exported> Find(std::string_view name) const {
    if (routine_) {
      const LocalVariableRec* local = FindLocalVariable(*routine_, name);
      if (!local) return {};
      return Exported{local->Value, local->IsString, true, local->Format, local->Units};
    }
    const VariableRec* variable = module_.Variables.Find(FindVariable(module_, name));
    if (!variable) return {};
    // A MODULE is solved as a copy in the main program.
    const VariableRec* copy =
        module_.ExpandedInline ? MainModule().Variables.Find(variable->SavedState) : nullptr;
    const VariableRec& solved = copy ? *copy : *variable;
    return Exported{solved.IsUnused() ? std::nullopt : std::optional(solved.Value), variable->IsString, false,
                    variable->Format, variable->Units};
  }

  std::string ValueText(const Item& item) const {
    const std::optional<Exported> variable = Find(item.Name);
    if (!variable || !variable->Value) return unquoted_ ? RemoveAll(item.Name, '\'') : item.Name;
    if (!variable->IsString)
      return FormatNumberUngrouped(FormatOfCode(item.FormatCode, *variable), *variable->Value);
    const std::string& text = NameByValue(*variable->Value);
    return unquoted_ ? text : '\'' + text + '\'';
  }

  std::string Line(char separator) const {
    std::vector<std::string> values;
    for (const Item& item : items_) values.push_back(ValueText(item));
    return Join(values, {&separator, 1});
  }

  // It makes a .TXT file a lookup file, whose reader counts the rows.
  std::string LookupHeader() {
    std::vector<std::string> lines;
    for (const Item& item : items_) {
      const std::optional<Exported> variable = Find(item.Name);
      if (!variable) {
        Fail(Msg::ExportVariableNotFound, item.Name);
        item_errors_.KeepLast();
        continue;
      }
      const char letter = LetterOfStyle(variable->IsString ? NumberStyle::String : variable->Format.Style);
      std::string line =
          fmt::format("{}{} {} ", letter, std::to_string(variable->Format.Digits)[0], item.Name);
      if (!variable->Units.empty()) line += fmt::format("[{}]", variable->Units);
      lines.push_back(line.substr(0, kLongestHeaderLine));
    }
    return lines.empty() ? "" : fmt::format("-1 -{}{}{}", lines.size(), kLineEnd, JoinLines(lines));
  }

  bool WriteToFile(const std::string& name, bool append) {
    if (KeptFile* kept = append ? FindKeptFile(name) : nullptr) {
      const std::string line = Line(*SeparatorFor(kept->File)).append(kLineEnd);
      if (kept->Handle.Append(line) != IOError::None) return Fail(Msg::CannotWrite, TextFromPath(kept->File));
      NoteFileWritten(kept->File);
      return true;
    }
    if (!append && !ForgetKeptFile(name)) return false;
    const std::optional<Path> existing = append ? FindExistingFile(name) : std::nullopt;
    const Path file = existing.value_or(PathFromText(name));
    const std::optional<char> separator = SeparatorFor(file);
    if (!separator) return Fail(Msg::ExportExtension);
    std::string contents = !existing && HasExtension(file, ".TXT") ? LookupHeader() : "";
    contents.append(Line(*separator)).append(kLineEnd);
    if (!WriteDataFile(file, contents, existing.has_value())) return false;
    KeepFile(name, file);
    return true;
  }

  bool WriteToClipboard(bool append) const {
    std::string text = append ? TheHost().ClipboardText().value_or("") : "";
    if (!text.empty()) text += kLineEnd;
    return TheHost().SetClipboardText(text + Line(' ')) || Fail(Msg::CannotWrite, "Clipboard");
  }

  ModuleRec& module_;
  RoutineRec* const routine_;
  std::string text_;
  HeldError& item_errors_;
  bool unquoted_ = false;
  std::vector<Item> items_;
};

template <typename Predicate>
bool RunExports(int run, std::span<ExportRequest> requests, Predicate wanted) {
  if (Failed()) return false;
  HeldError item_errors;
  for (ExportRequest& request : requests) {
    const bool owner_exists = request.Module < std::ssize(g_problem.ModuleList);
    if (owner_exists && wanted(request) && !Export(request, item_errors).Run(run)) return false;
  }
  return item_errors.Release();
}

}  // namespace

void ExportDirective(const Directive& directive) {
  const RoutineRec* routine = g_problem.Routines.Find(g_problem.CurrentFunction);
  g_directives.ExportList.push_back(
      {std::string(directive.AfterKeyword()), CurrentModule().Index, routine ? routine->Name : ""});
}

bool DoExports(int run) {
  return RunExports(run, g_directives.ExportList,
                    [](ExportRequest& request) { return !std::exchange(request.DoneByCall, false); });
}

void DoExportsOf(ModuleRec& module) {
  if (g_compile.CheckMode) return;
  RunExports(g_run.TableRunNumber, g_directives.ExportList, [&](ExportRequest& request) {
    if (request.Module != module.Index) return false;
    request.DoneByCall = true;
    return true;
  });
}

bool ExportNow(std::string_view arguments) {
  ExportRequest request = {.Arguments = std::string(arguments)};
  return RunExports(/*run=*/0, {&request, 1}, [](const ExportRequest&) { return true; });
}

ExportFilesKeptOpen::ExportFilesKeptOpen() { g_kept_files.emplace(); }

ExportFilesKeptOpen::~ExportFilesKeptOpen() { g_kept_files.reset(); }

bool ExportFilesKeptOpen::Close() {
  if (!g_kept_files) return true;
  std::optional<Path> unwritten;
  for (auto& [name, kept] : *g_kept_files) {
    if (kept.Handle.Close() != IOError::None && !unwritten) unwritten = kept.File;
  }
  g_kept_files.reset();
  return !unwritten || Failed() || Fail(Msg::CannotWrite, TextFromPath(*unwritten));
}

}  // namespace zor
