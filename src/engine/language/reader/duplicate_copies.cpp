#include "engine/language/reader/duplicate_copies.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/compiler/equation.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/normalise.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/compiler/syntax.h"
#include "engine/language/reader/handover.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

bool IsNamePart(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

// The array elements written in the line, "X[i-1,j]", in their order. None when a subscript holds another.
std::optional<std::vector<std::string>> ElementReferences(std::string_view text) {
  std::vector<std::string> references;
  for (size_t open = text.find('['); open != kNotFound; open = text.find('[', open + 1)) {
    size_t start = open;
    while (start > 0 && IsNamePart(text[start - 1])) --start;
    const size_t close = FindClosing(text, open);
    if (start == open || !IsLetter(text[start]) || close == kNotFound) return std::nullopt;
    const std::string_view reference = text.substr(start, close - start + 1);
    if (reference.find('[', open - start + 1) != kNotFound) return std::nullopt;
    references.emplace_back(reference);
    open = close;
  }
  return references;
}

std::string WithoutSubscripts(std::string_view text) {
  std::string outside;
  for (size_t at = 0; at < text.size(); ++at) {
    const size_t close = text[at] == '[' ? FindClosing(text, at) : kNotFound;
    if (close == kNotFound) {
      outside += text[at];
    } else {
      outside += "[]";
      at = close;
    }
  }
  return outside;
}

// With the indices in place, a subscript must be whole numbers and arithmetic alone.
bool IsConstantSubscript(std::string_view reference) {
  const std::string_view subscript = reference.substr(reference.find('['));
  const char separator = g_separators.ListSeparator;
  return std::all_of(subscript.begin() + 1, subscript.end() - 1, [separator](char c) {
    return IsDigit(c) || c == '+' || c == '-' || c == '*' || c == '(' || c == ')' || c == separator;
  });
}

// What the translator makes of the element: its variable's name. None, with the error set, where it fails.
std::optional<std::string> ElementVariable(std::string_view reference, const IndexSubstitution& substitute) {
  const std::optional<ElementName> element = ProcessSubscript(substitute(reference));
  if (!element || element->AtRunTime) return std::nullopt;
  return element->Name;
}

bool SameNames(const std::vector<TranslationNotes::Push>& pushes, const std::vector<std::string>& found) {
  return std::equal(
      pushes.begin(), pushes.end(), found.begin(), found.end(),
      [](const TranslationNotes::Push& push, const std::string& name) { return push.Name == name; });
}

// Everything that the program holds besides its pushes and constants would have to be copied for each
// index; such a line is left to its text.
bool HoldsOnlyPushesAndConstants(const EquationRec& equation) {
  return equation.CallList.empty() && equation.FluidNodes.empty() && equation.IntegerList.empty() &&
         equation.VariableCodes.empty() && equation.IntegralTerms.empty() && !equation.HasIntegral &&
         !equation.LonePart && equation.PartSelector == kRealPart && !equation.Code.empty() &&
         static_cast<Token>(equation.Code.back()) == Token::Equals;
}

// A use of the index of depth d is marked kOpeningMark + d where it opens a subscript, kOtherMark + d
// elsewhere. Neither range can stand in a line that may be copied, which is checked.
constexpr char kOpeningMark = '\x10';
constexpr char kOtherMark = '\x18';
constexpr size_t kMarkedDepths = kOtherMark - kOpeningMark;

bool IsMark(char c) { return c >= kOpeningMark && c < kOtherMark + static_cast<char>(kMarkedDepths); }

// A copy's text is made of the pieces between the marks and the indices' digits, a few characters each,
// moved this many at a time into room to spare.
constexpr size_t kChunk = 16;

// Moves `count` characters and advances `out` past them; up to kChunk more are read and written. Most
// pieces take one chunk.
void CopyInChunks(const char* in, size_t count, char*& out) {
  std::memcpy(out, in, kChunk);
  for (size_t done = kChunk; done < count; done += kChunk) std::memcpy(out + done, in + done, kChunk);
  out += count;
}

}  // namespace

