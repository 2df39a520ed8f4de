// $EXPORT: a line of values for each calculation, to a file or the clipboard.

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "engine/core/document_writes.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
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
constexpr size_t kLongestElementName = 30;
// The clipboard's buffer holds 65,000 bytes: the text and two zero bytes.
constexpr size_t kLongestClipboardText = 64'998;

struct Item {
  std::string Name;  // upper case
  std::string FormatCode;
  // The variable that the name was last found as; a table run looks for the same name at every run.
  mutable int Number = 0;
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

// What the text of a $EXPORT asks. It is the same at every run of a table, so a table calculation reads it
// once; only the values, and a file that a string variable names, change from run to run.
struct ExportPlan {
  bool LastRunOnly = false;  // /F
  bool Unquoted = false;     // /Q
  bool Adds = false;         // /A or a spelt-out /APPEND
  bool Replaces = false;     // /C
  std::string Destination;
  bool DestinationIsString = false;     // a string variable whose value names the file
  bool DestinationUnclosed = false;     // its opening quote has no partner
  bool DestinationIsClipboard = false;  // as written; a string variable's value is asked at each run
  std::string ItemText;
  // Read at once unless an item is a range, whose bounds may be variables.
  std::optional<std::vector<Item>> Items;
};

// A file of a table run's exports, by the name that the directive gives.
struct KeptFile {
  KeptFile(const Path& file, char separator) : File(file), Separator(separator), Handle(file) {}

  Path File;
  char Separator;
  AppendingFile Handle;
  std::string Line;  // the room of the last line written, for the next
};

// What a table calculation keeps from run to run while ExportFilesKeptOpen lives.
struct TableRunExports {
  std::map<std::string, KeptFile> Files;
  std::map<std::string, ExportPlan> Plans;  // by the directive's text
};
std::optional<TableRunExports> g_table_run;

KeptFile* FindKeptFile(const std::string& name) {
  if (!g_table_run) return nullptr;
  const auto kept = g_table_run->Files.find(name);
  return kept == g_table_run->Files.end() ? nullptr : &kept->second;
}

// A file that is replaced is a new file, which the handle of the old one would miss.
bool ForgetKeptFile(const std::string& name) {
  if (!g_table_run) return true;
  const auto kept = g_table_run->Files.find(name);
  if (kept == g_table_run->Files.end()) return true;
  const bool closed = kept->second.Handle.Close() == IOError::None;
  const Path file = kept->second.File;
  g_table_run->Files.erase(kept);
  return closed || Fail(Msg::CannotWrite, TextFromPath(file));
}

void KeepFile(const std::string& name, const Path& file, char separator) {
  if (!g_table_run || g_table_run->Files.contains(name)) return;
  const auto kept = g_table_run->Files.try_emplace(name, file, separator).first;
  if (!kept->second.Handle.IsOpen()) g_table_run->Files.erase(kept);
}

// Only a leading /A appends, and it takes its whole item with it, /APPEND too; elsewhere it is an item.
// "/A/Q" is both.
std::string TakeLeadingAppend(std::string& text) {
  if (!StartsWithNoCase(text, "/A")) return "";
  const std::string item = ToUpper(TakeItem(text));
  for (size_t at = 0; at < item.size(); at += 2) {
    if (item[at] != '/' || at + 1 == item.size()) return "A";
  }
  return RemoveAll(item, '/');
}

// The destination as written: a name in quotes, or a file name or string variable without them.
void TakeDestination(std::string& text, ExportPlan& plan) {
  if (!text.starts_with('\'')) {
    plan.Destination = TakeItem(text);
    plan.DestinationIsString = NamesStringVariable(plan.Destination);
    return;
  }
  const size_t close = text.find('\'', 1);
  plan.DestinationUnclosed = close == text.npos;
  if (plan.DestinationUnclosed) return;
  plan.Destination = text.substr(1, close - 1);
  text.erase(0, close + 1);
}

// "X[1..N]", whose bounds are read when it is written.
bool IsRange(std::string_view item) { return item.find("..", item.rfind('\'') + 1) != item.npos; }

// "T:F3" is T in the format F3; a colon inside quotes is part of the name.
Item ItemOf(std::string_view written) {
  const std::string item = ToUpper(written);
  const size_t colon = std::min(item.find(':', item.rfind('\'') + 1), item.size());
  return {item.substr(0, colon), item.substr(std::min(colon + 1, item.size()))};
}

std::optional<std::vector<Item>> ItemsWithoutRanges(std::string_view text) {
  std::vector<Item> items;
  for (const std::string_view written : SplitItems(text)) {
    if (IsRange(written)) return {};
    items.push_back(ItemOf(written));
  }
  return items;
}

ExportPlan ReadPlan(std::string text) {
  ExportPlan plan;
  std::string switches = TakeSwitches(text, "FCQ");
  switches += TakeLeadingAppend(text);
  plan.LastRunOnly = Contains(switches, 'F');
  plan.Unquoted = Contains(switches, 'Q');
  plan.Adds = switches.find('A') != switches.npos;
  plan.Replaces = Contains(switches, 'C');
  TakeDestination(text, plan);
  plan.DestinationIsClipboard = !plan.DestinationIsString && IsClipboardName(plan.Destination);
  plan.Items = ItemsWithoutRanges(text);
  plan.ItemText = std::move(text);
  return plan;
}

// Read once for a table calculation, or into `own` each time outside one.
const ExportPlan& PlanOf(const std::string& text, std::optional<ExportPlan>& own) {
  if (!g_table_run) return own.emplace(ReadPlan(text));
  const auto known = g_table_run->Plans.find(text);
  if (known != g_table_run->Plans.end()) return known->second;
  return g_table_run->Plans.emplace(text, ReadPlan(text)).first->second;
}

// The faults of single items are held back, and do not keep the other exports from being written; an export
// with a faulty item writes nothing, so that its file stays as it was.
class Export {
 public:
  Export(const ExportRequest& request, HeldError& item_errors)
      : module_(*g_problem.ModuleList[request.Module]),
        routine_(g_problem.Routines.Find(request.Routine.empty() ? 0 : FindRoutine(request.Routine))),
        text_(request.Arguments),
        from_macro_(request.FromMacro),
        item_errors_(item_errors) {}

