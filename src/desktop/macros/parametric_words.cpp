#include "desktop/macros/parametric_words.h"

#include <fmt/format.h>

#include <algorithm>

#include "desktop/macros/macro_words.h"
#include "desktop/tables/new_table_dialog.h"
#include "desktop/tables/table_solve.h"
#include "engine/analysis/table_run.h"
#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/tables/alter_values.h"
#include "engine/tables/cells.h"
#include "engine/tables/parametric_table.h"

namespace zor {
namespace {

// Takes the items off a command's argument. Whatever is missing or malformed fails the command, once.
class Arguments {
 public:
  Arguments(std::string_view word, std::string_view text) : word_(word), whole_(text), rest_(text) {}

  bool AtEnd() const { return Trim(rest_).empty(); }
  bool Finish() { return !Failed() && (AtEnd() || Refuse()); }
  bool Refuse() { return !Failed() && FailUnrecognized(fmt::format("{} {}", word_, whole_)); }

  bool Take(std::string_view sign) {
    rest_ = TrimLeft(rest_);
    if (!rest_.starts_with(sign)) return false;
    rest_.remove_prefix(sign.size());
    return true;
  }
  void Expect(std::string_view sign) {
    if (!Take(sign)) Refuse();
  }
  bool TakeWord(std::string_view word) { return TakeWords(rest_, word); }

  // "Rows" in Rows=1..6
  bool TakeKey(std::string_view key) {
    if (!TakeWord(key)) return false;
    Expect("=");
    return true;
  }

  // A quote inside the text, as in 'Carnot's', does not end it.
  std::string_view Quoted() {
    Expect("'");
    for (size_t end = rest_.find('\''); end != rest_.npos; end = rest_.find('\'', end + 1)) {
      if (end + 1 < rest_.size() && !Contains(" \t,;", rest_[end + 1])) continue;
      const std::string_view text = rest_.substr(0, end);
      rest_.remove_prefix(end + 1);
      return text;
    }
    Refuse();
    return {};
  }

  std::string_view Item() { return Until(TrimLeft(rest_).find_first_of(" \t")); }
  std::string_view Rest() { return Trim(Until(rest_.npos)); }
  int Count() { return Checked(ParsePlainInteger(Until(TrimLeft(rest_).find_first_not_of("0123456789")))); }
  Real Number() { return Checked(TextToNumber(Item())); }

  TableRec* Table(TableKind kind) {
    const std::string_view name = Quoted();
    TableRec* table = Failed() ? nullptr : FindTable(kind, name);
    if (!table && !Failed()) Fail(Msg::NotFound, fmt::format("{} '{}'", TableKindName(kind), name));
    return table;
  }

  // Rows=2..5, which must begin within the table and is cut at its end.
  RowRange Rows(const TableRec& table, RowRange rows) {
    if (!TakeKey("Rows")) return rows;
    rows.First = Count();
    Expect("..");
    rows.Last = Count();
    if (rows.First < 1 || rows.First > std::min(rows.Last, table.Rows)) {
      if (!Failed())
        Fail(Msg::NotFound, fmt::format("The range {}..{} of {}", rows.First, rows.Last, table.TableName));
    }
    return rows.Within(table);
  }

 private:
  std::string_view Until(size_t end) {
    rest_ = TrimLeft(rest_);
    const std::string_view item = rest_.substr(0, end);
    rest_.remove_prefix(item.size());
    return item;
  }

  template <typename T>
  T Checked(std::optional<T> value) {
    if (!value) Refuse();
    return value.value_or(T());
  }

