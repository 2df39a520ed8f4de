#pragma once

// One statement as a tree, for showing it typeset. The precedence is the compiler's, so the tree says what
// the equation means; it never fails, and what it cannot structure stays as text.

#include <string>
#include <string_view>
#include <vector>

namespace zor {

struct BuiltInFunctionRec;

enum class NodeKind {
  Text,           // what could not be structured, as written
  Number,         // Text as typed, with its Units
  String,         // Text without the quotes
  Name,           // a variable, or an element x[i] with the subscript as written
  Call,           // Text(Children); Function is the catalogue's entry, null for a routine
  NamedArgument,  // Text=Children[0], such as T=300 in a property call
  Negate,         // -Children[0]
  Not,            // NOT Children[0]
  Binary,         // Children[0] Text Children[1], Text one of + - * / ^
  Logical,        // AND or OR
  Relation,       // = < > <= >= <> :=
  Group,          // (Children[0]), with Units when the parenthesis carries some
  Series,         // SUM or PRODUCT: term, index, first, last
  Integral,       // the integrand, the variable, and the limits when they are given
  Line,           // a keyword line: Word and expression nodes in the order written
  Word,           // IF, THEN, ELSE, REPEAT, UNTIL, CALL, END, ...
};

struct StatementNode {
  NodeKind Kind = NodeKind::Text;
  std::string Text;
  std::string Units;  // of a number or a group, without the brackets
  std::vector<StatementNode> Children;
  const BuiltInFunctionRec* Function = nullptr;
  int OutputsFrom = -1;  // of a call with ":": the first child that is an output

  bool operator==(const StatementNode& other) const {
    return Kind == other.Kind && Text == other.Text && Units == other.Units && Children == other.Children &&
           OutputsFrom == other.OutputsFrom;
  }
};

// The statement's text, with its comments already removed.
StatementNode ParseStatement(std::string_view text);

// The compact text of a tree, fully bracketed, for tests and for a look in the debugger.
std::string DescribeTree(const StatementNode& node);

}  // namespace zor