  bool EndedByMessage() const { return ended_by_message_; }

  // False ends the exports of this calculation: after an error, or a message that the user has seen.
  bool Run(int run) {
    std::optional<ExportPlan> own_plan;
    const ExportPlan& plan = PlanOf(text_, own_plan);
    if (plan.LastRunOnly && run > 0 && run != g_run.LastTableRun) return true;
    unquoted_ = plan.Unquoted;
    const bool append = !plan.Replaces && (plan.Adds || (!plan.LastRunOnly && FollowsAnotherRun(run)));

    const std::string* destination = Destination(plan);
    if (!destination) return false;
    if (plan.Items) {
      items_ = *plan.Items;
    } else {
      ReadItems(plan.ItemText);
      items_ = read_items_;
    }
    if (item_failed_) return true;
    const bool to_clipboard =
        plan.DestinationIsString ? IsClipboardName(*destination) : plan.DestinationIsClipboard;
    return to_clipboard ? WriteToClipboard(append) : WriteToFile(*destination, append);
  }

 private:
  // Null after a failure.
  const std::string* Destination(const ExportPlan& plan) const {
    if (plan.DestinationUnclosed) {
      Fail(Msg::MissingSingleQuote);
      return nullptr;
    }
    if (!plan.DestinationIsString) return &plan.Destination;
    const std::optional<Exported> variable = Find(plan.Destination);
    if (variable && variable->Value) return &NameByValue(*variable->Value);
    Fail(Msg::InvalidDirectiveFileName, ToUpper(plan.Destination), "$Export");
    return nullptr;
  }

  void HoldItemError() {
    item_failed_ = item_failed_ || Failed();
    item_errors_.KeepLast();
  }

  void ReadItems(std::string_view text) {
    const ScopedValue bounds_from(g_problem.CurrentModule, &module_);
    for (const std::string_view written : SplitItems(text)) {
      Item item = ItemOf(written);
      if (!IsRange(written)) {
        read_items_.push_back(std::move(item));
      } else if (std::optional<std::vector<std::string>> elements = ExpandItemRange(item.Name)) {
        // The code of "A[1..3]:F0" is not passed on: the elements are written in full.
        for (std::string& element : *elements)
          read_items_.push_back({element.substr(0, kLongestElementName)});
      }
      HoldItemError();
    }
  }

  std::optional<Exported> Find(std::string_view name) const {
    if (routine_) {
      const LocalVariableRec* local = FindLocalVariable(*routine_, name);
      if (!local) return {};
      return Exported{local->Value, local->IsString, true, local->Format, local->Units};
    }
    return ExportedOf(module_.Variables.Find(FindVariable(module_, name)));
  }

  std::optional<Exported> Find(const Item& item) const {
    if (routine_) return Find(item.Name);
    const VariableRec* known = module_.Variables.Find(item.Number);
    if (known && known->UpperName == item.Name) return ExportedOf(known);
    item.Number = FindVariable(module_, item.Name);
    return ExportedOf(module_.Variables.Find(item.Number));
  }

  std::optional<Exported> ExportedOf(const VariableRec* variable) const {
    if (!variable) return {};
    // A MODULE is solved as a copy in the main program.
    const VariableRec* copy =
        module_.ExpandedInline ? MainModule().Variables.Find(variable->SavedState) : nullptr;
    const VariableRec& solved = copy ? *copy : *variable;
    return Exported{solved.IsUnused() ? std::nullopt : std::optional(solved.Value), variable->IsString, false,
                    variable->Format, variable->Units};
  }

