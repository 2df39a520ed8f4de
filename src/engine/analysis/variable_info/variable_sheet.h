#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/listing.h"
#include "engine/analysis/variable_info/variable_block.h"
#include "engine/equations/display_code.h"

namespace zor {

enum class SheetColumn { Name, Guess, Lower, Upper, Style, Digits, Hilite, Units, Key, Comment };

struct SheetOptions {
  bool ShowArrays = true;  // otherwise one row stands for all the elements
  bool ShowStrings = true;
  bool ShowValues = false;  // in the place of the guesses
};

// Names that were typed but have not yet been given to their variables. The key is the set, and the
// upper-case name of the variable or, for an array, "X[]".
using TypedNames = std::map<std::pair<ModuleRec*, std::string>, std::string>;

// The variables of one block as the rows of the Variable Information dialog, counted from 0. Edits go
// straight into the variables; only new names wait in `typed_names`.
class VariableSheet {
 public:
  // `only`, when it is not empty, lists the variables of the set to show.
  VariableSheet(VariableBlock block, SheetOptions options, TypedNames& typed_names,
                const std::vector<int>& only = {});

  VariableBlock Block() const { return block_; }
  const SheetOptions& Options() const { return options_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int ColumnCount() const;
  bool HasArrays() const { return has_arrays_; }
  bool HasStrings() const { return has_strings_; }
  std::optional<int> FindRow(std::string_view name) const;

  // A known variable of the main program shows its value, not its guess.
  bool IsKnown(int row) const;
  bool IsString(int row) const;
  bool HasAutoUnits(int row) const;
  NumberFormatRec Format(int row) const;
  HiliteStyle Hilite(int row) const;

  std::string Text(int row, SheetColumn column) const;
  std::string EditText(int row, SheetColumn column) const;
  bool IsEditable(int row, SheetColumn column) const;
  // False when a guess or limit names no variable. A number that cannot be read changes nothing.
  bool SetText(int row, SheetColumn column, std::string_view text);

  void SetStyle(int row, NumberStyle style);
  void SetDigits(int row, int digits);
  void SetHilite(int row, HiliteStyle hilite);
  bool CanBeKey(int row) const;
  void ToggleKey(int row);

  // Copies the cell to the rows from it to `last_row`, which may lie above it. Not for names, keys or
  // comments.
  void Fill(int row, SheetColumn column, int last_row);

  Listing Printout() const;

 private:
  struct Row {
    int Number = 0;             // of the variable, or the local's place in its routine
    std::vector<int> Elements;  // when the row stands for a whole array
  };

  void AddRows(const std::vector<int>& numbers);
  const std::string& NameOf(int number) const;
  std::string ShownName(std::string_view name) const;
  VariableRec& Variable(int row) const { return block_.Module->Variables[rows_[row].Number]; }
  bool IsWholeArray(int row) const { return !rows_[row].Elements.empty(); }
  std::vector<int> NumbersOf(int row) const;
  // Call a function with the row's variable or local, or with each that the row stands for.
  auto Read(int row, auto function) const;
  void Change(int row, auto function);

  std::string NumberText(int row, NumberField field, NumberFormatRec guess_format, bool grouped) const;
  std::string DigitsText(int row) const;
  bool SetNumber(int row, NumberField field, std::string_view text);
  bool SetLink(int row, NumberField field, const std::string& name);
  void SetUnits(int row, std::string_view units);

  VariableBlock block_;
  SheetOptions options_;
  TypedNames* typed_names_;
  std::vector<Row> rows_;
  bool has_arrays_ = false;
  bool has_strings_ = false;
};

}  // namespace zor
