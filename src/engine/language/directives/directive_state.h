#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/host.h"
#include "engine/core/substances.h"
#include "engine/language/reader/statement.h"

// What the directives of the last compile ask of the commands and windows.

namespace zor {

struct VariableRec;

struct BookmarkRec {
  std::string Name;  // upper case
  int Line = 0;      // from 1
  int Position = 0;  // of the directive in the equation text
};

// $SHOWWINDOW and $HIDEWINDOW, for the command to carry out after its calculation.
struct WindowChoices {
  ChildWindowTag ShowWindowChoice = ChildWindowTag::None;
  bool ShowNoWindow = false;      // $SHOWWINDOW NONE
  std::string ShowWindowTabName;  // upper case; a tab, a plot or a child diagram
  std::set<ChildWindowTag> HideWindowFlags;
};

struct ExportRequest {
  std::string Arguments;
  // Whose variables it names: those of the routine, if there is one, else those of the set.
  int Module = 0;
  std::string Routine;
  bool DoneByCall = false;  // a call of its set has carried it out in this calculation
  bool FromMacro = false;   // a macro's Export line, which writes where the user's macro says
};

struct SaveRequest {
  std::string Arguments;
  bool IsSaveLookup = false;  // and not $SAVETABLE
  int Module = 0;
  Statement Source;
};

struct DirectiveState {
  std::vector<ExportRequest> ExportList;
  std::vector<SaveRequest> SaveTableList;
  std::vector<BookmarkRec> BookmarkList;  // in text order
  WindowChoices Windows;
  std::string IntegralTableText;  // upper case; empty without $INTEGRALTABLE

  std::set<std::string> RealVariableList;  // upper case: the names that $REAL declares

  // The fluids that $REFERENCE has named, and whether the present compile has met the directive.
  std::map<Substance, bool> ReferenceStateList;

  // Complaints that do not stop the compile, so that a second pass does not repeat them.
  std::set<std::string> ReportedSyntaxErrors;
};
inline DirectiveState g_directives;

// "x" for either part, x_r or x_i, of a variable that $REAL declares.
std::optional<std::string_view> DeclaredRealName(const VariableRec& variable);

}  // namespace zor
