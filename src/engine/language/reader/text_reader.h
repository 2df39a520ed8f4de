#pragma once

#include <string>
#include <vector>

#include "engine/equations/source_text.h"
#include "engine/language/directives/directive.h"
#include "engine/language/reader/diagram_lines.h"
#include "engine/language/reader/duplicate_loops.h"
#include "engine/language/reader/if_converter.h"
#include "engine/language/reader/library_source.h"
#include "engine/language/reader/statement_scanner.h"

namespace zor {

// One reading of one text: hands each statement to whatever compiles or carries it out.
//
// A reading stops at its first error, which stays pending with its place in g_compile.Place. In the first
// pass an error that a second pass may cure is dropped instead, and that pass is asked for.
class TextReader {
 public:
  // Also colours the text. The diagram's lines are read as if they followed the first equation of the main
  // program, which is to say after all the routines and modules.
  bool ReadEquationText(std::deque<DiagramLine> diagram_lines);

  // Only the routines and modules count.
  bool ReadLibrary(std::string_view text, LibrarySource library);

  bool ReadStatements(const std::vector<Statement>& statements);

  const Sections& TextSections() const { return sections_; }

  // The diagram's statement that the pending error belongs to; empty when it belongs to none.
  const std::string& FailedDiagramLine() const { return failed_diagram_line_; }

 private:
  // `stand_in` gives the statements of another text their place.
  void ReadAll(StatementScanner& scanner, const Statement* stand_in);
  void ReadDiagramLines();
  void ProcessStatement(const Statement& statement, bool may_include);
  void Route(const Statement& statement, bool may_include);
  void Collect(const Statement& statement);
  void Include(const Statement& statement);
  bool RouteBlockLine(const Statement& statement);
  void EndBlock(const Statement& end);
  void DeferError(const Statement& statement);
  void CheckNothingIsOpen();
  bool Finish();
  void Color(const Statement& statement, TextClass text_class);

  Sections sections_;
  IfConverter ifs_;
  DuplicateLoops loops_{ifs_};
  LibrarySource library_;
  Statement block_header_;  // of the routine or module being read
  std::deque<DiagramLine> diagram_lines_;
  std::string failed_diagram_line_;
  std::string including_;  // the $INCLUDE of the file of equations being read
  std::vector<ColorSpan> colors_;
};

}  // namespace zor
