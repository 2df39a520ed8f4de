/*
 * Lays out the variables of a module, or the locals of a routine, as rows of cells, and writes
 * edited cells back into their records. The constructor chooses the rows once. A row keeps one
 * number to read from and, where it stands for a collapsed array, the numbers of the array's
 * elements, so that Read looks at one record while Change and the number setters go through
 * NumbersOf to reach them all. SetText sends a cell's text on to the setter for its column after
 * IsEditable has agreed. New names go into the caller's typed_names_, which must outlive the
 * sheet, and Text looks there before it shows a name.
 */
#include "engine/analysis/variable_info/variable_sheet.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/text_items.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// Ends in a bracket as a real subscript does, so IsElement holds for "X[]" as well as for "X[3]".
constexpr std::string_view kWholeArray = "[]";
constexpr std::string_view kHiliteLetters = " NUBX";  // in the order of HiliteStyle
constexpr int kHoursAndMinutes = 1;
constexpr int kWithSeconds = 2;
constexpr NumberFormatRec kTimeAsHours = {NumberStyle::Fixed, 3};

bool IsElement(std::string_view name) { return name.ends_with(']'); }

std::optional<NumberField> FieldOf(SheetColumn column) {
  if (column == SheetColumn::Guess) return NumberField::Guess;
  if (column == SheetColumn::Lower) return NumberField::Lower;
  return column == SheetColumn::Upper ? std::optional(NumberField::Upper) : std::nullopt;
}

// Gives places in routine.Locals, not slot numbers. A local with slot 0 is listed for a function
// alone, and one with a negative slot is left out.
std::vector<int> ShownLocals(const RoutineRec& routine) {
  std::vector<int> places;
  for (int place = 0; place < std::ssize(routine.Locals); ++place) {
    const int slot = routine.Locals[place].SlotNumber;
    if (slot > 0 || (slot == 0 && routine.IsFunction)) places.push_back(place);
  }
  // Names that compare as equal keep the order they have in the routine.
  std::stable_sort(places.begin(), places.end(), [&](int a, int b) {
    return CompareArrayNames(routine.Locals[a].UpperName, routine.Locals[b].UpperName) < 0;
  });
  return places;
}

// For a time, Digits is a choice between two forms and not a count of decimals: 0 becomes 1 and 6
// becomes 2. Other styles keep their digits.
void HoldTimeDigits(NumberFormatRec& format) {
  if (format.Style == NumberStyle::Time)
    format.Digits = std::clamp(format.Digits, kHoursAndMinutes, kWithSeconds);
}

// The highlighting shares one packed integer with other display settings, so the code is unpacked
// and packed again to leave those as they were.
void SetHiliteOf(int& display_code, HiliteStyle hilite) {
  DisplayFormat display = UnpackFormatCode(display_code);
  display.Hilite = hilite;
  display_code = PackFormatCode(display);
}

}  // namespace

// Reads one record even for a whole array, that of the row's Number. The function must accept both
// a local and a variable and give the same type for each. The result is a copy, because a plain
// auto return type drops references; it must also be deduced before the first use, so the
// definition stands ahead of its callers.
auto VariableSheet::Read(int row, auto function) const {
  return block_.Routine ? function(block_.Routine->Locals[rows_[row].Number]) : function(Variable(row));
}

// Reaches each element of a collapsed array. A local is also marked InfoSet, so changes to locals
// should go through here and not straight to the record.
void VariableSheet::Change(int row, auto function) {
  for (const int number : NumbersOf(row)) {
    if (block_.Routine) {
      function(block_.Routine->Locals[number]);
      block_.Routine->Locals[number].InfoSet = true;
    } else {
      function(block_.Module->Variables[number]);
    }
  }
}

VariableSheet::VariableSheet(VariableBlock block, SheetOptions options, TypedNames& typed_names,
                             const std::vector<int>& only)
    : block_(block), options_(options), typed_names_(&typed_names) {
  // A routine's block ignores `only`. For a module an empty `only` means no selection, and the
  // rows then follow the module's display order.
  AddRows(block.Routine ? ShownLocals(*block.Routine) : only.empty() ? block.Module->DisplayOrder : only);
  // A Time count out of range is put right in the record, so that a saved file and the Solution window show
  // what the grid does.
  for (int row = 0; row < RowCount(); ++row) {
    for (const int number : NumbersOf(row)) {
      HoldTimeDigits(block_.Routine ? block_.Routine->Locals[number].Format
                                    : block_.Module->Variables[number].Format);
    }
  }
}

