/*
 * Carries out an $INCLUDE by finding the file and choosing a loader by its extension.
 * ProcessInclude takes the name from the directive, looks the file up, falls back on asking the
 * user, and passes the path to Include. Equation files come back as text, while the other accepted
 * kinds change global state such as the routines, settings or default units. An empty result
 * therefore means either that the file was dealt with here or that something failed, and the error
 * state tells which.
 */
#include "engine/language/reader/includes.h"

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/text_items.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/language/attachments.h"
#include "engine/language/directives/file_arguments.h"
#include "engine/language/kept_reading.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "engine/tables/files/table_text.h"
#include "engine/units/default_units.h"

namespace zor {
namespace {

constexpr std::string_view kInclude = "$INCLUDE";
constexpr std::string_view kSeparatorMark = "{$DS";

struct FileKind {
  std::string_view Extension;
  std::string_view Filter;
};

constexpr FileKind kFileKinds[] = {
    {".TXT", "Text files (*.txt)"},
    {".LIB", "ZOR Library files (*.lib)"},
    {".FDL", "FORTRAN DLLs (*.fdl)"},
    {".DLF", "C/Pascal functions (*.dlf)"},
    {".DLP", "C/Pascal procs (*.dlp)"},
    {".VAR", "Variable Info files (*.var)"},
    {".PRF", "ZOR Preference Files (*.prf)"},
    {".UNT", "Units List Files (*.unt)"},
    {".DLL", "ZOR DLL Library files (*.dll)"},
    {".EMF", "ZOR Macro files (*.emf)"},
};

// With the kind of the missing file first.
std::string FilterFor(const Path& missing) {
  std::vector<std::string> filters;
  for (const FileKind& kind : kFileKinds) {
    // For "PUMP.LIB" the library filter moves to the front and the others keep the order of the
    // table.
    filters.emplace(HasExtension(missing, kind.Extension) ? filters.begin() : filters.end(), kind.Filter);
  }
  return Join(filters, ";;");
}

void RenameInText(const Statement& statement, std::string_view old_name, std::string_view new_name) {
  // The search starts behind the directive word, so that a file called "INC" is not found inside
  // "$INCLUDE" itself.
  const size_t found = g_source.Text.find(old_name, statement.Range.Start + kInclude.size());
  // A statement from an included file carries the range of the $INCLUDE that brought it, so an
  // edit there would hit the wrong name. A failed search gives npos, which the comparison with the
  // end of the range also catches.
  if (statement.Origin != StatementOrigin::Text || found >= static_cast<size_t>(statement.Range.End)) return;
  const int start = static_cast<int>(found);
  EditEquationText({start, start + static_cast<int>(old_name.size())}, new_name);
  MarkDocumentChanged();
}

std::optional<Path> BrowseFor(const std::string& name, const Statement& statement) {
  // Nobody can be asked in batch mode, and an empty name or a diagram's statement gets no dialog
  // either: these fail with a message at once.
  if (g_mode.BatchMode || name.empty() || statement.Origin == StatementOrigin::Diagram) {
    Fail(Msg::FileNotFound, name + MessageText(Msg::ReferencedInInclude));
    return {};
  }
  std::optional<Path> chosen;
  if (ShowMessageBox(MessageText(Msg::BrowseForFileQuestion, name), MessageKind::WarningYesNo) ==
      Answer::Yes) {
    const Path missing = PathFromText(name);
    chosen = TheHost().ChooseFileToOpen({.Filter = FilterFor(missing), .Suggestion = missing});
  }
  if (chosen) {
    RenameInText(statement, name, TextFromPath(*chosen));
  } else {
    // Reached both when the user declines to browse and when the file dialog is cancelled.
    StopQuietly();
  }
  return chosen;
}

std::optional<std::string> ReadEquations(const Path& file) {
  const FileText contents = ReadDataText(file);
  if (!contents) {
    ShowIOError(contents.Error, file);
    StopQuietly();
    return {};
  }

  std::string_view text = contents.Text;
  // A file without the mark is taken to use the decimal separator in force.
  char decimal_separator = g_separators.DecimalSeparator;
  if (text.starts_with(kSeparatorMark) && text.size() >= kSeparatorMark.size() + 2) {
    // The mark is followed by the separator and one closing character, hence the 2. "{$DS,}x=1,5"
    // selects the comma and leaves "x=1,5"; a character other than a comma selects the point.
    decimal_separator = text[kSeparatorMark.size()] == ',' ? ',' : '.';
    text.remove_prefix(kSeparatorMark.size() + 2);
  }
  std::vector<std::string> lines = SplitLines(text);
  for (std::string& line : lines) line = ConvertSeparators(line, decimal_separator);
  return JoinLines(lines);
}

void LoadWith(const IncludeLoaders::Loader& loader, const Path& file) {
  // An unset loader means that this kind of file cannot be included, which is reported as a wrong
  // file type.
  if (loader) return loader(file);
  Fail(Msg::IncludeFileType, TextFromPath(file));
}

// Loading a library renumbers the routines, and the directive may stand inside one.
void IncludeLibrary(const Path& file) {
  const RoutineRec* open = g_problem.Routines.Find(g_problem.CurrentFunction);
  // The name is copied before the load, which may replace or move the record. Afterwards `open`
  // serves only as a flag and must not be dereferenced.
  const std::string open_name = open ? open->Name : "";
  LoadWith(g_attachments.Include.Library, file);
  if (open) g_problem.CurrentFunction = FindRoutine(open_name);
}

void IncludePreferences(const Path& file) {
  // Kept for comparison, since loading overwrites the settings. Only a changed unit system asks
  // for a recompile; other preferences just notify the host.
  const UnitSystemRec units = g_settings.Units;
  if (!LoadPreferences(file)) return;
  g_folders.PreferencesPath = file;
  TheHost().SettingsChanged();
  if (units != g_settings.Units) g_problem.RecompileRequested = true;
}

void IncludeDefaultUnits(const Path& file) {
  // Must come before the load, which replaces the contents of g_default_units.
  SaveDefaultUnits();
  if (const IOError error = g_default_units.Load(file); error != IOError::None) ShowIOError(error, file);
}

std::optional<std::string> Include(const Path& file) {
  const std::string extension = UpperExtension(file);
  if (extension == ".ZOR") {
    Fail(Msg::IncludeNeedsTextFile);
  } else if (extension == ".LIB" || extension == ".DLF" || extension == ".DLP" || extension == ".FDL" ||
             extension == ".DLL") {
    IncludeLibrary(file);
  } else if (extension == ".VAR") {
    LoadWith(g_attachments.Include.VariableInfo, file);
  } else if (extension == ".EMF") {
    LoadWith(g_attachments.Include.Macro, file);
  } else if (extension == ".PRF") {
    IncludePreferences(file);
  } else if (extension == ".UNT") {
    IncludeDefaultUnits(file);
  } else {
    // Any extension not listed above, or none at all, is read as equations.
    return ReadEquations(file);
  }
  return {};
}

}  // namespace

bool IsInclude(std::string_view text) { return StartsWithNoCase(text, kInclude); }

std::optional<std::string> ProcessInclude(const Statement& statement) {
  const std::string name = StripOuterQuotes(Trim(std::string_view(statement.Text).substr(kInclude.size())));
  // An empty name and a clipboard name are not looked up but go straight to BrowseFor, like a file
  // that was not found.
  std::optional<Path> file = name.empty() || IsClipboardName(name) ? std::nullopt : LocateFile(name);
  if (!file) file = BrowseFor(name, statement);
  if (!file) return {};
  // A diagram may include nothing but .TXT files, even where the extension has a loader.
  if (statement.Origin == StatementOrigin::Diagram && !HasExtension(*file, ".TXT")) {
    Fail(Msg::IncludeFileType, name);
    return {};
  }
  // Added before the file is processed, so that files it names in turn can be looked for beside
  // it.
  AddSearchDirectory(file->parent_path());
  NoteFileRead();
  return Include(*file);
}

}  // namespace zor
