/*
 * Turns one statement's text into a tree for typesetting, and writes a tree out as compact text.
 * ParseStatement has Lexer cut the trimmed text into tokens and splits these at a label and at
 * keywords into segments. Each segment goes to a Parser, whose rules call one another from the
 * loosest binding to the tightest and share one position. A failed rule passes null up to
 * ExpressionOf, which keeps the segment's source text, found by the offsets in its tokens.
 */
#include "engine/reports/statement_tree.h"

#include <array>
#include <optional>

#include "engine/core/function_catalogue.h"
#include "engine/core/separators.h"
#include "engine/platform/text.h"
#include "engine/properties/framework/property_table.h"

namespace zor {
namespace {

enum class Lexeme { Number, Name, String, Operator, Open, Close, Separator, Colon, End };

// Start and End are offsets into the trimmed statement, End one past the token and its units
// bracket. TextOf needs them because Text may differ from what was typed: a string loses its
// quotes and "**" becomes "^".
struct Lexed {
  Lexeme Kind = Lexeme::End;
  std::string Text;
  std::string Units;
  size_t Start = 0;
  size_t End = 0;
};

// Tried before the single characters; otherwise "<=" would be read as "<" and "=", and ":=" as a
// colon and an equals sign.
constexpr std::array<std::string_view, 7> kTwoCharacterOperators = {"<=", ">=", "<>", ":=", "**", "=<", "=>"};

// The words that begin or divide the lines of routines and block headers.
constexpr std::string_view kKeywords[] = {"IF",       "THEN",      "ELSE",   "ENDIF",      "END",
                                          "REPEAT",   "UNTIL",     "CALL",   "GOTO",       "RETURN",
                                          "FUNCTION", "PROCEDURE", "MODULE", "SUBPROGRAM", "DUPLICATE"};

constexpr size_t kMostTokens = 2000;

bool IsNameCharacter(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_' || c == '|' || c == '$' || c == '#';
}

// The whole token has to match, in either case, so ENDING or END[1] is an ordinary name.
bool IsKeyword(const Lexed& token) {
  if (token.Kind != Lexeme::Name) return false;
  for (const std::string_view keyword : kKeywords) {
    if (EqualsNoCase(token.Text, keyword)) return true;
  }
  return false;
}

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  std::optional<std::vector<Lexed>> Tokens() {
    std::vector<Lexed> tokens;
    while (true) {
      while (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) <= ' ') ++at_;
      if (at_ >= text_.size()) break;
      std::optional<Lexed> token = Next();
      if (!token) return std::nullopt;
      tokens.push_back(std::move(*token));
    }
    // The End token lets Parser::Peek and StartsSegment look past the last real token without
    // leaving the list.
    tokens.push_back({Lexeme::End, "", "", text_.size(), text_.size()});
    return tokens;
  }

 private:
  std::optional<Lexed> Next() {
    const size_t start = at_;
    const char c = text_[at_];
    if (IsDigitChar(c)) return Make(Lexeme::Number, start, NumberEnd());
    if (IsLetter(c)) return Make(Lexeme::Name, start, NameEnd());
    if (c == '\'') {
      const size_t close = text_.find('\'', at_ + 1);
      if (close == text_.npos) return std::nullopt;
      at_ = close + 1;
      return Lexed{Lexeme::String, std::string(text_.substr(start + 1, close - start - 1)), "", start, at_};
    }
    if (c == '(') return Make(Lexeme::Open, start, at_ + 1);
    if (c == ')') return Make(Lexeme::Close, start, at_ + 1);
    for (const std::string_view op : kTwoCharacterOperators) {
      if (text_.substr(at_).starts_with(op)) return Make(Lexeme::Operator, start, at_ + 2);
    }
    if (c == g_separators.ListSeparator) return Make(Lexeme::Separator, start, at_ + 1);
    if (c == ':') return Make(Lexeme::Colon, start, at_ + 1);
    if (Contains("+-*/^=<>", c)) return Make(Lexeme::Operator, start, at_ + 1);
    return std::nullopt;
  }