// Works in two passes: the first makes the rows in the order given, the second collects the
// elements of each collapsed array. Given X[1], X[2] and Y with arrays collapsed, the first pass
// makes a row for X[1], finds "X" already present at X[2], and adds a row for Y.
void VariableSheet::AddRows(const std::vector<int>& numbers) {
  std::unordered_map<std::string, size_t> row_of_array;
  for (const int number : numbers) {
    const std::string& name = NameOf(number);
    if (IsInternalName(name)) continue;
    // Both flags are set before anything is filtered out, so HasArrays and HasStrings still answer
    // true when the options hide or collapse what they tell of.
    has_arrays_ |= IsElement(name);
    has_strings_ |= IsStringName(name);
    if (IsStringName(name) && !options_.ShowStrings) continue;
    const bool collapses = IsElement(name) && !options_.ShowArrays;
    if (!collapses || row_of_array.try_emplace(ToUpper(ArrayBaseName(name)), rows_.size()).second) {
      rows_.push_back({number});
    }
  }
  if (row_of_array.empty()) return;
  // Elements that the present equations do not use belong to the array too: a longer loop finds them ready.
  const int first = block_.Routine ? 0 : 1;
  const int count =
      block_.Routine ? static_cast<int>(block_.Routine->Locals.size()) : block_.Module->VariableCount();
  // Variables are numbered from 1 and locals from 0. The elements are gathered in number order,
  // which may differ from the display order, so a row's Number need not be its first element.
  for (int number = first; number < first + count; ++number) {
    const auto row = row_of_array.find(ToUpper(ArrayBaseName(NameOf(number))));
    // The test for a bracket keeps a plain variable X out of the row that stands for X[1], X[2]
    // and so on. Each collapsed row finds at least its own Number here, and IsWholeArray relies on
    // that list not being empty.
    if (IsElement(NameOf(number)) && row != row_of_array.end()) rows_[row->second].Elements.push_back(number);
  }
}

const std::string& VariableSheet::NameOf(int number) const {
  return block_.Routine ? block_.Routine->Locals[number].Name : block_.Module->Variables[number].Name;
}

std::string VariableSheet::ShownName(std::string_view name) const {
  return IsElement(name) && !options_.ShowArrays ? std::string(ArrayBaseName(name)).append(kWholeArray)
                                                 : std::string(name);
}

std::vector<int> VariableSheet::NumbersOf(int row) const {
  return IsWholeArray(row) ? rows_[row].Elements : std::vector{rows_[row].Number};
}

// Relies on the order of SheetColumn: the main program has all 10 columns, any other block the 8
// up to Units, without Key and Comment.
int VariableSheet::ColumnCount() const {
  return static_cast<int>(block_.IsMain() ? SheetColumn::Comment : SheetColumn::Units) + 1;
}

// Both names pass through ShownName, so with arrays collapsed "x[3]" finds the row X[]. A variable
// that the options or `only` left out gives nullopt.
std::optional<int> VariableSheet::FindRow(std::string_view name) const {
  const std::string wanted = ShownName(name);
  for (int row = 0; row < RowCount(); ++row) {
    if (EqualsNoCase(ShownName(NameOf(rows_[row].Number)), wanted)) return row;
  }
  return std::nullopt;
}

// The main program is tested first because Variable(row) reads through Module.
bool VariableSheet::IsKnown(int row) const { return block_.IsMain() && Variable(row).IsKnown(); }

bool VariableSheet::IsString(int row) const {
  return Read(row, [](const auto& variable) { return variable.IsString; });
}

bool VariableSheet::HasAutoUnits(int row) const {
  return Read(row, [](const auto& variable) { return variable.UnitsAuto; });
}

// A string variable reports the String style whatever its record holds, so callers can go by the
// style alone.
NumberFormatRec VariableSheet::Format(int row) const {
  NumberFormatRec format = Read(row, [](const auto& variable) { return variable.Format; });
  if (IsString(row)) format.Style = NumberStyle::String;
  return format;
}

