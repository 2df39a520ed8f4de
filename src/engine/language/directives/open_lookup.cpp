// $OPENLOOKUP: a file becomes a Lookup table while the equations are read, for those that follow to use.

#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/diagram/diagram.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/language/compiler/names.h"
#include "engine/language/directives/data_directives.h"
#include "engine/language/directives/directive.h"
#include "engine/language/directives/file_arguments.h"
#include "engine/language/directives/item_lists.h"
#include "engine/language/kept_reading.h"
#include "engine/language/reading_inputs.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "engine/tables/files/lookup_files.h"

namespace zor {
namespace {

constexpr std::string_view kBrowseFilter =
    "Text files (*.txt);;ZOR Lookup files (*.lkt);;Comma-Separated Value files (*.csv);;All files (*)";

struct OpenRequest {
  std::string FilePart;  // as written
  std::string ResultVariable;
  std::string NewName;
  std::string FormatFile;
};

// Cuts the switch off the text, with all that follows it, and gives that.
std::string TakeSwitchText(std::string& text, std::string_view name) {
  for (const std::string_view item : SplitItems(text)) {
    if (!StartsWithNoCase(item, name)) continue;
    if (item.size() > name.size() && !Contains("='", item[name.size()])) continue;  // a path
    const size_t start = item.data() - text.data();
    const std::string_view rest = Trim(std::string_view(text).substr(start + name.size()));
    std::string value(Trim(rest.substr(rest.starts_with('=') ? 1 : 0)));
    text.erase(start);
    return value;
  }
  return {};
}

// A string variable without a text stands for its own name.
std::optional<std::string> HeldText(const std::string& written) {
  return NamesStringVariable(written) ? TextOfVariable(CurrentModule(), written) : std::nullopt;
}

std::string TextOf(const std::string& written) {
  return HeldText(written).value_or(StripOuterQuotes(written));
}

OpenRequest ParseRequest(std::string text) {
  OpenRequest request;
  request.FormatFile = TextOf(TakeSwitchText(text, "/FORMAT"));
  request.NewName = Trim(RemoveAll(TextOf(ToUpper(TakeSwitchText(text, "/RENAME"))), '\''));
  request.FilePart = TakeItem(text);
  if (NamesStringVariable(text)) request.ResultVariable = text;
  return request;
}

// "?.CSV" chooses the CSV files at first; without a hint, all files are shown. The kinds of the lookup file
// filter, in its order.
int FilterIndexFor(std::string_view question) {
  constexpr std::string_view kHints[] = {".LKT", ".TXT", ".CSV"};
  for (int kind = 0; kind < std::ssize(kHints); ++kind) {
    if (ContainsNoCase(question, kHints[kind])) return kind;
  }
  return std::ssize(kHints);
}

void UpdateDropDownFileChoice(const Statement& statement, const std::string& question, const Path& file) {
  for (DiagramTextRec& item : g_diagram.TextList) {
    DropDownRec* list = item.DropDown ? &*item.DropDown : nullptr;
    if (!list || list->DropIndex < 0 || list->DropIndex >= std::ssize(list->Entries)) continue;
    std::string& entry = list->Entries[list->DropIndex];
    const size_t found = entry.find(question, FindNoCase(entry, statement.Text));
    if (found == entry.npos) continue;
    item.Text = entry.replace(found, question.size(), '\'' + TextFromPath(file) + '\'');
    return MarkDocumentChanged();
  }
}

// "?" is asked once and then replaced by the answer; "??" is asked at every compile.
std::optional<Path> AskForFile(const Statement& statement, const std::string& question) {
  if (ReadingInCheckMode() || g_reading_inputs.DropDownsRestored) return {};
  std::optional<Path> file = TheHost().ChooseFileToOpen({.Title = "Open Lookup File",
                                                         .Filter = std::string(kLookupFileFilter),
                                                         .FilterIndex = FilterIndexFor(question)});
  if (!file) StopQuietly();
  if (!file || question.starts_with("??")) return file;
  if (statement.Origin == StatementOrigin::Diagram) {
    UpdateDropDownFileChoice(statement, question, *file);
  } else {
    WriteFileChoice(statement, question, *file);
  }
  return file;
}

// The next compile is to open the file that was found in the place of the one that was missing. Where the
// name as written cannot be found in the equation text, the statement is written anew around the file.
void WriteBrowsedFile(const Statement& statement, const std::string& written, const Path& file) {
  if (statement.Origin != StatementOrigin::Text || WriteFileChoice(statement, written, file)) return;
  const std::string_view text = statement.Text;
  const std::string_view arguments = Trim(text.substr(std::min(text.find(' '), text.size())));
  const std::string_view rest = Trim(arguments.substr(FindItemEnd(arguments)));
  std::string rewritten = "$OPENLOOKUP '" + TextFromPath(file) + '\'';
  if (!rest.empty()) rewritten.append(1, ' ').append(rest);
  EditEquationText(statement.Range, rewritten);
  MarkDocumentChanged();
}

std::optional<Path> FindNamedFile(const Statement& statement, const std::string& written) {
  const std::string name = TextOf(written);
  if (name.empty()) return {};
  if (std::optional<Path> file = LocateFile(name)) return file;
  if (g_mode.BatchMode) {
    Fail(Msg::FileNotFound, name);
    return {};
  }
  std::optional<Path> chosen;
  if (ShowMessageBox(MessageText(Msg::BrowseForFileQuestion, name), MessageKind::WarningYesNo) ==
      Answer::Yes) {
    chosen =
        TheHost().ChooseFileToOpen({.Filter = std::string(kBrowseFilter), .Suggestion = PathFromText(name)});
  }
  if (chosen) {
    WriteBrowsedFile(statement, written, *chosen);
  } else {
    StopQuietly();
  }
  return chosen;
}

const TableRec* FindOpenLookupFile(const Path& file, std::string_view new_name) {
  for (const TableRec& table : TablesOf(TableKind::Lookup).Tables) {
    std::error_code ignored;
    const bool named_so = new_name.empty() || EqualsNoCase(table.TableName, new_name);
    if (named_so && std::filesystem::equivalent(table.LookupFileName, file, ignored)) return &table;
  }
  return nullptr;
}

// A file that has changed replaces its table in place, so the codes of the other tables hold.
const TableRec* Load(const Path& file, const OpenRequest& request) {
  const TableRec* loaded = FindOpenLookupFile(file, request.NewName);
  if (loaded && loaded->LookupFileDate == GetFileDateTime(file)) return loaded;

  AddSearchDirectory(file.parent_path());
  std::optional<TableRec> table = ReadLookupTable(TextFromPath(file), request.FormatFile);
  if (!table) {
    if (FailedWith(Msg::Cancelled) || FailedWith(Msg::LookupReadAborted)) g_run.StopRequested = true;
    return nullptr;
  }
  if (loaded) table->TableName = loaded->TableName;
  if (!request.NewName.empty()) table->TableName = request.NewName;
  return &InstallLookupTable(std::move(*table), /*keep_solution=*/true);
}

}  // namespace

void OpenLookupDirective(const Directive& directive) {
  if (RoutineBeingCompiled()) return void(Fail(Msg::DirectiveOnlyInMain, "$OpenLookup"));
  const OpenRequest request = ParseRequest(std::string(directive.Arguments()));
  const std::optional<Path> file = request.FilePart.starts_with('?')
                                       ? AskForFile(directive.Source, request.FilePart)
                                       : FindNamedFile(directive.Source, request.FilePart);
  if (file) NoteFileRead();
  const TableRec* table = file ? Load(*file, request) : nullptr;
  if (!table || request.ResultVariable.empty()) return;

  const std::optional<std::string> name = CheckVariableName(request.ResultVariable);
  if (const int number = name ? MakeKnownVariable(*name, kStateKnown) : 0) {
    CurrentModule().Variables[number].Value = FindOrAddName(table->TableName);
  }
}

}  // namespace zor
