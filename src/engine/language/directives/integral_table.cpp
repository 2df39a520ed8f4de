/*
 * Reads the directive that records variables during an integration and builds the table for them.
 * DoIntegralTable takes the text apart with ItemReader, ColumnList turns the names into variable
 * numbers of the main program, and BuildTable makes one column for each number. The slot's output
 * settings and the old table are replaced only after all items have been worked through without an
 * error, so cancelling halfway leaves the earlier table in place.
 */
#include "engine/language/directives/integral_table.h"

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/directives/item_lists.h"
#include "engine/platform/text.h"
#include "engine/solver/integrals/integrals.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

constexpr int kMaxRecordedVariables = 1000;
constexpr int kInitialRows = 21;
constexpr int kNarrowestColumn = 21;
constexpr int kWidestColumn = 240;
constexpr int kHelpIntegralTable = 318;

void WarnOrCancel(const std::string& text) {
  if (ShowMessageBox(text, MessageKind::WarningOkCancel) == Answer::Cancel) Fail(Msg::Cancelled);
}

// A step that starts with a letter names a main program variable, which must already be known; its
// value is read once, here. Without a usable step the directive is dropped, even if the user
// answers OK.
std::optional<Real> OutputStep(std::string_view item) {
  std::optional<Real> step;
  if (!item.empty() && IsLetter(item.front())) {
    const VariableRec* variable = MainModule().Variables.Find(FindVariable(MainModule(), item));
    if (variable && variable->IsKnown()) step = variable->Value;
  } else {
    step = TextToNumber(item);
  }
  if (!step)
    WarnOrCancel(
        MessageText(Msg::BadIntegralTableIncrement, item.empty() ? "?" : item.substr(0, kMaxNameLength)));
  return step;
}

// The directive's items one at a time. Two separators with nothing but blanks between them enclose an empty
// item.
class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : rest_(text) {}

  bool AtEnd() const { return TrimLeft(rest_).empty(); }

  std::string_view NextItem() {
    const std::string_view item = Take();
    // Just one character after the item goes, so with a comma as separator "X,,Y" gives X, an
    // empty item and Y. Each call removes something while text remains, which lets the caller's
    // loop end.
    if (!rest_.empty()) rest_.remove_prefix(1);
    return item;
  }

  // The integration variable or the step, with a list separator after it.
  std::string_view NextLeadingItem() {
    const std::string_view item = Take();
    // Blanks before the separator go too. In "t , x", NextItem would leave the comma behind and
    // the next item would be empty.
    rest_ = TrimLeft(rest_);
    if (!rest_.empty() && rest_.front() == g_separators.ListSeparator) rest_.remove_prefix(1);
    return item;
  }

 private:
  std::string_view Take() {
    rest_ = TrimLeft(rest_);
    const size_t end = FindItemEnd(rest_);
    const std::string_view item = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return item;
  }

  std::string_view rest_;
};

// The integration variable, and then the variables to record.
class ColumnList {
 public:
  explicit ColumnList(int integration_variable) : variables_{integration_variable} {}

  void AddItem(std::string_view item) {
    if (!Contains(item, "..")) return Add(item);
    for (const std::string& name : ExpandItemRange(item).value_or(std::vector<std::string>())) Add(name);
  }

  const std::vector<int>& Variables() const { return variables_; }
  bool HasColumns() const { return variables_.size() > 1; }