HiliteStyle VariableSheet::Hilite(int row) const {
  return UnpackFormatCode(Read(row, [](const auto& variable) { return variable.ShowInSolution; })).Hilite;
}

// The order of the tests decides what wins: a value that is to be shown comes before a link, and a
// link before the stored number. With arrays collapsed, a limit linked to Y[1] reads "Y[]".
std::string VariableSheet::NumberText(int row, NumberField field, NumberFormatRec guess_format,
                                      bool grouped) const {
  const VariableRec& variable = Variable(row);
  const auto format_guess = [&](Real x) {
    return grouped ? FormatNumber(guess_format, x) : FormatNumberUngrouped(guess_format, x);
  };
  if (field == NumberField::Guess && (options_.ShowValues || IsKnown(row)))
    return format_guess(variable.Value);
  if (field != NumberField::Guess && variable.IsString) return {};
  if (const VariableRec* linked = block_.Module->Variables.Find(LinkOf(variable, field)))
    return ShownName(linked->Name);
  return field == NumberField::Guess ? format_guess(variable.Guess)
                                     : FormatValue(kLimitFormat, NumberOf(variable, field));
}

std::string VariableSheet::DigitsText(int row) const {
  const NumberFormatRec format = Format(row);
  if (IsString(row)) return {};
  if (format.Style == NumberStyle::Time) return format.Digits == kHoursAndMinutes ? "M" : "S";
  return std::to_string(format.Digits);
}

std::string VariableSheet::Text(int row, SheetColumn column) const {
  if (const std::optional<NumberField> field = FieldOf(column)) {
    return block_.Routine ? "not appl." : NumberText(row, *field, Format(row), /*grouped=*/true);
  }
  switch (column) {
    case SheetColumn::Name: {
      const std::string name = ShownName(NameOf(rows_[row].Number));
      // The key is built from the old name as shown, in upper case, just as SetText builds it. The
      // two must agree, or a typed name would not appear in its row.
      const auto typed = typed_names_->find({block_.Module, ToUpper(name)});
      return typed == typed_names_->end() ? name : typed->second;
    }
    case SheetColumn::Style:
      return Format(row).Style == NumberStyle::Hidden ? ""
                                                      : std::string(1, DisplayLetterOf(Format(row).Style));
    case SheetColumn::Digits:
      return DigitsText(row);
    case SheetColumn::Hilite:
      // The leading space, for the first style, is trimmed to an empty text. A style past the last
      // letter starts at 5, the length, where substr gives an empty view; a larger start would
      // throw.
      return std::string(
          Trim(kHiliteLetters.substr(std::min(static_cast<size_t>(Hilite(row)), kHiliteLetters.size()), 1)));
    case SheetColumn::Units:
      return Read(row, [](const auto& variable) { return variable.Units; });
    case SheetColumn::Key:
      return Variable(row).DisplayPosition > 0 ? "X" : "";
    default:
      return g_problem.VariableComments[rows_[row].Number];
  }
}

// Differs from Text in the number columns: digits are not grouped, and a time becomes a plain
// number with three decimals. A linked cell still gives the name of the other variable.
std::string VariableSheet::EditText(int row, SheetColumn column) const {
  const std::optional<NumberField> field = FieldOf(column);
  if (!field) return Text(row, column);
  if (block_.Routine || IsString(row)) return {};
  const NumberFormatRec format = Format(row).Style == NumberStyle::Time ? kTimeAsHours : Format(row);
  return std::string(Trim(NumberText(row, *field, format, /*grouped=*/false)));
}

// A single element cannot be renamed, since its name belongs to the array; the collapsed row can.
// Style, Digits, Hilite and Key come out false because they are changed through their own methods
// and not as text.
bool VariableSheet::IsEditable(int row, SheetColumn column) const {
  if (FieldOf(column)) return block_.Module && !options_.ShowValues && !IsString(row);
  if (column == SheetColumn::Name) {
    return block_.Module && !block_.Module->FromLibrary && !g_source.Protected &&
           (IsWholeArray(row) || !IsElement(Variable(row).Name));
  }
  return column == SheetColumn::Units || (column == SheetColumn::Comment && CanBeKey(row));
}

