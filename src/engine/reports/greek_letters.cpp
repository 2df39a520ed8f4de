/*
 * Looks up a character of the Symbol font in a fixed table that pairs it with a LaTeX command and
 * a Unicode letter. The commands carry no trailing space, so a caller that puts text after one
 * must end it itself.
 */
#include "engine/reports/greek_letters.h"

namespace zor {
namespace {

// The Symbol font puts the Greek letters on the keys of their Latin neighbours.
constexpr SymbolLetter kLetters[] = {
    {'a', "\\alpha", U'\u03B1'},    {'b', "\\beta", U'\u03B2'},    {'c', "\\chi", U'\u03C7'},
    {'d', "\\delta", U'\u03B4'},    {'e', "\\epsilon", U'\u03B5'}, {'f', "\\phi", U'\u03C6'},
    {'g', "\\gamma", U'\u03B3'},    {'h', "\\eta", U'\u03B7'},     {'i', "\\iota", U'\u03B9'},
    {'j', "\\varphi", U'\u03D5'},   {'k', "\\kappa", U'\u03BA'},   {'l', "\\lambda", U'\u03BB'},
    {'m', "\\mu", U'\u03BC'},       {'n', "\\nu", U'\u03BD'},      {'o', "o", U'\u03BF'},
    {'p', "\\pi", U'\u03C0'},       {'q', "\\theta", U'\u03B8'},   {'r', "\\rho", U'\u03C1'},
    {'s', "\\sigma", U'\u03C3'},    {'t', "\\tau", U'\u03C4'},     {'u', "\\upsilon", U'\u03C5'},
    {'v', "\\varpi", U'\u03D6'},    {'w', "\\omega", U'\u03C9'},   {'x', "\\xi", U'\u03BE'},
    {'y', "\\psi", U'\u03C8'},      {'z', "\\zeta", U'\u03B6'},    {'D', "\\Delta", U'\u0394'},
    {'F', "\\Phi", U'\u03A6'},      {'G', "\\Gamma", U'\u0393'},   {'J', "\\vartheta", U'\u03D1'},
    {'L', "\\Lambda", U'\u039B'},   {'Q', "\\Theta", U'\u0398'},   {'S', "\\Sigma", U'\u03A3'},
    {'W', "\\Omega", U'\u03A9'},    {'X', "\\Xi", U'\u039E'},      {'Y', "\\Psi", U'\u03A8'},
    {'\xA5', "\\infty", U'\u221E'},
};

}  // namespace

// The match is exact and respects case: 'd' gives the small delta and 'D' the capital, while 'A'
// has no entry and gives null.
const SymbolLetter* FindSymbolLetter(char symbol) {
  for (const SymbolLetter& letter : kLetters) {
    // Points into a constant table of static storage, so the caller never frees it and may keep
    // it.
    if (letter.Symbol == symbol) return &letter;
  }
  return nullptr;
}

}  // namespace zor
