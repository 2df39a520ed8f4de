#pragma once

// The copies of a DUPLICATE body line are alike but for the elements of arrays that their indices choose.
// Such a line is compiled once, as text; every other copy takes that program and has only its element
// variables found for its own indices, in the order in which the compile of its text would find them; an
// element that an earlier copy found is taken from what that copy found.
//
// A line is copied so only when nothing but its subscripts can tell its copies apart: its indices stand in
// the subscripts of plain array elements, and nowhere else; it is an equation of the main program, outside
// complex mode, without quotes, ranges, units in brackets, calls of routines, tables or fluids. Its first
// compile must then show that every element it pushed is one of the line's own, in their written order.
// Any other line is compiled as text for every copy.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/equations/equation.h"
#include "engine/language/reader/statement.h"

namespace zor {

// The line with every index of the open loops replaced by its current value.
using IndexSubstitution = std::function<std::string(std::string_view)>;
// The current values of the indices of the open loops, outermost first.
using IndexValuesNow = std::span<const int>;

// The yardstick that tests and benchmarks hold the copies to: every copy compiled from its text.
inline bool g_copy_duplicates_as_text = false;

// How many copies have been made from a pattern since the program started.
inline int g_copies_from_patterns = 0;

class CopyPattern {
 public:
  // Whether `text`, a line of a loop whose indices `substitute` replaces, may be copied this way.
  static bool MayCopy(std::string_view text, const IndexSubstitution& substitute);

  // Compiles `text`, the line with its indices substituted, as the reader does, and learns from it how to
  // make the other copies. `indices` names the indices of the open loops, outermost first, and `now` gives
  // their values in that order. False when the compile failed; the pattern is empty when this line must be
  // compiled as text after all.
  static bool CompileAndLearn(std::string_view text, const Statement& line,
                              const IndexSubstitution& substitute, IndexValuesNow now,
                              const std::vector<std::string>& indices, std::optional<CopyPattern>& pattern);

  // The copy for the current indices, as the compile of its text would make it.
  // It remembers the variables that it finds for the copies that follow.
  bool CompileCopy(const Statement& line, const IndexSubstitution& substitute, IndexValuesNow now);

 private:
  // Loops nest three deep at most; deeper ones would be compiled as text.
  static constexpr size_t kMaxDepth = 8;
  // The values of the open loops' indices, outermost first.
  using IndexValues = std::array<int, kMaxDepth>;

  // The variables found for elements with this many index subscripts at most are remembered.
  static constexpr size_t kRememberedSubscripts = 3;

  // One index of an element: digits as they are written, or an index, perhaps plus or minus a number.
  struct Subscript {
    std::string Digits;
    int Depth = -1;  // of the loop whose index it is; -1 for digits
    int64_t Offset = 0;
  };
  // An element whose subscripts are all of that simple kind has its name made here; any other is made by
  // the subscript reader from its text.
  struct Reference {
    std::string Written;
    std::string Base;  // up to and with the "["
    std::optional<std::vector<Subscript>> Subscripts;
    size_t LongestName = 0;  // that the subscripts can make
    // The first reference of the line written alike but for its indices and offsets, whose elements are
    // the same for the same values of its subscripts; -1 for one whose elements are not remembered.
    int Shape = -1;
    // Of a remembered reference, its index subscripts in their order.
    struct IndexUse {
      int Depth = 0;
      int64_t Offset = 0;
    };
    std::array<IndexUse, kRememberedSubscripts> IndexUses{};
    size_t IndexCount = 0;
  };
  // An index plus its offset, as digits with a sign.
  static constexpr size_t kLongestNumber = 20;

  static Reference ReadReference(std::string_view written, const std::vector<std::string>& indices);
  // Where element names are made: a copy names several, most of them short enough for the array.
  struct NameRoom {
    std::array<char, 64> Short;
    std::string Long;
  };
  // The element's variable name, which lies in `room` until its next use; none, with the error set, where
  // it cannot be made.
  std::optional<std::string_view> NameOf(const Reference& reference, const IndexSubstitution& substitute,
                                         const IndexValues& values, NameRoom& room) const;
  static IndexValues ValuesOf(IndexValuesNow now);

