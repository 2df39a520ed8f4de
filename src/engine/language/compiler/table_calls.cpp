// Calls of the functions that read tables. Their table and column arguments become the codes of
// lookup_source.h, as far as those can be settled now.

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/core/errors.h"
#include "engine/core/separators.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/calls.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/text.h"
#include "engine/tables/lookup_source.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

using Arguments = std::vector<std::string_view>;

constexpr int kFirstLookupTable = -1;
constexpr int kLastRow = 999999;
constexpr int kDefaultInterpolationPoints = -16;

struct TableArgument {
  int Code = kFirstLookupTable;
  std::optional<int> Variable;  // the string variable or local that holds the name when the equation runs
};

struct ColumnArgument {
  std::string Expression;
  bool IsName = false;  // it gives a name or "#n", and not a number
};

// The name of a string variable or local, with its subscript evaluated.
std::optional<std::string> StringVariableName(std::string_view written) {
  std::optional<ElementName> element = ProcessSubscript(written);
  if (element && element->AtRunTime) FailWithHelp(help::kArrays, Msg::BadSubscript);
  return Failed() ? std::nullopt : std::optional(std::move(element->Name));
}

std::optional<TableArgument> ResolveTableArgument(Translator& translator, std::string_view written) {
  if (written.starts_with('\'') && !IsQuoted(written)) {
    Fail(Msg::MissingSingleQuote);
    return std::nullopt;
  }
  if (IsQuoted(written) || !IsStringName(written)) {
    const int code = FindLookupSource(Unquoted(written));
    return Failed() ? std::nullopt : std::optional(TableArgument{code, std::nullopt});
  }
  const std::optional<std::string> name = StringVariableName(written);
  const std::optional<int> number = name ? NumberOfName(*name) : std::nullopt;
  if (!number) return std::nullopt;
  translator.Equation().Solvable = false;
  return TableArgument{0, number};
}

// Takes the table off the front of a call that has `full_count` arguments; any other call means the first
// tab.
std::optional<TableArgument> TakeTableArgument(Translator& translator, Arguments& arguments,
                                               size_t full_count) {
  if (arguments.size() != full_count) return TableArgument{};
  const std::string_view written = arguments.front();
  arguments.erase(arguments.begin());
  return ResolveTableArgument(translator, written);
}

void WriteTable(CallWriter& writer, const TableArgument& table) {
  if (table.Variable) {
    writer.VariableCode(*table.Variable, *table.Variable < 0 ? -kTableVariableOffset : kTableVariableOffset);
  } else {
    writer.Number(table.Code);
  }
}

// The name in 'X', #X or X.
std::string_view ColumnName(std::string_view written) {
  return written.starts_with('#') ? written.substr(1) : Unquoted(written);
}

std::optional<ColumnArgument> NamedColumn(std::string_view name, const TableArgument& table) {
  const bool numbered = name.starts_with('#') && IsAllDigits(name.substr(1));
  if (table.Variable || numbered) return ColumnArgument{Quoted(name), true};
  if (table.Code < 0 &&
      !RequireTable(table.Code == kParametricTableCode ? TableKind::Parametric : TableKind::Lookup)) {
    return std::nullopt;
  }
  const int column = FindTableColumn(name, table.Code);
  if (column > 0) return ColumnArgument{fmt::format("'#{}'", column), true};
  Fail(Msg::ColumnNotFound, name);
  return std::nullopt;
}

// The interpolation functions take only names, and so take a bare word for one.
std::optional<ColumnArgument> ResolveColumnArgument(std::string_view written, const TableArgument& table,
                                                    bool interpolating) {
  const bool plain_number =
      !written.empty() && IsDigitChar(written[0]) && written.find_first_of("+-*/^") == kNotFound;
  if (written.empty() || (plain_number && interpolating)) {
    Fail(interpolating ? Msg::ColumnNameExpected : Msg::BadLookupColumn);
    return std::nullopt;
  }
  if (plain_number) return ColumnArgument{fmt::format("'#{}'", written), true};
  if (IsQuoted(written) || written[0] == '#') return NamedColumn(ColumnName(written), table);
  const bool string_expression = written.ends_with('$') || Contains(written, "$[") ||
                                 ContainsNoCase(written, "CONCAT$(") ||
                                 written.substr(0, written.find('(')).ends_with('$');
  if (interpolating && !string_expression) return NamedColumn(written, table);
  return ColumnArgument{std::string(written), string_expression};
}