// Text for a cell that cannot be edited is dropped and still gives true, as false is kept for a
// link that fails.
bool VariableSheet::SetText(int row, SheetColumn column, std::string_view text) {
  if (!IsEditable(row, column)) return true;
  if (const std::optional<NumberField> field = FieldOf(column))
    return SetNumber(row, *field, RemoveSpaces(text));
  text = Trim(text);
  if (column == SheetColumn::Units) {
    SetUnits(row, text);
  } else if (column == SheetColumn::Comment) {
    g_problem.VariableComments[rows_[row].Number] = text;
    MarkDocumentChanged();  // Cancel keeps comments
  } else if (!text.empty()) {
    std::string name(text.substr(0, kMaxNameLength));
    // The brackets are added after the name is cut to length. "Y" typed over X[] becomes "Y[]".
    if (IsWholeArray(row) && !Contains(name, '[')) name += kWholeArray;
    const std::string old_name = ShownName(Variable(row).Name);
    const std::pair key(block_.Module, ToUpper(old_name));
    // The earlier entry has to go first, as emplace would keep it. Typing the present name again
    // thus withdraws a waiting one, while a change of letter case alone counts as a new name.
    typed_names_->erase(key);
    if (name != old_name) typed_names_->emplace(key, name);
  }
  return true;
}

bool VariableSheet::SetNumber(int row, NumberField field, std::string_view text) {
  // From now on the row shows the guess, and no longer the value.
  if (Variable(row).IsKnown() && block_.IsMain()) Variable(row).State = 1;
  // Text that does not look like a number is taken as the name of a variable whose value is to
  // serve as the guess or limit.
  if (!LooksLikeNumber(text)) return SetLink(row, field, ToUpper(text));
  const std::optional<Real> value = TextToNumber(text);
  if (text.empty() || !value) return true;
  for (const int number : NumbersOf(row)) {
    NumberOf(block_.Module->Variables[number], field) = *value;
    // Link 0 means none. A link left in place would be shown instead of the new number.
    LinkOf(block_.Module->Variables[number], field) = 0;
  }
  return true;
}

// "Y[]" typed into the row X[] links element by element, X[3] to Y[3]. A name without the empty
// brackets, such as T, links every element of the row to that one variable.
bool VariableSheet::SetLink(int row, NumberField field, const std::string& name) {
  ModuleRec& module = *block_.Module;
  const bool by_element = IsWholeArray(row) && name.ends_with(kWholeArray);
  for (const int number : NumbersOf(row)) {
    VariableRec& variable = module.Variables[number];
    const std::string subscript = variable.Name.substr(ArrayBaseName(variable.Name).size());
    const int link = FindVariable(module, by_element ? std::string(ArrayBaseName(name)) + subscript : name);
    // Elements that the equations do not use may lack a partner: if Y ends at 3, an unused X[4]
    // keeps what it had.
    if (link == 0 && by_element && variable.IsUnused()) continue;
    if (link == 0) return by_element && number != rows_[row].Number;
    LinkField(module, variable, field, link);
  }
  return true;
}

void VariableSheet::SetUnits(int row, std::string_view units) {
  // Must be read before the change below, because SetArrayUnits is told both the old and the new
  // units.
  const std::string old_units = Text(row, SheetColumn::Units);
  Change(row, [&](auto& variable) { SetUserUnits(variable, units); });
  if (!block_.Module) return;
  ModuleRec& module = *block_.Module;
  const std::string& name = Variable(row).UpperName;
  // In complex mode the two parts of a number share their units: setting Z_R also sets Z_I, if
  // there is such a variable, and the other way round.
  if (module.ComplexMode && (name.ends_with("_R") || name.ends_with("_I"))) {
    const std::string partner = name.substr(0, name.size() - 1) + (name.ends_with('R') ? 'I' : 'R');
    if (VariableRec* part = module.Variables.Find(FindVariable(module, partner))) SetUserUnits(*part, units);
  }
  SetArrayUnits(module, name, Variable(row).Units, /*automatic=*/false, old_units);
}

void VariableSheet::SetStyle(int row, NumberStyle style) {
  if (IsString(row)) return;
  Change(row, [&](auto& variable) {
    variable.Format.Style = style;
    HoldTimeDigits(variable.Format);
    // Choosing a style for a hidden variable brings it back into view.
    if (UnpackFormatCode(variable.ShowInSolution).IsHidden())
      SetHiliteOf(variable.ShowInSolution, HiliteStyle::Normal);
  });
}