CopyPattern::Reference CopyPattern::ReadReference(std::string_view written,
                                                  const std::vector<std::string>& indices) {
  const size_t open = written.find('[');
  Reference reference{.Written = std::string(written), .Base = std::string(written.substr(0, open + 1))};
  std::vector<Subscript> subscripts;
  for (const std::string_view item : SplitArguments(written.substr(open + 1, written.size() - open - 2))) {
    if (!item.empty() && IsAllDigits(item)) {
      subscripts.push_back({.Digits = std::string(item)});
      continue;
    }
    const size_t sign = item.find_first_of("+-");
    const std::string_view index = item.substr(0, sign);
    const std::string_view offset = sign == kNotFound ? std::string_view() : item.substr(sign + 1);
    const bool plain_offset =
        sign == kNotFound || (!offset.empty() && offset.size() < 10 && IsAllDigits(offset));
    const auto depth = std::find_if(indices.begin(), indices.end(),
                                    [index](const std::string& name) { return EqualsNoCase(name, index); });
    if (index.empty() || depth == indices.end() || !plain_offset) return reference;
    const int64_t amount = offset.empty() ? 0 : std::stoll(std::string(offset));
    subscripts.push_back({.Depth = static_cast<int>(depth - indices.begin()),
                          .Offset = sign != kNotFound && item[sign] == '-' ? -amount : amount});
  }
  reference.LongestName = reference.Base.size() + 1;
  for (const Subscript& subscript : subscripts)
    reference.LongestName += 1 + (subscript.Depth < 0 ? subscript.Digits.size() : kLongestNumber);
  reference.Subscripts = std::move(subscripts);
  return reference;
}

std::optional<std::string_view> CopyPattern::NameOf(const Reference& reference,
                                                    const IndexSubstitution& substitute,
                                                    const IndexValues& values, NameRoom& room) const {
  if (!reference.Subscripts) {
    std::optional<std::string> variable = ElementVariable(reference.Written, substitute);
    if (!variable) return std::nullopt;
    room.Long = std::move(*variable);
    return room.Long;
  }
  char* const first = reference.LongestName <= room.Short.size()
                          ? room.Short.data()
                          : room.Long.assign(reference.LongestName, ' ').data();
  char* out = std::copy(reference.Base.begin(), reference.Base.end(), first);
  for (const Subscript& subscript : *reference.Subscripts) {
    if (&subscript != &reference.Subscripts->front()) *out++ = g_separators.ListSeparator;
    if (subscript.Depth < 0) {
      out = std::copy(subscript.Digits.begin(), subscript.Digits.end(), out);
    } else {
      out = std::to_chars(out, out + kLongestNumber, values[subscript.Depth] + subscript.Offset).ptr;
    }
  }
  *out++ = ']';
  return std::string_view(first, out - first);
}

CopyPattern::IndexValues CopyPattern::ValuesOf(IndexValuesNow now) {
  IndexValues values{};
  std::copy_n(now.begin(), std::min(now.size(), kMaxDepth), values.begin());
  return values;
}

bool CopyPattern::MayCopy(std::string_view text, const IndexSubstitution& substitute) {
  if (g_copy_duplicates_as_text || RoutineBeingCompiled() || !CurrentModule().IsMain() || CompilingComplex())
    return false;
  if (text.find_first_of("'\"{}$:\\") != kNotFound || Contains(text, "..")) return false;
  if (StartsWithKeyword(text, "CALL") || FindTopLevel(text, "=") == kNotFound) return false;
  // The indices may stand only in subscripts.
  const std::string outside = WithoutSubscripts(text);
  if (substitute(outside) != outside) return false;
  const std::optional<std::vector<std::string>> references = ElementReferences(text);
  return references && !references->empty() &&
         std::all_of(references->begin(), references->end(), [&substitute](const std::string& reference) {
           return IsConstantSubscript(substitute(reference));
         });
}

std::optional<std::string> CopyPattern::MarkedText(std::string_view text,
                                                   const std::vector<std::string>& indices) {
  if (indices.size() > kMarkedDepths || std::any_of(text.begin(), text.end(), IsMark)) return std::nullopt;
  std::string marked(text);
  for (size_t depth = 0; depth < indices.size(); ++depth) {
    marked = MarkIndexUses(marked, indices[depth], static_cast<char>(kOpeningMark + depth),
                           static_cast<char>(kOtherMark + depth));
  }
  const ScopedValue kept_error(g_error, ErrorState{});
  return NormaliseStatement(Trim(marked));
}

