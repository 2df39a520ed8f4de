#pragma once

// What a text item of the diagram shows, worked out without fonts: the window measures and draws it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagram/diagram.h"
#include "engine/equations/display_name.h"

namespace zor {

inline constexpr char kGreyMarker = '\x01';  // the value between two of these is no longer current
inline constexpr ColorRef kStaleValueColor = 0x808080;
// An item whose dialog is still open for it the first time.
inline constexpr std::string_view kNewTextPlaceholder = "new text";

// Whether run mode shows the item: a ".hide" variable with a value hides it while that is not 0 (above
// 0.001 in size); without a value the item's own Hide decides.
bool IsShownInRunMode(const DiagramTextRec& item);
bool IsTextDrawn(const DiagramTextRec& item, bool run_mode);

// The top left corner and the text colour, with the bindings of run mode.
struct TextPlacement {
  int Left = 0;
  int Top = 0;
  ColorRef Color = kBlack;
};
TextPlacement PlaceText(const DiagramTextRec& item, bool run_mode);

enum class TextRenderer { Plain, Markup };

// The text of an item in its parts. Text is what is drawn; the other parts are its pieces that are measured
// on their own: the "name = " in front, the value that an input frames, and the units behind it.
struct ComposedText {
  std::string Text;
  std::string Name;
  std::string Value;
  std::string Units;
  // The Greek letter that begins a name, drawn first in the Symbol face; it is no part of Text.
  std::string SymbolName;
  TextRenderer Renderer = TextRenderer::Plain;
  bool FramesValue = false;  // an input without a drop-down shows its value in a box
  bool HasDropDown = false;  // Text is only what stands before the control
};

// `results_current`: the values belong to the equations as they are; otherwise outputs are grey.
ComposedText ComposeText(const DiagramTextRec& item, bool results_current);

// A variable's units as mark-up: raised exponents, also those implied as in m2 and s-1, and Ohm as its sign.
std::string DisplayUnits(std::string_view units);

// The pieces of mark-up in the order in which they are drawn. A piece with an accent and no text marks the
// character drawn before it.
enum class ScriptLevel { Base, Subscript, Superscript };
struct MarkupRun {
  std::string Text;  // in the Windows code page; of the Symbol face when Symbol is set
  ScriptLevel Level = ScriptLevel::Base;
  bool Symbol = false;
  bool Grey = false;
  bool BackToScriptStart = false;  // the pen first returns to where the superscript began
  bool GapBefore = false;          // two pixels after a superscript that "=" ends
  bool EndsName = false;           // the "name = " part ends behind this piece
  Accent Mark = Accent::None;

  bool operator==(const MarkupRun&) const = default;
};
std::vector<MarkupRun> ParseMarkup(std::string_view text);

// The size of the smaller font of subscripts and superscripts.
int ScriptFontSize(int size);

// The words that name accents and signs, such as "_dot", in the codes that they stand for.
std::string ReplaceAccentWords(std::string_view text);

// The same words as the Diagram Text dialog writes them into a static text: the signs stay on the base line.
std::string ReplaceStaticTextWords(std::string_view text);

}  // namespace zor
