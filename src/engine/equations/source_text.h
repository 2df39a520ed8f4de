#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/statement.h"

// The equation text. The engine owns it; the editor shows it and reports what the user types.

namespace zor {

// A marker stroke that the user laid over the text. Documents keep these.
struct Highlight {
  TextRange Range;
  uint32_t Color = 0;  // 0xBBGGRR

  bool operator==(const Highlight&) const = default;
};

// What the compiler found a stretch of text to be.
enum class TextClass { Comment = 0, HighlightedComment = 1, Directive = 8, Inactive = 9 };

struct ColorSpan {
  TextRange Range;
  TextClass Class = TextClass::Comment;

  bool operator==(const ColorSpan&) const = default;
};

struct EquationSource {
  std::string Text;  // lines end in CR LF
  std::vector<Highlight> Highlights;
  std::vector<ColorSpan> ColorSpans;
  TextRange Selection;
  bool Protected = false;  // locked by Password
  std::string Password;
  // Set when the lock came from a text file, which holds only a salted hash: Password is then that hash.
  std::string PasswordSalt;
};
inline EquationSource g_source;

// The editor, as the engine sees it. Each call follows the change to g_source.
class EquationView {
 public:
  virtual ~EquationView() = default;
  virtual void TextReplaced() {}  // another document: the undo history starts afresh
  virtual void TextEdited(TextRange /*old_range*/, std::string_view /*replacement*/) {}
  virtual void ColorsChanged() {}
  virtual void SelectionChanged() {}  // scroll it into view
  virtual void EquationsChanged() {}  // results are stale
};

EquationView& TheEquationView();
void SetEquationView(EquationView* view);  // null: there is none

// A whole new text, with any line ends, and neither colours nor lock.
void SetEquationText(std::string_view text, std::vector<Highlight> highlights = {});

// An edit by the engine. Highlights, colours and the selection move with their text.
void EditEquationText(TextRange range, std::string_view replacement);

// The same for an edit that the view has already made itself.
void RecordTypedEdit(TextRange range, std::string_view replacement);

void SetColorSpans(std::vector<ColorSpan> spans);
void SelectAndScroll(TextRange range);

}  // namespace zor
