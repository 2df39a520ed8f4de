#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/language/reader/statement.h"

namespace zor {

inline constexpr int kIfDirectiveHelp = 432;
inline constexpr int kDoLastHelp = 464;

// The stretches of one text that its directives switch off or put aside.
struct Sections {
  struct OpenIf {
    Statement Source;
    bool Active = true;
  };
  std::vector<OpenIf> IfStack;
  int SkippedIfDepth = 0;  // of the $IFs inside a branch that is off

  bool DoLastSeen = false;
  bool InDoLastBlock = false;
  Statement DoLastStart;
  std::vector<Statement> DoLastLines;

  bool IfActive() const { return IfStack.empty() || IfStack.back().Active; }
};

// A statement that begins with "$", as its handler gets it. The texts keep their letter case.
struct Directive {
  const Statement& Source;
  std::string_view Keyword;  // the letters that it was recognised by: "WARN" for $WARNINGS
  Sections& TextSections;

  std::string_view Text() const;          // without the "$"
  std::string_view AfterKeyword() const;  // trimmed
  std::string_view Arguments() const;     // from the first blank on, trimmed
};

// Carries the statement out if it is a directive, and tells whether it was. An error is left pending.
bool ProcessDirective(const Statement& statement, Sections& sections);

// Withdraws what the directives of the last reading of the equation text asked for.
void BeginDirectives();

}  // namespace zor
