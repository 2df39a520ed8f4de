// $IMPORT: values for variables from a text file or the clipboard, while the equations are read.

#include <algorithm>

#include "engine/core/file_search.h"
#include "engine/core/host.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/equations/macro_set.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/names.h"
#include "engine/language/directives/data_directives.h"
#include "engine/language/directives/directive.h"
#include "engine/language/directives/file_arguments.h"
#include "engine/language/directives/item_lists.h"
#include "engine/language/kept_reading.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"
#include "engine/tables/files/table_text.h"

namespace zor {
namespace {

// A check need not have the data at hand. A table calculation compiles in check mode too, and does need them.
bool OnlyChecking() { return ReadingInCheckMode() && g_run.TableRunName.empty(); }

// The name as given is tried first, then the search folders in their order; the first hit wins.
std::optional<Path> FindImportFile(const std::string& name) {
  if (std::optional<Path> file = LocateFile(name)) return file;
  for (const Path& folder : g_folders.SearchFolders) {
    if (std::optional<Path> file = FindFile(folder / PathFromText(name))) return file;
  }
  return {};
}

// Nothing, and perhaps no error, when there is no text.
std::optional<std::string> ReadSource(const std::string& name) {
  if (IsClipboardName(name)) {
    std::optional<std::string> text = TheHost().ClipboardText();
    if (text && !text->empty()) return text;
    // In a check an empty clipboard gives nothing and raises no error, which DoImport treats as
    // success. A missing file is an error in either mode.
    if (!OnlyChecking()) Fail(Msg::NoTextOnClipboard);
    return {};
  }
  const std::optional<Path> file = FindImportFile(name);
  if (!file) {
    Fail(Msg::FileNotFound, name);
    return {};
  }
  FileText contents = ReadDataText(*file);
  if (contents) return std::move(contents.Text);
  Fail(Msg::UnexpectedReadError, static_cast<int>(contents.Error), name);
  return {};
}

// The n of a leading "/SKIPLINE=n", or 0.
int TakeSkippedLines(std::string& items) {
  if (!StartsWithNoCase(items, "/SKIPLINE")) return 0;
  const std::string item = TakeItem(items);
  const size_t equals = item.find('=');
  const std::optional<int> count =
      equals == item.npos ? std::nullopt : StrToIntGrouped(item.substr(equals + 1));
  if (!count) Fail(Msg::DirectiveSyntax, "$IMPORT");
  // A missing or unreadable number has raised an error by now and gives 0. A negative one is
  // raised to 0, because ValueReader uses the result as an index into its lines.
  return std::max(count.value_or(0), 0);
}

// The values of a text, however they are spread over its lines. An empty line ends them.
class ValueReader {
 public:
  ValueReader(std::string source, std::string_view text, int skipped)
      : source_(std::move(source)), lines_(SplitLines(text)), next_(skipped) {
    TakeLine();
  }

  void Import(const std::string& name, bool from_macro) {
    // An empty line_ means that the current line is used up. One more is taken, and if that is
    // blank too, this name gets no value.
    if (line_.empty()) TakeLine();
    if (line_.empty()) return FailAtEnd();
    // The value is taken before the name is checked, so a bad name still uses up its own value.
    // With 1 2 3 for A, a bad name and C, C still gets 3.
    const std::string text = ExtractFirstItem(line_);
    const std::optional<std::string> checked = CheckVariableName(name);
    const int number = checked ? MakeKnownVariable(*checked, kStateImported) : 0;
    if (number == 0) return;

    VariableRec& variable = CurrentModule().Variables[number];
    // The variable has to exist by now, as its type decides how the text is read. A string is
    // stored as its position in the string table.
    const std::optional<Real> value =
        variable.IsString ? FindOrAddName(StripOuterQuotes(text)) : NumberInFile(text);
    if (!value) {
      if (!OnlyChecking()) Fail(Msg::IllegalCharacterInFile, ParseNumber(text).Code, text, source_);
    } else if (from_macro) {
      SetByMacro(number, *value);
    } else {
      variable.Value = *value;
    }
  }

 private:
  // Trailing blanks are cut, so a line of spaces counts as empty, just like reading past the last
  // line.
  void TakeLine() { line_ = next_ < lines_.size() ? TrimRight(lines_[next_++]) : ""; }

  void FailAtEnd() const {
    const bool clipboard = IsClipboardName(source_);
    Fail(clipboard && OnlyChecking() ? Msg::Cancelled : Msg::EndOfData, clipboard ? "Clipboard" : source_);
  }

  const std::string source_;
  const std::vector<std::string> lines_;
  size_t next_;
  std::string line_;
};

}  // namespace

bool DoImport(std::string_view arguments, bool from_macro) {
  std::string items(arguments);
  const std::string written = TakeItem(items);
  const std::optional<std::string> source =
      NamesStringVariable(written) ? TextOfVariable(CurrentModule(), written) : StripOuterQuotes(written);
  if (!source) return Fail(Msg::InvalidDirectiveFileName, written, "$Import");
  const std::optional<std::string> text = ReadSource(*source);
  if (!text) return !Failed();
  // The arguments are used up from the front: the source, an optional /SKIPLINE, then the names.
  // TakeSkippedLines shortens items, so it has to run before they are split below.
  ValueReader reader(*source, *text, TakeSkippedLines(items));
  if (Failed()) return false;

  HeldError error;
  for (const std::string_view item : SplitItems(items)) {
    const auto names = Contains(item, "..") ? ExpandItemRange(item) : std::vector{std::string(item)};
    // MakeKnownVariable gives 0 while an error is pending, so each error is set aside before the
    // next name is tried. The remaining names still get their values, and the last error is the
    // one reported.
    error.KeepLast();
    for (const std::string& name : names.value_or(std::vector<std::string>())) {
      reader.Import(name, from_macro);
      error.KeepLast();
    }
  }
  return error.Release();
}

// The result of DoImport can be dropped here, since a failure stays behind as the pending error.
void ImportDirective(const Directive& directive) {
  const ModuleRec& module = CurrentModule();
  if (RoutineBeingCompiled() || !(module.IsMain() || module.IsSubprogram)) {
    Fail(Msg::DirectiveOnlyInMainOrSubprogram, "$IMPORT");
  } else {
    DoImport(directive.AfterKeyword(), /*from_macro=*/false);
  }
}

}  // namespace zor