std::string CopyPattern::TextOf(const IndexValues& values) const {
  // Each index in the two forms that SubstituteIndex writes, placed as the marks count: first as it is,
  // where it opens a subscript, then as it is elsewhere, in parentheses when it is negative.
  struct Written {
    std::array<char, kChunk> Digits;
    size_t Length;
  };
  std::array<Written, 2 * kMarkedDepths> forms;
  for (size_t depth = 0; depth < indices_.size(); ++depth) {
    const int value = values[depth];
    Written& plain = forms[depth] = {};
    plain.Length = std::to_chars(plain.Digits.begin(), plain.Digits.end(), value).ptr - plain.Digits.begin();
    Written& guarded = forms[kMarkedDepths + depth] = plain;
    if (value < 0) {
      guarded.Digits[0] = '(';
      std::copy_n(plain.Digits.begin(), plain.Length, guarded.Digits.begin() + 1);
      guarded.Digits[plain.Length + 1] = ')';
      guarded.Length = plain.Length + 2;
    }
  }
  const size_t marked_length = marked_text_->size();
  size_t length = marked_length - marks_.size();
  for (const Mark& mark : marks_) length += forms[mark.Form].Length;
  std::string text(length + kChunk, ' ');
  char* out = text.data();
  size_t from = 0;
  for (const Mark& mark : marks_) {
    CopyInChunks(padded_marked_.data() + from, mark.At - from, out);
    // An index's digits fit in one chunk.
    const Written& index = forms[mark.Form];
    std::memcpy(out, index.Digits.data(), kChunk);
    out += index.Length;
    from = mark.At + 1;
  }
  CopyInChunks(padded_marked_.data() + from, marked_length - from, out);
  text.resize(length);
  return text;
}

void CopyPattern::NoteRepeats() {
  const auto written = [this](const Push& push) -> std::string_view {
    return push.Element < 0 ? push.Name : references_[push.Element].Written;
  };
  for (auto push = pushes_.begin(); push != pushes_.end(); ++push) {
    const auto same = std::find_if(pushes_.begin(), push, [&](const Push& earlier) {
      return (earlier.Element < 0) == (push->Element < 0) && written(earlier) == written(*push);
    });
    if (same != push) push->Repeats = static_cast<int>(same - pushes_.begin());
  }
}

void CopyPattern::NoteShapes() {
  const auto alike = [](const Reference& first, const Reference& second) {
    return first.Base == second.Base &&
           std::equal(first.Subscripts->begin(), first.Subscripts->end(), second.Subscripts->begin(),
                      second.Subscripts->end(), [](const Subscript& a, const Subscript& b) {
                        return (a.Depth < 0) == (b.Depth < 0) && a.Digits == b.Digits;
                      });
  };
  found_.assign(references_.size(), FoundElements());
  for (auto reference = references_.begin(); reference != references_.end(); ++reference) {
    if (!reference->Subscripts) continue;
    const auto indices =
        static_cast<size_t>(std::count_if(reference->Subscripts->begin(), reference->Subscripts->end(),
                                          [](const Subscript& subscript) { return subscript.Depth >= 0; }));
    if (indices > kRememberedSubscripts) continue;
    for (const Subscript& subscript : *reference->Subscripts) {
      if (subscript.Depth >= 0)
        reference->IndexUses[reference->IndexCount++] = {.Depth = subscript.Depth,
                                                         .Offset = subscript.Offset};
    }
    const auto same = std::find_if(references_.begin(), reference, [&](const Reference& earlier) {
      return earlier.Shape >= 0 && alike(earlier, *reference);
    });
    reference->Shape = same != reference ? same->Shape : static_cast<int>(reference - references_.begin());
    if (same == reference) found_[reference->Shape] = FoundElements(indices);
  }
}

void CopyPattern::FoundElements::Add(const ElementPlace& place, int number) {
  if (dropped_) return;
  std::optional<size_t> cell = CellOf(place);
  if (!cell && TakeIn(place)) cell = CellOf(place);
  if (!cell) return;
  numbers_[*cell] = number;
  ++count_;
}