void VariableSheet::SetDigits(int row, int digits) {
  Change(row, [&](auto& variable) {
    variable.Format.Digits = digits;
    HoldTimeDigits(variable.Format);
  });
}

void VariableSheet::SetHilite(int row, HiliteStyle hilite) {
  Change(row, [&](auto& variable) { SetHiliteOf(variable.ShowInSolution, hilite); });
}

bool VariableSheet::CanBeKey(int row) const { return block_.IsMain() && !IsWholeArray(row); }

// A mark that is taken off keeps its place as a negative number, in case it is put back.
void VariableSheet::ToggleKey(int row) {
  if (!CanBeKey(row)) return;
  int& position = Variable(row).DisplayPosition;
  // Taking off mark 3 stores -3, and the next toggle restores 3.
  if (position != 0) return void(position = -position);
  int last = 0;
  // Marks that were taken off count by their size: with 1 and -2 present the new mark is 3, so
  // that putting 2 back causes no clash.
  for (const VariableRec& variable : block_.Module->Variables)
    last = std::max(last, std::abs(variable.DisplayPosition));
  position = last + 1;
}

// The source's format, display code and units are read before the loop, which also passes over the
// source row itself.
void VariableSheet::Fill(int row, SheetColumn column, int last_row) {
  const std::optional<NumberField> field = FieldOf(column);
  const NumberFormatRec format = Format(row);
  const int display_code = Read(row, [](const auto& variable) { return variable.ShowInSolution; });
  const std::string units = Text(row, SheetColumn::Units);
  for (int target = std::min(row, last_row); target <= std::max(row, last_row); ++target) {
    // Number cells that cannot be edited, such as those of strings within the range, are passed
    // over.
    if (field && IsEditable(target, column)) {
      for (const int number : NumbersOf(target)) {
        NumberOf(block_.Module->Variables[number], *field) = NumberOf(Variable(row), *field);
        // The link travels with the number, so a row filled from a linked cell is linked to the
        // same variable.
        LinkOf(block_.Module->Variables[number], *field) = LinkOf(Variable(row), *field);
      }
    } else if (column == SheetColumn::Units) {
      Change(target, [&](auto& variable) { SetUserUnits(variable, units); });
    } else if (column == SheetColumn::Hilite) {
      Change(target, [&](auto& variable) { variable.ShowInSolution = display_code; });
    } else if (column == SheetColumn::Style && !IsString(target)) {
      Change(target, [&](auto& variable) { variable.Format.Style = format.Style; });
    } else if (column == SheetColumn::Digits) {
      SetDigits(target, format.Digits);
    }
  }
}

Listing VariableSheet::Printout() const {
  Listing listing = {.ColumnWidths = {12, 15, 15, 15}};
  listing
      .AddLine(fmt::format("{}\t{}\t{}\t{}\t{}{}", MessageText(Msg::HeadingVariable),
                           MessageText(Msg::HeadingGuess), MessageText(Msg::HeadingLower),
                           MessageText(Msg::HeadingUpper), MessageText(Msg::HeadingUnits),
                           block_.IsMain() ? "\tComment" : ""))
      .RuleBelow = true;
  for (int row = 0; row < RowCount(); ++row) {
    ListingLine& line = listing.AddLine(Text(row, SheetColumn::Name) + '\t');
    if (block_.Routine) {
      // With the tab after the name and the one before the units, this leaves guess and limits
      // blank and puts a local's units under their heading.
      line.Add("\t\t");
    } else {
      const VariableRec& variable = Variable(row);
      const bool shows_value = variable.IsString || IsKnown(row);
      line.Add(!shows_value && variable.GuessLink != 0 && !options_.ShowValues
                   ? Text(row, SheetColumn::Guess)
                   : FormatValue(Format(row), shows_value ? variable.Value : variable.Guess));
      line.Add('\t' + Text(row, SheetColumn::Lower) + '\t' + Text(row, SheetColumn::Upper),
               {.Italic = IsKnown(row)});
    }
    line.Add('\t' + Text(row, SheetColumn::Units));
    if (block_.IsMain()) line.Add('\t' + Text(row, SheetColumn::Comment));
  }
  return listing;
}

}  // namespace zor