  // Takes text_[start, end) as a token and moves at_ past it; units after a number or a closing
  // parenthesis move at_ and the token's End further. Operators with two spellings get one form
  // here, so the parser need not know both.
  Lexed Make(Lexeme kind, size_t start, size_t end) {
    at_ = end;
    Lexed token{kind, std::string(text_.substr(start, end - start)), "", start, end};
    if (kind == Lexeme::Number || kind == Lexeme::Close) TakeUnits(token);
    if (token.Text == "**") token.Text = "^";
    if (token.Text == "=<") token.Text = "<=";
    if (token.Text == "=>") token.Text = ">=";
    return token;
  }

  // A number's units follow it in brackets, with or without a blank between.
  void TakeUnits(Lexed& token) {
    // A separate index skips the blanks, so at_ stays put when no units follow. In "5 [m" the
    // bracket is not closed: the number ends at 5, Next then meets a "[" it cannot read, and the
    // whole statement becomes text.
    size_t look = at_;
    while (look < text_.size() && text_[look] == ' ') ++look;
    if (look >= text_.size() || text_[look] != '[') return;
    const size_t close = text_.find(']', look);
    if (close == text_.npos) return;
    token.Units = std::string(Trim(text_.substr(look + 1, close - look - 1)));
    at_ = token.End = close + 1;
  }

  // Finds the end without moving at_. In "1E-3" the E is accepted because a sign follows it, and
  // the minus because a digit and an E stand before it. In "2E" nothing follows the E, so the
  // number is 2 and E starts a name.
  size_t NumberEnd() const {
    size_t end = at_;
    while (end < text_.size()) {
      const char c = text_[end];
      // The sign of an exponent follows an "E" that follows a digit: 1E-3, but not the name E.
      const bool exponent_sign = (c == '+' || c == '-') && end >= at_ + 2 && ToUpper(text_[end - 1]) == 'E' &&
                                 IsDigitChar(text_[end - 2]);
      const bool exponent = ToUpper(c) == 'E' && end + 1 < text_.size() &&
                            (IsDigit(text_[end + 1]) || text_[end + 1] == '+' || text_[end + 1] == '-');
      // A time such as 10:30:00.
      const bool time =
          c == ':' && end + 1 < text_.size() && IsDigit(text_[end + 1]) && text_.substr(end, 2) != ":=";
      if (!IsDigitChar(c) && !exponent_sign && !exponent && !time) break;
      ++end;
    }
    // An angle unit directly after the digits belongs to the number, so 30deg is one token. In
    // 30degree the next character continues a name, and the number stops at 30.
    for (const std::string_view angle : {"deg", "rad"}) {
      if (StartsWithNoCase(text_.substr(end), angle) &&
          (end + 3 == text_.size() || !IsNameCharacter(text_[end + 3]))) {
        return end + 3;
      }
    }
    return end;
  }

  // A bracket directly after the name is its subscript, taken in up to the first "]", so x[i,j] is
  // one name and its comma splits no arguments. In "x [i]" the bracket is not taken, and in
  // x[a[1]] a "]" is left over; both statements fall back to text.
  size_t NameEnd() const {
    size_t end = at_;
    while (end < text_.size() && IsNameCharacter(text_[end])) ++end;
    if (end < text_.size() && text_[end] == '[') {
      const size_t close = text_.find(']', end);
      if (close != text_.npos) end = close + 1;
    }
    return end;
  }

  std::string_view text_;
  size_t at_ = 0;
};

StatementNode Leaf(NodeKind kind, std::string text) {
  StatementNode node;
  node.Kind = kind;
  node.Text = std::move(text);
  return node;
}

