#pragma once

#include <string>
#include <vector>

#include "engine/equations/source_text.h"
#include "engine/language/directives/directive.h"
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
  // Also colours the text.
  bool ReadEquationText();

  // Only the routines and modules count.
  bool ReadLibrary(std::string_view text, LibrarySource library);

  bool ReadStatements(const std::vector<Statement>& statements);

  const Sections& TextSections() const { return sections_; }

 private:
  // `stand_in` gives the statements of another text their place.
  void ReadAll(StatementScanner& scanner, const Statement* stand_in);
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
  bool main_equations_begun_ = false;
  bool including_ = false;
  std::vector<ColorSpan> colors_;
};

}  // namespace zor
