// $SAVETABLE and $SAVELOOKUP: a table goes to a file after the calculation.

#include "engine/core/document_writes.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/text_items.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/language/compiler/names.h"
#include "engine/language/directives/data_directives.h"
#include "engine/language/directives/directive.h"
#include "engine/language/directives/directive_state.h"
#include "engine/language/directives/file_arguments.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/tables/files/lookup_files.h"
#include "engine/tables/lookup_source.h"

namespace zor {
namespace {

// What one request asks for, parsed anew from its arguments each time DoSaveTables comes to it, so
// string variables count with the text they hold then.
struct Save {
  TableKind Kind = TableKind::Lookup;
  std::string TableName;  // empty for the table that is shown
  std::string FilePart;
  SaveOptions Options;
  bool OnlyAtEnd = false;  // of a table calculation
};

// The forms that SaveLookupTable writes.
constexpr std::string_view kTableFileKinds[] = {".LKT", ".TXT", ".CSV"};

std::string_view DirectiveName(bool is_save_lookup) { return is_save_lookup ? "$SAVELOOKUP" : "$SAVETABLE"; }

// Leaves the file part in `text`.
std::string TakeDesignation(std::string& text, const SaveRequest& request) {
  // Quotes let a designation hold blanks: 'Lookup:My data' out.csv gives LOOKUP:MY DATA and leaves
  // out.csv. The search starts at 1 to pass the opening quote. Without quotes the first blank ends
  // it, so a designation with no file part after it fails.
  const bool quoted = text.starts_with('\'');
  const size_t end = text.find(quoted ? '\'' : ' ', 1);
  if (end == text.npos) {
    Fail(quoted ? Msg::MissingQuote : Msg::EndOfData, ToUpper(text));
    return {};
  }
  std::string designation = ToUpper(quoted ? text.substr(1, end - 1) : text.substr(0, end));
  text = std::string(Trim(text.substr(end + 1)));
  // Only an unquoted designation with a $ is looked up as a string variable; in quotes the $ is
  // part of the name.
  if (quoted || !Contains(designation, '$')) return designation;

  // The request holds the index of its module, which may lie past the end of the present list; the
  // main module then stands in.
  const bool owner_exists = request.Module < std::ssize(g_problem.ModuleList);
  const auto held =
      TextOfVariable(owner_exists ? *g_problem.ModuleList[request.Module] : MainModule(), designation);
  if (!held) Fail(Msg::BadDirectiveString, "table name", designation, DirectiveName(request.IsSaveLookup));
  return ToUpper(held.value_or(""));
}

// Prefixes are compared because a table name may follow, as in LOOKUP:T1. The designation must
// already be in capitals.
std::optional<TableKind> KindOf(std::string_view designation) {
  if (designation.starts_with("INTEGRALTABLE")) return TableKind::Integral;
  if (designation.starts_with("ARRAY")) return TableKind::Arrays;
  if (designation.starts_with("PARAMETRIC")) return TableKind::Parametric;
  if (designation.starts_with("LOOKUP")) return TableKind::Lookup;
  return {};
}

// Works on a copy of the arguments: the switches come out first, then the designation, and what
// remains is the file part. On a fault it returns nothing and leaves the error pending.
std::optional<Save> ParseSaveDirective(const SaveRequest& request) {
  Save save = {.FilePart = request.Arguments};
  const std::string switches = TakeSwitches(save.FilePart, "ENAQFT");
  std::string designation(Trim(TakeDesignation(save.FilePart, request)));
  if (Failed()) return {};
  // $SAVELOOKUP names only the table, so T1 becomes LOOKUP:T1 and takes the same path as
  // $SAVETABLE.
  if (request.IsSaveLookup) designation.insert(0, "LOOKUP:");
  const std::optional<TableKind> kind = KindOf(designation);
  if (!kind) {
    Fail(Msg::CannotCompile,
         std::string(DirectiveName(request.IsSaveLookup)) + ' ' + ToUpper(request.Arguments));
    return {};
  }

  save.Kind = *kind;
  const size_t colon = designation.find(':');
  const bool has_tabs = save.Kind == TableKind::Parametric || save.Kind == TableKind::Lookup;
  // For Arrays and Integral tables a name after the colon is dropped, and the table shown is used.
  if (has_tabs && colon != designation.npos) save.TableName = Trim(designation.substr(colon + 1));
  save.Options = {.LookupTextFormat = request.IsSaveLookup || Contains(switches, 'E'),
                  .HeaderInfo = Contains(switches, 'N'),
                  .Transpose = Contains(switches, 'T'),
                  .Append = Contains(switches, 'A'),
                  .StringsUnquoted = Contains(switches, 'Q')};
  // A Parametric table waits for the end with or without F. F makes an Arrays or Lookup table wait
  // as well, but has no effect on an Integral table.
  save.OnlyAtEnd =
      save.Kind == TableKind::Parametric || (Contains(switches, 'F') && save.Kind != TableKind::Integral);
  return save;
}

// A table that is named becomes the one shown.
const TableRec* SelectTableOf(const Save& save) {
  if (!CurrentTable(save.Kind)) {
    Fail(Msg::TableRequired, TableKindName(save.Kind));
    return nullptr;
  }
  const TableRec* table =
      save.TableName.empty() ? CurrentTable(save.Kind) : RequireTable(save.Kind, save.TableName);
  if (table && table != CurrentTable(save.Kind)) SelectTable(save.Kind, TableNumberOf(*table));
  return table;
}

// Neither the next run nor the next compile will ask again.
void RememberChoice(SaveRequest& request, const std::string& question, const Path& file) {
  // The file part follows the designation, so the last match is the one to replace, even when the
  // table name holds the same characters.
  request.Arguments.replace(request.Arguments.rfind(question), question.size(),
                            '\'' + TextFromPath(file) + '\'');
  const int length = static_cast<int>(g_source.Text.size());
  WriteFileChoice(request.Source, question, file);
  const int growth = static_cast<int>(g_source.Text.size()) - length;
  // Directives further down have moved by the change in length: if ? gives way to 'a.lkt', six
  // characters more, a range of 120 to 140 becomes 126 to 146. Without this their ranges would
  // point at the wrong text.
  for (SaveRequest& other : g_directives.SaveTableList) {
    TextRange& range = other.Source.Range;
    if (range.Start > request.Source.Range.Start) range = {range.Start + growth, range.End + growth};
  }
}

std::optional<Path> AskForFile(SaveRequest& request, const Save& save) {
  const std::optional<Path> chosen = TheHost().ChooseFileToSave(
      {.Title = "Save " + std::string(TableKindName(save.Kind)), .Filter = std::string(kLookupFileFilter)});
  if (!chosen) return {};
  const Path file = WithDefaultExtension(*chosen, ".lkt");
  AddSearchDirectory(file.parent_path());
  if (!save.FilePart.starts_with("??"))
    RememberChoice(request, save.FilePart.substr(0, save.FilePart.find(' ')), file);
  return file;
}

std::optional<Path> NamedFile(const Save& save, const TableRec& table) {
  const std::optional<std::string> name =
      NamesStringVariable(save.FilePart) ? TextOfVariable(MainModule(), save.FilePart) : save.FilePart;
  if (!name) {
    ShowMessageBox(MessageText(Msg::NotDefined, ToUpper(save.FilePart)));
    return {};
  }
  Path file = PathFromText(RemoveAll(*name, '\''));
  if (save.Kind == TableKind::Lookup) file = WithDefaultExtension(file, ".lkt");
  // The bare name of the file that the table came from means that file, wherever it is.
  const bool is_origin =
      !file.empty() && EqualsNoCase(file.native(), table.LookupFileName.filename().native());
  // A table read from /a/data.lkt is written back there when the directive says data.lkt;
  // b/data.lkt is taken as written, since the whole path is compared with the bare name.
  return is_origin ? table.LookupFileName : file;
}

// A directive that makes no sense costs only its own save.
void TurnErrorIntoWarning() {
  const ScopedValue<StatementRec*> no_equation(g_warnings.WarningSource, nullptr);
  AddWarning(PendingErrorText());
  ClearError();
  g_error.ErrorHelpContext = 0;
}

}  // namespace

void SaveDirective(const Directive& directive) {
  const bool is_save_lookup = directive.Keyword == "SAVELOOK";
  if (RoutineBeingCompiled()) return void(Fail(Msg::DirectiveOnlyInMain, DirectiveName(is_save_lookup)));
  // Nothing is saved yet. The source goes along so that a chosen file can be written back into the
  // text.
  g_directives.SaveTableList.push_back(
      {std::string(directive.Arguments()), is_save_lookup, CurrentModule().Index, directive.Source});
}

bool DoSaveTables(int run) {
  if (Failed()) return false;
  HeldError error;
  for (SaveRequest& request : g_directives.SaveTableList) {
    const std::optional<Save> save = ParseSaveDirective(request);
    if (save && save->OnlyAtEnd && run > 0) continue;
    const TableRec* table = save ? SelectTableOf(*save) : nullptr;
    if (!table) {
      TurnErrorIntoWarning();
      continue;
    }
    const bool asks = save->FilePart.starts_with('?');
    // No dialog is opened in check mode. The loop ends here, so the requests after this one are
    // not carried out either.
    if (asks && g_compile.CheckMode) break;
    // A file that the person chose is theirs; one that the document names is the document's.
    const std::optional<Path> file = asks ? AskForFile(request, *save) : NamedFile(*save, *table);
    const bool may_write =
        file && (asks || MayDocumentWrite(*file, DirectiveName(request.IsSaveLookup), kTableFileKinds));
    // A file is noted as written by the document only if the document named it and the save
    // succeeded.
    if (may_write && SaveLookupTable(*file, *table, save->Options) && !asks) NoteDocumentWrote(*file);
    error.KeepLast();
  }
  return error.Release();
}

}  // namespace zor
