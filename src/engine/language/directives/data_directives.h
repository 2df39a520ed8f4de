#pragma once

// The directives that exchange data with files and the clipboard. Texts keep their letter case, and errors
// are left pending.

#include <string_view>

namespace zor {

struct Directive;
struct ModuleRec;

void OpenLookupDirective(const Directive& directive);

// $IMPORT acts at once. A macro's import also keeps the values as set by the macro.
void ImportDirective(const Directive& directive);
bool DoImport(std::string_view arguments, bool from_macro);

// $EXPORT, $SAVETABLE and $SAVELOOKUP wait for a solution. `run` is the table run just solved, or 0 after any
// other calculation and once more, for the saves, at the end of a table calculation. Both do nothing while an
// error is pending.
void ExportDirective(const Directive& directive);
void SaveDirective(const Directive& directive);
bool DoExports(int run);
bool DoSaveTables(int run);

// The exports of one MODULE or SUBPROGRAM, after a call of it.
void DoExportsOf(ModuleRec& module);

// One export of the main program's variables, now: the macro command.
bool ExportNow(std::string_view arguments);

// For as long as one lives, a file that $EXPORT adds a line to at every table run is opened once and stays
// open, instead of being looked for and opened again at every run.
class ExportFilesKeptOpen {
 public:
  ExportFilesKeptOpen();
  ~ExportFilesKeptOpen();
  ExportFilesKeptOpen(const ExportFilesKeptOpen&) = delete;
  ExportFilesKeptOpen& operator=(const ExportFilesKeptOpen&) = delete;

  // Closes the files. False, with the error set unless another is pending, when one of them could not be
  // written to the end.
  bool Close();
};

}  // namespace zor