 private:
  void Add(std::string_view written) {
    if (is_full_ || Failed()) return;
    // Only what stands outside the brackets is tested for operators: "T[i+1]" leaves "T" and is
    // accepted, "T[1]-2" leaves "T-2" and is refused. Without a bracket, npos + 1 is 0 and the
    // whole item is tested.
    const std::string_view subscripts = written.substr(0, written.rfind(']') + 1);
    const std::string outside =
        std::string(ArrayBaseName(subscripts)) + std::string(written.substr(subscripts.size()));
    if (outside.find_first_of("+-*/") != outside.npos) {
      g_error.ErrorHelpContext = kHelpIntegralTable;
      ShowMessageBox(MessageText(Msg::DirectiveSyntax, "IntegralTable") + "  " +
                     MessageText(Msg::IntegralTableOnlyVariables));
      return void(Fail(Msg::Cancelled));
    }
    const std::optional<ElementName> element = ProcessSubscript(written);
    if (!element) return;

    const int number = FindVariable(MainModule(), element->Name);
    if (number == 0) {
      return WarnOrCancel(MessageText(Msg::IntegralTableVariableNotFound, element->Name));
    }
    // The list also holds the integration variable, so 1000 recorded variables make 1001 entries
    // and the next one finds it full. The flag then makes later calls return at the top, so the
    // warning appears once.
    is_full_ = std::ssize(variables_) > kMaxRecordedVariables;
    if (!is_full_) return variables_.push_back(number);
    WarnOrCancel(MessageText(Msg::TooManyColumns, kMaxRecordedVariables,
                             "in the Integral table.  Remaining variables will not be included"));
  }

  std::vector<int> variables_;
  bool is_full_ = false;
};

// The widths that the user gave the columns outlive the table, in its variables.
void KeepColumnWidths() {
  const TableRec* table = CurrentTable(TableKind::Integral);
  if (!table) return;
  for (const TableColumnRec& column : table->Columns) {
    if (VariableRec* variable = MainModule().Variables.Find(column.VariableIndex))
      variable->IntegralColumn = column.Width;
  }
}

void BuildTable(const std::vector<int>& variables) {
  // The widths are read from the old table, so this has to come before it is disposed of.
  KeepColumnWidths();
  DisposeTables(TableKind::Integral);
  TableRec table = MakeTable(TableKind::Integral, std::string(TableKindName(TableKind::Integral)),
                             kInitialRows, static_cast<int>(variables.size()));
  for (size_t at = 0; at < variables.size(); ++at) {
    const VariableRec& variable = MainModule().Variables[variables[at]];
    TableColumnRec& column = table.Columns[at];
    column.Header = variable.Name;
    column.VariableIndex = variables[at];
    column.Format = variable.Format;
    column.IsString = variable.IsString;
    const int width = variable.IntegralColumn;
    // A width outside 21 to 240, such as 0, leaves the column as MakeTable set it up.
    if (width >= kNarrowestColumn && width <= kWidestColumn) column.Width = width;
  }
  AddTable(std::move(table));
}

}  // namespace

void DoIntegralTable(std::string_view text) {
  if (Trim(text).empty()) return;
  const size_t colon = text.find(':');
  const bool has_step = colon != text.npos;
  // "t:0.5, x, y" gives the name t and the step 0.5, and leaves x and y as columns. In "t, x, y"
  // the name is the first item and the step is 0.
  ItemReader items(has_step ? text.substr(colon + 1) : text);
  const std::string_view name = has_step ? Trim(text.substr(0, colon)) : items.NextLeadingItem();
  const std::optional<Real> step = has_step ? OutputStep(items.NextLeadingItem()) : 0;
  if (!step) return;

  ModuleRec& main = MainModule();
  CountIntegralTerms(main);
  if (Failed()) return;
  IntegrationSlotRec* slot = FindIntegrationSlot(main, FindVariable(main, name));
  if (!slot)
    return void(ShowMessageBox(MessageText(Msg::NotAnIntegrationVariable, name), MessageKind::Warning));

  ColumnList columns(slot->Variable);
  while (!items.AtEnd() && !Failed()) {
    const std::string_view item = items.NextItem();
    // An empty item is passed over once there is a column. "t,,x" is refused, because the first
    // comma goes with t and an empty item follows.
    if (!item.empty()) {
      columns.AddItem(item);
    } else if (!columns.HasColumns()) {
      ShowMessageBox(MessageText(Msg::DirectiveSyntax, "$IntegralTable"), MessageKind::Warning);
      return void(Fail(Msg::Cancelled));
    }
  }
  // Nothing to record makes no table.
  if (Failed() || !columns.HasColumns()) return;
  slot->OutputVariables = columns.Variables();
  slot->OutputStep = *step;
  BuildTable(slot->OutputVariables);
}

}  // namespace zor