bool CopyPattern::FoundElements::TakeIn(const ElementPlace& place) {
  // A side that must grow grows at least by the grid's extent, so that a grid that grows row by row is
  // laid out again only a few times. It may hold this many cells per element and some room besides.
  constexpr int64_t kCellsPerElement = 16;
  constexpr int64_t kRoom = 4096;
  const int64_t most = kCellsPerElement * static_cast<int64_t>(count_ + 1) + kRoom;
  ElementPlace low = low_;
  ElementPlace extent = extent_;
  int64_t cells = 1;
  for (size_t at = 0; at < subscripts_; ++at) {
    int64_t high = low[at] + extent[at] - 1;
    if (numbers_.empty()) {
      low[at] = high = place[at];
    } else if (place[at] < low[at]) {
      low[at] = std::min(place[at], low[at] - extent[at]);
    } else if (place[at] > high) {
      high = std::max(place[at], high + extent[at]);
    }
    extent[at] = high - low[at] + 1;
    // A factor at a time, so that the product cannot overflow.
    if (extent[at] > most / cells) {
      dropped_ = true;
      numbers_ = {};
      return false;
    }
    cells *= extent[at];
  }
  std::vector<int> numbers(static_cast<size_t>(cells), 0);
  for (size_t old_cell = 0; old_cell < numbers_.size(); ++old_cell) {
    if (numbers_[old_cell] == 0) continue;
    size_t cell = 0;
    size_t stride = 1;
    for (size_t at = subscripts_, rest = old_cell; at-- > 0;) {
      const auto old_extent = static_cast<size_t>(extent_[at]);
      cell += (rest % old_extent + static_cast<size_t>(low_[at] - low[at])) * stride;
      rest /= old_extent;
      stride *= static_cast<size_t>(extent[at]);
    }
    numbers[cell] = numbers_[old_cell];
  }
  low_ = low;
  extent_ = extent;
  numbers_ = std::move(numbers);
  return true;
}

bool CopyPattern::CompileAndLearn(std::string_view text, const Statement& line,
                                  const IndexSubstitution& substitute, IndexValuesNow now,
                                  const std::vector<std::string>& indices,
                                  std::optional<CopyPattern>& pattern) {
  pattern.reset();
  EquationList& equations = ListBeingCompiled();
  const size_t first = equations.size();
  TranslationNotes notes;
  bool compiled = false;
  {
    const ScopedValue noting(g_compile.Notes, &notes);
    compiled = CompileAt(text, line);
  }
  if (!compiled || !SettleCompiled(first, line, /*solve_at_once=*/true)) return false;
  if (equations.size() != first + 1 || !HoldsOnlyPushesAndConstants(*equations.back())) return true;
  if (!SameNames(notes.Pushes, notes.Found)) return true;

  if (indices.size() > kMaxDepth) return true;
  CopyPattern learnt;
  learnt.indices_ = indices;
  const IndexValues values = ValuesOf(now);
  const std::optional<std::vector<std::string>> references = ElementReferences(line.Text);
  for (const std::string& written : *references)
    learnt.references_.push_back(ReadReference(written, indices));
  size_t next_element = 0;
  std::optional<size_t> last_offset;
  for (const TranslationNotes::Push& push : notes.Pushes) {
    if (!Contains(push.Name, '[')) {
      learnt.pushes_.push_back({.Operand = push.Operand, .Name = push.Name});
      continue;
    }
    // The elements must be pushed in the order in which they are written, each as the line writes it.
    if (!push.Offset || (last_offset && *push.Offset <= *last_offset)) return true;
    if (next_element == learnt.references_.size()) return true;
    const ScopedValue kept_error(g_error, ErrorState{});
    // Both ways of naming the element must give the name that the compile found.
    const Reference& reference = learnt.references_[next_element];
    NameRoom room;
    if (ElementVariable(reference.Written, substitute) != push.Name ||
        learnt.NameOf(reference, substitute, values, room) != push.Name)
      return true;
    last_offset = push.Offset;
    learnt.pushes_.push_back({.Operand = push.Operand, .Element = static_cast<int>(next_element++)});
  }
  if (next_element != learnt.references_.size()) return true;
  learnt.NoteRepeats();
  learnt.NoteShapes();

  const EquationRec& equation = *equations.back();
  learnt.code_.assign(equation.Code.begin(), equation.Code.end() - 1);
  learnt.constants_ = equation.Constants;
  // Most lines' constants have no units; their copies then keep none.
  const std::vector<int>& units = equation.ConstantUnits;
  if (std::any_of(units.begin(), units.end(), [](int text) { return text != 0; }))
    learnt.constant_units_ = units;
  learnt.solvable_ = equation.Solvable;
  learnt.unit_form_ = equation.UnitForm;
  learnt.marked_text_ = MarkedText(line.Text, indices);
  if (learnt.marked_text_) {
    for (size_t at = 0; at < learnt.marked_text_->size(); ++at) {
      const char c = (*learnt.marked_text_)[at];
      if (IsMark(c)) learnt.marks_.push_back({.At = at, .Form = static_cast<size_t>(c - kOpeningMark)});
    }
    learnt.padded_marked_ = *learnt.marked_text_ + std::string(kChunk, ' ');
  }
  // The first copy vouches for the marks as for the rest.
  if (learnt.marked_text_ && learnt.TextOf(values) != equation.Text) learnt.marked_text_.reset();
  pattern = std::move(learnt);
  return true;
}