// The column of TABLEVALUE or of a statistic, whose table is only known by its name when the equation runs.
bool WriteColumnCode(CallWriter& writer, std::string_view written, std::string_view function_name,
                     std::string_view table_name, int help_topic) {
  if (IsQuoted(written) || written.starts_with('#')) {
    writer.Number(kColumnNameOffset + FindOrAddName(ColumnName(written)));
    return true;
  }
  if (!IsStringName(written)) return writer.Expression(written);

  const std::optional<std::string> name = StringVariableName(written);
  if (!name) return false;
  RoutineRec* routine = RoutineBeingCompiled();
  const LocalVariableRec* local = routine ? FindLocalVariable(*routine, *name) : nullptr;
  const int number = routine ? (local ? local->SlotNumber : 0) : FindVariable(CurrentModule(), *name);
  if (number > 0) {
    writer.VariableCode(number, kColumnVariableOffset);
    return true;
  }
  // A later equation may create the variable.
  if (!routine && !g_problem.ExpressionMode) g_problem.RecompileRequested = true;
  return FailWithHelp(help_topic, Msg::BadColumnIndicator, function_name, table_name);
}

// A call that leaves its table out means the first Parametric table.
bool WriteFirstParametricTable(CallWriter& writer) {
  if (!RequireTable(TableKind::Parametric)) return false;
  writer.String(TablesOf(TableKind::Parametric).Tables[1].TableName);
  return true;
}

bool FailLookupFormat(Token token) {
  if (token == Token::Lookup) return FailWithHelp(help::kLookup, Msg::LookupFormat);
  if (token == Token::LookupCol) return FailWithHelp(help::kLookupCol, Msg::LookupColFormat);
  return FailWithHelp(help::kLookupRow, Msg::LookupRowFormat);
}

// "X=2" in a call of an interpolation function.
struct GivenValue {
  std::string_view Column;
  std::string_view Value;
};

std::optional<GivenValue> ReadGivenValue(std::string_view written) {
  const size_t equal_sign = FindTopLevel(written, "=");
  if (equal_sign == kNotFound) return std::nullopt;
  return GivenValue{ColumnName(written.substr(0, equal_sign)), written.substr(equal_sign + 1)};
}

// The columns that the first arguments name, as the expressions that give them.
std::optional<std::vector<std::string>> InterpolationColumns(const Arguments& arguments, size_t count,
                                                             const TableArgument& table) {
  std::vector<std::string> columns;
  for (size_t i = 0; i < count; ++i) {
    std::optional<ColumnArgument> column = ResolveColumnArgument(arguments[i], table, true);
    if (!column) return std::nullopt;
    columns.push_back(std::move(column->Expression));
  }
  return columns;
}

}  // namespace

bool CompileTableValue(Translator& translator, const BuiltInCall& call) {
  const Arguments arguments = SplitArguments(call.Arguments);
  const bool table_left_out = arguments.size() == 2 && CurrentTable(TableKind::Parametric);
  if (arguments.size() != 3 && !table_left_out) return FailArgumentCount(call.Function);
  CallWriter writer(translator);
  return (table_left_out ? WriteFirstParametricTable(writer) : writer.Expression(arguments[0])) &&
         writer.Expression(arguments[arguments.size() - 2]) &&
         WriteColumnCode(writer, arguments.back(), "TableValue", "Parametric table",
                         call.Function.HelpTopic) &&
         writer.Finish(Token::TableValue);
}

bool CompileTableStatistic(Translator& translator, const BuiltInCall& call) {
  const auto code = call.Function.SubCodeAs<StatisticCode>();
  const TableStatistic& statistic = StatisticOf(code);
  const Arguments arguments = SplitArguments(call.Arguments);
  const size_t count = arguments.size();
  if (count != 1 && count != 2 && count != 4) {
    g_error.ErrorHelpContext = statistic.HelpTopic;
    return FailWithText("Wrong number of arguments for " + std::string(statistic.Name));
  }
  if (code != StatisticCode::MaxLookup) translator.Equation().Solvable = false;

  CallWriter writer(translator, call.Function.SubCode);
  if (!(count == 1 ? WriteFirstParametricTable(writer) : writer.Expression(arguments[0]))) return false;
  if (!WriteColumnCode(writer, arguments[count == 1 ? 0 : 1], statistic.Name, TableKindName(statistic.Kind),
                       statistic.HelpTopic)) {
    return false;
  }
  if (count == 4)
    return writer.Expression(arguments[2]) && writer.Expression(arguments[3]) &&
           writer.Finish(Token::Statistic);
  writer.Number(1);
  writer.Number(kLastRow);
  return writer.Finish(Token::Statistic);
}

bool CompileLookupCall(Translator& translator, const BuiltInCall& call) {
  const Token token = call.Function.Token;
  Arguments arguments = SplitArguments(call.Arguments);
  if (arguments.size() != 2 && arguments.size() != 3) return FailLookupFormat(token);
  // Two arguments leave the table out, so a quoted first one is a table name whose row or column is
  // missing; only LookupRow starts with a column, which may be quoted.
  if (arguments.size() == 2 && token != Token::LookupRow && arguments[0].starts_with('\''))
    return FailLookupFormat(token);
  // A bare table name before a string variable is taken for a slip.
  if (arguments.size() == 3 && !IsQuoted(arguments[0]) && !IsStringName(arguments[0]) &&
      IsStringName(arguments[1])) {
    return FailLookupFormat(token);
  }
  const std::optional<TableArgument> table = TakeTableArgument(translator, arguments, 3);
  if (!table) return false;

  CallWriter writer(translator, call.Function.SubCode);
  WriteTable(writer, *table);
  for (size_t i = 0; i < arguments.size(); ++i) {
    const bool is_column = token == (i == 0 ? Token::LookupRow : Token::Lookup);
    if (!is_column) {
      if (!writer.Expression(arguments[i])) return false;
      continue;
    }
    const std::optional<ColumnArgument> column = ResolveColumnArgument(arguments[i], *table, false);
    if (!column || !writer.Expression(column->Expression)) return false;
    writer.Number(column->IsName ? 1 : 0);
  }
  return writer.Finish(token);
}