  void AppendValue(const Item& item, std::string& line) const {
    const std::optional<Exported> variable = Find(item);
    if (!variable || !variable->Value) {
      line += unquoted_ ? RemoveAll(item.Name, '\'') : item.Name;
    } else if (!variable->IsString) {
      line += FormatNumberUngrouped(FormatOfCode(item.FormatCode, *variable), *variable->Value);
    } else {
      const std::string& text = NameByValue(*variable->Value);
      if (unquoted_) {
        line += text;
      } else {
        line.append(1, '\'').append(text).append(1, '\'');
      }
    }
  }

  void AppendLine(char separator, std::string& line) const {
    for (const Item& item : items_) {
      if (&item != &items_.front()) line += separator;
      AppendValue(item, line);
    }
  }

  std::string Line(char separator) const {
    constexpr size_t kRoomForAValue = 16;
    std::string line;
    line.reserve(items_.size() * kRoomForAValue + kLineEnd.size());
    AppendLine(separator, line);
    return line;
  }

  // It makes a .TXT file a lookup file, whose reader counts the rows.
  std::string LookupHeader() {
    std::vector<std::string> lines;
    for (const Item& item : items_) {
      const std::optional<Exported> variable = Find(item.Name);
      if (!variable) {
        Fail(Msg::ExportVariableNotFound, item.Name);
        HoldItemError();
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
      kept->Line.clear();
      AppendLine(kept->Separator, kept->Line);
      kept->Line.append(kLineEnd);
      if (kept->Handle.Append(kept->Line) != IOError::None)
        return Fail(Msg::CannotWrite, TextFromPath(kept->File));
      NoteFileWritten(kept->File);
      return true;
    }
    if (!append && !ForgetKeptFile(name)) return false;
    const std::optional<Path> existing = append ? FindExistingFile(name) : std::nullopt;
    const Path file = existing.value_or(PathFromText(name));
    const std::optional<char> separator = SeparatorFor(file);
    if (!separator) return Fail(Msg::ExportExtension);
    if (!from_macro_ && !MayDocumentWrite(file, "$EXPORT", kDataTextKinds)) return false;
    std::string contents = !existing && HasExtension(file, ".TXT") ? LookupHeader() : "";
    if (item_failed_) return true;
    contents.append(Line(*separator)).append(kLineEnd);
    if (!WriteDataFile(file, contents, existing.has_value())) return false;
    if (!from_macro_) NoteDocumentWrote(file);
    KeepFile(name, file, *separator);
    return true;
  }

  bool WriteToClipboard(bool append) {
    std::string text = append ? TheHost().ClipboardText().value_or("") : "";
    if (!text.empty()) text += kLineEnd;
    if (text.size() > kLongestClipboardText) {
      ShowMessageBox(MessageText(Msg::NotEnoughMemoryForProcess));
      ended_by_message_ = true;
      return false;
    }
    text += Line(' ');
    text.resize(std::min(text.size(), kLongestClipboardText));
    return TheHost().SetClipboardText(text) || Fail(Msg::CannotWrite, "Clipboard");
  }

  ModuleRec& module_;
  RoutineRec* const routine_;
  const std::string& text_;
  const bool from_macro_;
  HeldError& item_errors_;
  bool item_failed_ = false;
  bool ended_by_message_ = false;
  bool unquoted_ = false;
  std::vector<Item> read_items_;  // when the plan could not read them once
  std::span<const Item> items_;
};

template <typename Predicate>
bool RunExports(int run, std::span<ExportRequest> requests, Predicate wanted) {
  if (Failed()) return false;
  HeldError item_errors;
  for (ExportRequest& request : requests) {
    const bool owner_exists = request.Module < std::ssize(g_problem.ModuleList);
    if (!owner_exists || !wanted(request)) continue;
    Export exporting(request, item_errors);
    if (!exporting.Run(run)) return exporting.EndedByMessage() && item_errors.Release();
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
  ExportRequest request = {.Arguments = std::string(arguments), .FromMacro = true};
  return RunExports(/*run=*/0, {&request, 1}, [](const ExportRequest&) { return true; });
}

ExportFilesKeptOpen::ExportFilesKeptOpen() { g_table_run.emplace(); }

ExportFilesKeptOpen::~ExportFilesKeptOpen() { g_table_run.reset(); }

bool ExportFilesKeptOpen::Close() {
  if (!g_table_run) return true;
  std::optional<Path> unwritten;
  for (auto& [name, kept] : g_table_run->Files) {
    if (kept.Handle.Close() != IOError::None && !unwritten) unwritten = kept.File;
  }
  g_table_run.reset();
  return !unwritten || Failed() || Fail(Msg::CannotWrite, TextFromPath(*unwritten));
}

}  // namespace zor