StatementNode Inner(NodeKind kind, std::string text, std::vector<StatementNode> children) {
  StatementNode node = Leaf(kind, std::move(text));
  node.Children = std::move(children);
  return node;
}

bool IsWord(const Lexed& token, std::string_view word) {
  return token.Kind == Lexeme::Name && EqualsNoCase(token.Text, word);
}

bool IsRelation(const Lexed& token) {
  if (token.Kind != Lexeme::Operator) return false;
  for (const std::string_view op : {"=", "<", ">", "<=", ">=", "<>", ":="}) {
    if (token.Text == op) return true;
  }
  return false;
}

// Recursive descent over tokens[first, last). Each rule returns null on what it cannot read, and the caller
// then keeps the text.
class Parser {
 public:
  // The parser keeps a reference to the tokens and a view of the text, so both must outlive it.
  Parser(std::string_view text, const std::vector<Lexed>& tokens, size_t first, size_t last)
      : text_(text), tokens_(tokens), at_(first), last_(last) {}

  // A reading counts only when it uses up the range. In "a b" the rules stop after a, so the
  // result is null and not half of the text.
  std::optional<StatementNode> Whole() {
    std::optional<StatementNode> node = Condition();
    if (!node || at_ != last_) return std::nullopt;
    return node;
  }

 private:
  // Past the range this gives the End token, even where more tokens follow, as they do after the
  // inside of a parenthesis. No rule accepts End, so the loops stop there.
  const Lexed& Peek(size_t ahead = 0) const {
    return at_ + ahead < last_ ? tokens_[at_ + ahead] : tokens_.back();
  }
  bool AtOperator(std::string_view op) const { return Peek().Kind == Lexeme::Operator && Peek().Text == op; }

  // The entry rule, since OR binds loosest: a OR b AND c becomes (OR a (AND b c)). Here and in the
  // rules below, success leaves at_ on the first token not taken, and an operator without a right
  // side gives null.
  std::optional<StatementNode> Condition() {
    std::optional<StatementNode> left = Conjunction();
    while (left && IsWord(Peek(), "OR")) {
      ++at_;
      std::optional<StatementNode> right = Conjunction();
      if (!right) return std::nullopt;
      left = Inner(NodeKind::Logical, "OR", {std::move(*left), std::move(*right)});
    }
    return left;
  }

  std::optional<StatementNode> Conjunction() {
    std::optional<StatementNode> left = Negation();
    while (left && IsWord(Peek(), "AND")) {
      ++at_;
      std::optional<StatementNode> right = Negation();
      if (!right) return std::nullopt;
      left = Inner(NodeKind::Logical, "AND", {std::move(*left), std::move(*right)});
    }
    return left;
  }

  // NOT takes a whole comparison, so NOT a = b negates the equality and not just a. The call to
  // itself allows NOT NOT a.
  std::optional<StatementNode> Negation() {
    if (!IsWord(Peek(), "NOT")) return Comparison();
    ++at_;
    std::optional<StatementNode> operand = Negation();
    if (!operand) return std::nullopt;
    return Inner(NodeKind::Not, "NOT", {std::move(*operand)});
  }

  std::optional<StatementNode> Comparison() {
    std::optional<StatementNode> left = Sum();
    if (!left || !IsRelation(Peek())) return left;
    const std::string op = tokens_[at_++].Text;
    std::optional<StatementNode> right = Comparison();  // b = a < 2 gives b the truth of a < 2
    if (!right) return std::nullopt;
    return Inner(NodeKind::Relation, op, {std::move(*left), std::move(*right)});
  }

  // The tree so far becomes the left side of the next operator, which groups to the left: 10-4-3
  // is (- (- 10 4) 3), or 3, where grouping to the right would give 9.
  std::optional<StatementNode> Sum() {
    std::optional<StatementNode> left = Product();
    while (left && (AtOperator("+") || AtOperator("-"))) {
      const std::string op = tokens_[at_++].Text;
      std::optional<StatementNode> right = Product();
      if (!right) return std::nullopt;
      left = Inner(NodeKind::Binary, op, {std::move(*left), std::move(*right)});
    }
    return left;
  }