  // A copy's text is the normalised line with its indices in place. Normalising leaves a subscript as it
  // is, and the indices stand only in subscripts, so the line is normalised once with a mark for each use
  // of an index, and each copy puts its values where the marks are.
  static std::optional<std::string> MarkedText(std::string_view text,
                                               const std::vector<std::string>& indices);
  std::string TextOf(const IndexValues& values) const;

  struct Push {
    size_t Operand = 0;  // its place in the program
    std::string Name;    // of a plain variable
    int Element = -1;    // else which of the line's element references it is
    int Repeats = -1;    // an earlier push that is written the same, and so names the same variable
  };
  // Marks each push that an earlier one writes the same way.
  void NoteRepeats();

  // The variables that the copies found for the elements of one shape, by the values of the elements'
  // index subscripts. Neighbouring copies name mostly the same elements: a copy finds most of its variables
  // here, in a grid small enough to stay in the cache, rather than making their names and looking them up.
  using ElementPlace = std::array<int64_t, kRememberedSubscripts>;
  class FoundElements {
   public:
    explicit FoundElements(size_t subscripts = 0) : subscripts_(subscripts) {}
    // The variable found for the element, or 0.
    int Find(const ElementPlace& place) const {
      const std::optional<size_t> cell = CellOf(place);
      return cell ? numbers_[*cell] : 0;
    }
    void Add(const ElementPlace& place, int number);

   private:
    // The cell of the place, or none outside the grid.
    std::optional<size_t> CellOf(const ElementPlace& place) const {
      if (numbers_.empty()) return std::nullopt;
      size_t cell = 0;
      for (size_t at = 0; at < subscripts_; ++at) {
        const int64_t offset = place[at] - low_[at];
        if (offset < 0 || offset >= extent_[at]) return std::nullopt;
        cell = cell * static_cast<size_t>(extent_[at]) + static_cast<size_t>(offset);
      }
      return cell;
    }
    // Widens the grid to take in the place, unless it would become too sparse: the grid is then dropped.
    bool TakeIn(const ElementPlace& place);

    size_t subscripts_;
    ElementPlace low_{};
    ElementPlace extent_{};     // 0 before the first element
    std::vector<int> numbers_;  // by cell, the last subscript changing fastest; 0 where none was found
    size_t count_ = 0;          // of the numbers in it
    bool dropped_ = false;
  };
  // Gives each reference its shape.
  void NoteShapes();
  // Written into `place` a subscript at a time: a copy of a returned whole would load it while its stores
  // are still on their way, which waits for them.
  static void FindPlace(const Reference& reference, const IndexValues& values, ElementPlace& place) {
    for (size_t at = 0; at < reference.IndexCount; ++at) {
      // As NameOf writes it.
      place[at] = values[reference.IndexUses[at].Depth] + reference.IndexUses[at].Offset;
    }
  }
  // Finds the variables of the copy's pushes and puts their numbers into its program. False, with the
  // error set, where one cannot be found or made.
  bool FindVariables(std::vector<int32_t>& code, const IndexSubstitution& substitute,
                     const IndexValues& values);

  std::vector<Reference> references_;  // the array elements of the line, in their written order
  std::vector<Push> pushes_;
  std::vector<int32_t> code_;  // without the closing equal sign
  std::vector<Real> constants_;
  std::vector<int> constant_units_;  // none where the constants have no units
  bool solvable_ = true;
  UnitCheckForm unit_form_ = UnitCheckForm::NotFound;
  std::vector<std::string> indices_;
  std::optional<std::string> marked_text_;  // none where the copies' text is made from the line
  struct Mark {
    size_t At;    // where it stands in the marked text
    size_t Form;  // which form of which index it stands for: the mark less kOpeningMark
  };
  std::vector<Mark> marks_;
  std::string padded_marked_;         // the marked text and room to read a piece of it whole past its end
  std::vector<FoundElements> found_;  // by shape, in the place of the reference that it is named by
};

}  // namespace zor