bool CompileInterpolate(Translator& translator, const BuiltInCall& call) {
  const bool differentiates =
      call.Function.SubCodeAs<InterpolateCode>() >= InterpolateCode::DifferentiateLinear;
  const std::string_view name = differentiates ? "Differentiate" : "Interpolate";
  const int help_topic = differentiates ? help::kDifferentiate : help::kInterpolate;
  Arguments arguments = SplitArguments(call.Arguments);
  if (arguments.size() != 3 && arguments.size() != 4)
    return FailWithHelp(help_topic, Msg::IncorrectFunctionFormat, name);
  const std::optional<TableArgument> table = TakeTableArgument(translator, arguments, 4);
  const auto columns = table ? InterpolationColumns(arguments, 2, *table) : std::nullopt;
  if (!columns) return false;

  const std::optional<GivenValue> given = ReadGivenValue(arguments[2]);
  if (!given) return FailWithHelp(help_topic, Msg::IncorrectFunctionFormat, name);
  const std::string_view first = ColumnName(arguments[0]);
  const std::string_view second = ColumnName(arguments[1]);
  const bool forward = EqualsNoCase(given->Column, second);
  if (!forward && !EqualsNoCase(given->Column, first)) {
    return FailWithHelp(help_topic, Msg::WrongIndependentColumn, second, first, name, given->Column);
  }

  // The evaluator reads the second sub-code, and puts the result in the place of the first.
  CallWriter writer(translator, call.Function.SubCode);
  writer.Number(call.Function.SubCode);
  WriteTable(writer, *table);
  if (!writer.Expression((*columns)[forward ? 0 : 1]) || !writer.Expression((*columns)[forward ? 1 : 0]))
    return false;
  writer.Number(forward ? 1 : -1);
  return writer.Expression(given->Value) && writer.Finish(Token::Interpolate);
}

bool CompileInterpolate2D(Translator& translator, const BuiltInCall& call) {
  constexpr std::string_view kName = "Interpolate2D";
  const int help_topic = call.Function.HelpTopic;
  Arguments arguments = SplitArguments(call.Arguments);
  const size_t count = arguments.size();
  if (count != 6 && count != 7) return FailWithHelp(help_topic, Msg::WrongArgumentCount, kName, "6 or 7");
  const std::optional<TableArgument> table = TakeTableArgument(translator, arguments, count);
  const auto columns = table ? InterpolationColumns(arguments, 3, *table) : std::nullopt;
  if (!columns) return false;

  const std::array names = {ColumnName(arguments[0]), ColumnName(arguments[1]), ColumnName(arguments[2])};
  if (EqualsNoCase(names[0], names[1]) || EqualsNoCase(names[0], names[2]) ||
      EqualsNoCase(names[1], names[2])) {
    return FailWithHelp(help_topic, Msg::ThreeColumnsRequired, kName);
  }
  std::array<GivenValue, 2> given;
  std::array<int, 2> positions = {};
  for (size_t i = 0; i < given.size(); ++i) {
    const std::optional<GivenValue> value = ReadGivenValue(arguments[names.size() + i]);
    if (!value) return FailWithHelp(help_topic, Msg::IncorrectFunctionFormat, kName);
    const auto named = std::find_if(names.begin(), names.end(),
                                    [&](auto name) { return EqualsNoCase(name, value->Column); });
    if (named == names.end()) {
      const std::string first_two = fmt::format("{}{} {}", names[1], g_separators.ListSeparator, names[0]);
      return FailWithHelp(help_topic, Msg::WrongIndependentColumn, first_two, names[2], kName, value->Column);
    }
    given[i] = *value;
    positions[i] = static_cast<int>(named - names.begin()) + 1;
  }
  if (positions[0] == positions[1])
    return FailWithHelp(help_topic, Msg::SameColumnTwice, given[0].Column, kName);

  CallWriter writer(translator, call.Function.SubCode);
  WriteTable(writer, *table);
  for (const std::string& column : *columns) {
    if (!writer.Expression(column)) return false;
  }
  for (const int position : positions) writer.Number(position);
  if (!writer.Expression(given[0].Value) || !writer.Expression(given[1].Value)) return false;
  if (count == 6) writer.Number(kDefaultInterpolationPoints);
  return (count == 6 || writer.Expression(arguments.back())) && writer.Finish(Token::Interpolate2D);
}

}  // namespace zor