  std::optional<StatementNode> Product() {
    std::optional<StatementNode> left = Signed();
    while (left && (AtOperator("*") || AtOperator("/"))) {
      const std::string op = tokens_[at_++].Text;
      std::optional<StatementNode> right = Signed();
      if (!right) return std::nullopt;
      left = Inner(NodeKind::Binary, op, {std::move(*left), std::move(*right)});
    }
    return left;
  }

  // A sign binds less tightly than "^": -x^2 is -(x^2), as the compiler has it.
  std::optional<StatementNode> Signed() {
    if (AtOperator("+")) {
      ++at_;
      return Signed();
    }
    if (!AtOperator("-")) return Power();
    ++at_;
    std::optional<StatementNode> operand = Signed();
    if (!operand) return std::nullopt;
    return Inner(NodeKind::Negate, "-", {std::move(*operand)});
  }

  // Powers group to the left, as the compiler evaluates them.
  std::optional<StatementNode> Power() {
    std::optional<StatementNode> left = Primary();
    while (left && AtOperator("^")) {
      ++at_;
      // Primary reads no sign, so a signed exponent goes to Signed, which also takes the powers
      // after it: 2^-3^2 is 2^(-(3^2)), while 2^3^2 is (2^3)^2, or 64.
      std::optional<StatementNode> right = AtOperator("-") || AtOperator("+") ? Signed() : Primary();
      if (!right) return std::nullopt;
      left = Inner(NodeKind::Binary, "^", {std::move(*left), std::move(*right)});
    }
    return left;
  }

  std::optional<StatementNode> Primary() {
    const Lexed& token = Peek();
    switch (token.Kind) {
      case Lexeme::Number: {
        ++at_;
        StatementNode node = Leaf(NodeKind::Number, token.Text);
        node.Units = token.Units;
        return node;
      }
      case Lexeme::String:
        ++at_;
        return Leaf(NodeKind::String, token.Text);
      case Lexeme::Open:
        return Parenthesis();
      case Lexeme::Name:
        ++at_;
        if (Peek().Kind == Lexeme::Open) return CallOf(token.Text);
        return Leaf(NodeKind::Name, token.Text);
      default:
        return std::nullopt;
    }
  }

  // The inside gets its own parser, which ends at the matching parenthesis and has to read all of
  // it; "()" therefore gives null. That parser moves its own position, so at_ is set past the
  // closing token here.
  std::optional<StatementNode> Parenthesis() {
    const std::optional<size_t> close = Closing();
    if (!close) return std::nullopt;
    ++at_;
    Parser inside(text_, tokens_, at_, *close);
    std::optional<StatementNode> content = inside.Whole();
    if (!content) return std::nullopt;
    at_ = *close + 1;
    StatementNode group = Inner(NodeKind::Group, "", {std::move(*content)});
    group.Units = tokens_[*close].Units;
    return group;
  }

  // The token that closes the parenthesis at the current one.
  std::optional<size_t> Closing() const {
    // Expects at_ on the opening parenthesis, which raises depth to 1, so the first return to 0 is
    // its partner. Null means that it is not closed within the range.
    int depth = 0;
    for (size_t i = at_; i < last_; ++i) {
      if (tokens_[i].Kind == Lexeme::Open) ++depth;
      if (tokens_[i].Kind == Lexeme::Close && --depth == 0) return i;
    }
    return std::nullopt;
  }