bool CopyPattern::FindVariables(std::vector<int32_t>& code, const IndexSubstitution& substitute,
                                const IndexValues& values) {
  NameRoom room;
  // Without the UniformCase option, looking a name up again in the same copy finds the variable that the
  // first look-up found or made, and changes nothing. Nor does looking up an element that an earlier copy
  // found: the reading of a loop never takes a name away, and the first look-up made the variable used.
  const bool repeats_change_nothing = !g_settings.Options.UniformCase;
  const bool remember = repeats_change_nothing && !g_problem.ExpressionMode;
  for (const Push& push : pushes_) {
    if (push.Repeats >= 0 && repeats_change_nothing) {
      code[push.Operand] = code[pushes_[push.Repeats].Operand];
      continue;
    }
    std::string_view name = push.Name;
    FoundElements* found = nullptr;
    ElementPlace place{};
    if (push.Element >= 0) {
      const Reference& reference = references_[push.Element];
      if (remember && reference.Shape >= 0) {
        found = &found_[reference.Shape];
        FindPlace(reference, values, place);
        if (const int known = found->Find(place); known != 0) {
          code[push.Operand] = known;
          continue;
        }
      }
      const std::optional<std::string_view> element = NameOf(reference, substitute, values, room);
      if (!element) return false;
      name = *element;
    }
    if (name.size() > kMaxNameLength) return Fail(Msg::VariableNameTooLong, name.substr(0, kMaxNameLength));
    const int number = FindOrAddVariable(name);
    if (number == 0) return false;
    if (found) found->Add(place, number);
    code[push.Operand] = number;
  }
  return true;
}

bool CopyPattern::CompileCopy(const Statement& line, const IndexSubstitution& substitute,
                              IndexValuesNow now) {
  EquationList& equations = ListBeingCompiled();
  const size_t first = equations.size();
  const IndexValues values = ValuesOf(now);
  SetPlace(line);
  g_compile.CommentUnits.clear();
  g_compile.CommentUnitsLine = -1;
  {
    // As the statement compiler does for the text of the copy.
    const ScopedValue no_source(g_warnings.WarningSource, nullptr);
    ClearError();
    std::optional<std::string> text =
        marked_text_ ? TextOf(values) : NormaliseStatement(Trim(substitute(line.Text)));
    if (!text) return false;
    EquationRec& equation = NewEquation(std::move(*text));
    // With room for the closing equal sign, which FinishEquation adds.
    equation.Code.reserve(code_.size() + 1);
    equation.Code.assign(code_.begin(), code_.end());
    equation.Constants = constants_;
    equation.ConstantUnits = constant_units_;
    equation.Solvable = solvable_;
    equation.UnitForm = unit_form_;
    if (!FindVariables(equation.Code, substitute, values)) return FinishEquation(equation, false);
    if (!FinishEquation(equation, true)) return false;
  }
  ++g_copies_from_patterns;
  return SettleCompiled(first, line, /*solve_at_once=*/true);
}

}  // namespace zor