  std::string_view word_;
  std::string_view whole_;
  std::string_view rest_;
};

void NewTableCommand(std::string_view text) {
  Arguments arguments("NewTable", text);
  const std::string name(Trim(arguments.Quoted()));
  const int runs = arguments.TakeKey("Runs") ? arguments.Count() : 0;
  if (name.empty() || runs < 1 || arguments.AtEnd()) arguments.Refuse();
  if (Failed() || !CompileForVariableList()) return;

  std::vector<int> variables;
  while (!arguments.AtEnd()) {
    const std::string_view variable = arguments.Item();
    const int number = FindVariable(MainModule(), variable);
    if (number == 0) return void(Fail(Msg::NotFound, "Variable " + std::string(variable)));
    if (std::find(variables.begin(), variables.end(), number) == variables.end()) variables.push_back(number);
  }
  NewParametricTable(name, runs, variables);
}

AlterSettings ReadFill(Arguments& arguments, bool is_string) {
  using Mode = AlterSettings::SecondMode;
  AlterSettings fill;
  if (!arguments.TakeKey("First")) arguments.Refuse();
  if (is_string) return {.AlterFirstValue = static_cast<Real>(FindOrAddName(arguments.Quoted()))};

  fill.AlterFirstValue = arguments.Number();
  if (arguments.TakeKey("Inc")) {
    fill.AlterSecondMode = Mode::Increment;
  } else if (arguments.TakeKey("Mult")) {
    fill.AlterSecondMode = Mode::Multiplier;
  } else if (!arguments.TakeKey("Last")) {
    arguments.Refuse();
  }
  fill.AlterSecondValue = arguments.Number();

  const bool applies = arguments.TakeKey("Apply");
  fill.AlterPattern = applies || arguments.TakeKey("Repeat");
  if (applies) fill.AlterPatternKind = AlterSettings::PatternKind::Apply;
  if (fill.AlterPattern) fill.AlterPatternRows = arguments.Count();
  return fill;
}

void AlterValuesCommand(std::string_view text) {
  Arguments arguments("AlterValues", text);
  TableRec* table = arguments.Table(TableKind::Parametric);
  if (!table) return;
  const std::string_view name = arguments.Item();
  const int column = FindColumn(*table, name);
  if (column == 0) return void(Fail(Msg::ColumnNotFoundIn, name, table->TableName));
  const RowRange rows = arguments.Rows(*table, {1, table->Rows});

  if (arguments.TakeWord("Clear")) {
    if (arguments.Finish()) ClearColumnRuns(*table, column, rows);
    return;
  }
  const AlterSettings fill = ReadFill(arguments, table->Column(column).IsString);
  if (arguments.Finish()) SetColumnRuns(*table, column, rows, fill);
}

void SolveTableCommand(std::string_view text) {
  Arguments arguments("SolveTable", text);
  TableRec* table = arguments.Table(TableKind::Parametric);
  if (!table) return;
  const RowRange runs = arguments.Rows(*table, {table->FirstRun, table->LastRun});
  if (!arguments.Finish()) return;
  SelectTable(TableKind::Parametric, TableNumberOf(*table));
  table->FirstRun = runs.First;
  table->LastRun = runs.Last;
  if (!CalculateTables([] { return DoSolveTable(); })) Fail(Msg::Cancelled);  // the reason has been logged
}

// ['Table 1',3,2]=1.5
void StoreCell(TableKind kind, std::string_view word, std::string_view text) {
  Arguments arguments(word, text);
  const auto index = [&] {
    if (!arguments.Take(",")) arguments.Expect({&g_separators.ListSeparator, 1});
    return arguments.Count();
  };
  arguments.Expect("[");
  TableRec* table = arguments.Table(kind);
  const int row = index();
  const int column = index();
  arguments.Expect("]");
  arguments.Expect("=");
  if (Failed()) return;
  if (row < 1 || row > table->Rows || !table->HasColumn(column))
    return void(Fail(Msg::NotFound, fmt::format("Row {} in column {} of {}", row, column, table->TableName)));

  const std::string_view entry = arguments.Rest();
  std::optional<Real> value = kBlankCell;
  if (!entry.empty())
    value = table->Column(column).IsString ? FindOrAddName(StripOuterQuotes(entry)) : TextToNumber(entry);
  if (!value) return void(arguments.Refuse());
  SetmyCell(*table, row, column, *value, StoreMode::User);
}

MacroWord CellWord(TableKind kind, const char* word) {
  return {word, [=](std::string_view text) { StoreCell(kind, word, text); }};
}

}  // namespace

void AddParametricWords() {
  AddMacroWord({"NewTable", NewTableCommand});
  AddMacroWord({"AlterValues", AlterValuesCommand});
  AddMacroWord({"SolveTable", SolveTableCommand});
  AddMacroWord(CellWord(TableKind::Parametric, "Parametric"));
  AddMacroWord(CellWord(TableKind::Lookup, "Lookup"));
}

}  // namespace zor