  // Arguments are split at the top-level separators; a colon divides the inputs of a call from its outputs.
  std::optional<StatementNode> CallOf(const std::string& name) {
    const std::optional<size_t> close = Closing();
    if (!close) return std::nullopt;
    StatementNode call = Leaf(NodeKind::Call, name);
    call.Function = FindBuiltInFunction(name);
    if (!call.Function) call.Function = FindPropertyFunction(name);
    // The loop takes in the closing parenthesis because that ends the last argument. Separators in
    // nested parentheses have a depth above 0 and are passed over, so f(g(a,b),c) has two
    // arguments.
    size_t start = at_ + 1;
    int depth = 0;
    for (size_t i = start; i <= *close; ++i) {
      const Lexed& token = tokens_[i];
      if (token.Kind == Lexeme::Open) ++depth;
      if (token.Kind == Lexeme::Close) --depth;
      const bool ends =
          i == *close || (depth == 0 && (token.Kind == Lexeme::Separator || token.Kind == Lexeme::Colon));
      if (!ends) continue;
      // f() yields a call without children. An empty place before a separator, as in f(,a), does
      // go to ArgumentOf, which fails and takes the call with it.
      if (i > start || token.Kind != Lexeme::Close) {
        std::optional<StatementNode> argument = ArgumentOf(start, i);
        if (!argument) return std::nullopt;
        call.Children.push_back(std::move(*argument));
      }
      // In f(a,b:c) two children are stored when the colon comes, so OutputsFrom is 2, the index
      // that c then gets.
      if (token.Kind == Lexeme::Colon) call.OutputsFrom = static_cast<int>(call.Children.size());
      start = i + 1;
    }
    at_ = *close + 1;
    return SpecialForm(std::move(call));
  }

  // T=300 inside a call becomes a NamedArgument and not a Relation. The test wants a bare name
  // directly before the "=", so a+b=3 is still read as an equation.
  std::optional<StatementNode> ArgumentOf(size_t first, size_t last) const {
    if (last - first >= 2 && tokens_[first].Kind == Lexeme::Name &&
        tokens_[first + 1].Kind == Lexeme::Operator && tokens_[first + 1].Text == "=") {
      Parser value(text_, tokens_, first + 2, last);
      std::optional<StatementNode> node = value.Whole();
      if (!node) return std::nullopt;
      return Inner(NodeKind::NamedArgument, tokens_[first].Text, {std::move(*node)});
    }
    Parser argument(text_, tokens_, first, last);
    return argument.Whole();
  }

  // SUM(x[i], i=1, 5) and PRODUCT have an index with its limits; INTEGRAL has a variable and perhaps limits.
  static StatementNode SpecialForm(StatementNode call) {
    const bool series = EqualsNoCase(call.Text, "SUM") || EqualsNoCase(call.Text, "PRODUCT");
    std::vector<StatementNode>& arguments = call.Children;
    if (series && arguments.size() == 3 && arguments[1].Kind == NodeKind::NamedArgument) {
      StatementNode index = Leaf(NodeKind::Name, arguments[1].Text);
      StatementNode first = std::move(arguments[1].Children[0]);
      call.Kind = NodeKind::Series;
      // arguments is call.Children itself, so the new list is completed from its parts before it
      // takes the old one's place.
      call.Children = {std::move(arguments[0]), std::move(index), std::move(first), std::move(arguments[2])};
    } else if (EqualsNoCase(call.Text, "INTEGRAL") && arguments.size() >= 2 && call.OutputsFrom < 0) {
      call.Kind = NodeKind::Integral;
      if (arguments.size() > 4) arguments.resize(4);  // the step size is not shown
    }
    return call;
  }

  std::string_view text_;
  const std::vector<Lexed>& tokens_;
  size_t at_;
  size_t last_;
};

// Cuts the source by offsets instead of joining token texts, which keeps blanks, quotes and
// operators as typed. An empty range has no last token to ask, hence the first test.
StatementNode TextOf(std::string_view text, const std::vector<Lexed>& tokens, size_t first, size_t last) {
  if (first >= last) return Leaf(NodeKind::Text, "");
  const size_t start = tokens[first].Start;
  const size_t end = tokens[last - 1].End;
  return Leaf(NodeKind::Text, std::string(Trim(text.substr(start, end - start))));
}

