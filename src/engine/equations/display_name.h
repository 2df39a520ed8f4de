#pragma once

// How names and units are typeset. While ShowGreekSymbols is off, all of this leaves the text plain.

#include <string>
#include <string_view>
#include <vector>

namespace zor {

// A name in display codes, the form in which plot texts store it: "_" subscript, "|" superscript, "_@" back
// to the base line, and the accents "\." "\:" "\_" "\~" "\^".
struct GreekName {
  std::string Text;
  bool UsesSymbolFont = false;  // the first character is one of the Symbol font, where "a" is alpha
};
GreekName MakeGreekName(std::string_view name);

enum class TextLevel { Base, Subscript, Superscript };
enum class Accent { None, Dot, DoubleDot, Bar, Tilde, Hat };

// A subscript and a superscript that follow each other stand one above the other.
struct TextPiece {
  std::string Text;
  TextLevel Level = TextLevel::Base;
  bool Symbol = false;  // characters of the Symbol font
  Accent Mark = Accent::None;

  bool operator==(const TextPiece&) const = default;
};

// Q_dot_in|o is a Q with a dot, the superscript o and the subscript in. x[3] is x with the subscript 3.
std::vector<TextPiece> NamePieces(std::string_view name);

// m^2 and s^-1 for m2 and s-1, but not the 2 of H2O or the hyphen of kg-K, whatever ShowGreekSymbols says.
std::string WithImpliedExponents(std::string_view units);

// Raises exponents, also the implied ones of m2 and s-1, lowers what follows "_", and writes Ohm as its sign.
std::vector<TextPiece> UnitsPieces(std::string_view units);

}  // namespace zor