StatementNode ExpressionOf(std::string_view text, const std::vector<Lexed>& tokens, size_t first,
                           size_t last) {
  Parser parser(text, tokens, first, last);
  std::optional<StatementNode> node = parser.Whole();
  return node ? std::move(*node) : TextOf(text, tokens, first, last);
}

// A keyword that is the target of an assignment or an equation is a name.
bool StartsSegment(const std::vector<Lexed>& tokens, size_t i) {
  // Reads the token after i, so i must lie before the End token. In END = 5 the word is a variable
  // and does not cut the line.
  if (!IsKeyword(tokens[i])) return false;
  const Lexed& next = tokens[i + 1];
  return !(next.Kind == Lexeme::Operator && (next.Text == "=" || next.Text == ":="));
}

}  // namespace

StatementNode ParseStatement(std::string_view text) {
  text = Trim(text);
  std::optional<std::vector<Lexed>> tokens = Lexer(text).Tokens();
  // The writers and the layout recurse as deep as the tree; a statement this long is shown as it is written.
  if (!tokens || tokens->size() > kMostTokens) return Leaf(NodeKind::Text, std::string(text));
  const size_t count = tokens->size() - 1;

  // A label such as "10:" opens some lines of a procedure.
  size_t first = 0;
  std::string label;
  // In 10:30 the digit after the colon makes the whole a time in one Number token, so it is not
  // taken for a label.
  if (count >= 2 && (*tokens)[0].Kind == Lexeme::Number && (*tokens)[1].Kind == Lexeme::Colon) {
    label = (*tokens)[0].Text;
    first = 2;
  }

  bool has_keyword = !label.empty();
  for (size_t i = first; i < count; ++i) has_keyword = has_keyword || StartsSegment(*tokens, i);
  if (!has_keyword) return ExpressionOf(text, *tokens, first, count);

  StatementNode line = Leaf(NodeKind::Line, "");
  if (!label.empty()) line.Children.push_back(Leaf(NodeKind::Word, label + ":"));
  size_t segment = first;
  // Runs to count itself so that the last segment is closed too. IF a<b THEN c:=1 is cut at IF and
  // THEN and gives line{IF (< a b) THEN (:= c 1)}.
  for (size_t i = first; i <= count; ++i) {
    if (i < count && !StartsSegment(*tokens, i)) continue;
    if (i > segment) line.Children.push_back(ExpressionOf(text, *tokens, segment, i));
    if (i < count) line.Children.push_back(Leaf(NodeKind::Word, ToUpper((*tokens)[i].Text)));
    segment = i + 1;
  }
  return line;
}

// Operators come before their operands, so the brackets show the grouping: 2*x+1 is written (+ (*
// 2 x) 1).
std::string DescribeTree(const StatementNode& node) {
  std::string children;
  for (const StatementNode& child : node.Children)
    children += (children.empty() ? "" : " ") + DescribeTree(child);
  const std::string units = node.Units.empty() ? "" : "[" + node.Units + "]";
  switch (node.Kind) {
    case NodeKind::Text:
      return "text{" + node.Text + "}";
    case NodeKind::Number:
      return node.Text + units;
    case NodeKind::String:
      return "'" + node.Text + "'";
    case NodeKind::Name:
    case NodeKind::Word:
      return node.Text;
    case NodeKind::Group:
      return "(" + children + ")" + units;
    case NodeKind::Line:
      return "line{" + children + "}";
    case NodeKind::Call:
      return node.Text + "(" + children +
             (node.OutputsFrom >= 0 ? " :" + std::to_string(node.OutputsFrom) : "") + ")";
    case NodeKind::Series:
    case NodeKind::Integral:
      return node.Text + "{" + children + "}";
    default:
      return "(" + node.Text + " " + children + ")";
  }
}

}  // namespace zor
