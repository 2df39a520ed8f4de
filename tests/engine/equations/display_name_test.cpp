/*
 * Runs names and unit strings through the display code and checks the result. Typeset output is a
 * list of pieces carrying a level, a font flag and an accent, which Sketch flattens into one
 * string so that a whole layout can be compared at once. The last test is separate: it packs a
 * display format into a decimal number and back.
 */
#include "engine/equations/display_name.h"

#include "engine/core/settings.h"
#include "engine/equations/display_code.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using DisplayNameTest = EngineTest;

// <Symbol font>, _{subscript}, ^{superscript}, and an accent's name after its piece.
std::string Sketch(const std::vector<TextPiece>& pieces) {
  // Indexed by the numeric value of a piece's Mark, so the entries must stay in the order of that
  // enum, with the empty string for no accent.
  constexpr const char* kMarks[] = {"", "(dot)", "(ddot)", "(bar)", "(tilde)", "(hat)"};
  std::string sketch;
  for (const TextPiece& piece : pieces) {
    const std::string text = piece.Symbol ? "<" + piece.Text + ">" : piece.Text;
    // A piece brings its own braces, so a subscript that changes font midway shows as two groups:
    // c_mu_x gives "c_{<m>}_{,x}".
    sketch += piece.Level == TextLevel::Base
                  ? text
                  : (piece.Level == TextLevel::Subscript ? "_{" : "^{") + text + "}";
    sketch += kMarks[static_cast<int>(piece.Mark)];
  }
  return sketch;
}

TEST_F(DisplayNameTest, NamesBecomeDisplayCodes) {
  // Case chooses the letter for delta: DELTA gives "D" but Delta gives "d". ALPHA still gives the
  // small "a", and pi stays spelt out in the ordinary font.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"alpha", "a", true},     {"ALPHA", "a", true},        {"DELTA", "D", true},
      {"Delta", "d", true},     {"pi", "pi", false},         {"T_DOT", "T\\.", false},
      {"V|STAR", "V*", false},  {"x_DOTS", "x_DOTS", false}, {"X_INFINITY", "X_\xA5", false},
      {"DELTAP", "D_@P", true}, {"DELTA_P", "D_P", true},    {"eta_bar_1", "h\\__1", true},
  };
  for (const auto& [name, text, symbol] : cases) {
    EXPECT_EQ(MakeGreekName(name).Text, text);
    EXPECT_EQ(MakeGreekName(name).UsesSymbolFont, symbol) << name;
  }
}

TEST_F(DisplayNameTest, NamesAreTypeset) {
  // In h_bar_f|o the superscript piece comes before the subscript, whatever their order in the
  // name. A trailing underscore, as in "x_", leaves no empty subscript behind.
  const std::pair<const char*, const char*> cases[] = {
      {"alpha_1", "<a>_{1}"},
      {"x[3]", "x_{3}"},
      {"Q_dot", "Q(dot)"},
      {"m_dot[2,3]", "m(dot)_{2,3}"},
      {"x_a_b_c", "x_{a,b,c}"},
      {"h_bar_f|o", "h(bar)^{o}_{f}"},
      {"T_infinity", "T_{<\xA5>}"},
      {"c_mu_x", "c_{<m>}_{,x}"},
      {"DELTAT_lm", "<D>T_{lm}"},
      {"DELTAtheta_hat", "<D><q>(hat)"},
      {"V|star_1", "V*_{1}"},
      {"OH|minus", "OH^{-}"},
      {"x_", "x"},
      {"", ""},
  };
  for (const auto& [name, sketch] : cases) EXPECT_EQ(Sketch(NamePieces(name)), sketch);
}

TEST_F(DisplayNameTest, UnitsAreTypeset) {
  // An exponent may be written with ^, with ** or as bare digits after the unit. A bracketed
  // exponent is raised whole, so the slash in m^(1/2) does not end it.
  const std::pair<const char*, const char*> cases[] = {
      {"[W/m^2-K]", "[W/m^{2}-K]"}, {"[m2]", "[m^{2}]"},
      {"[kJ/kg-K]", "[kJ/kg-K]"},   {"[s-1]", "[s^{-1}]"},
      {"[m2/s2]", "[m2/s^{2}]"},    {"[m^(1/2)-s]", "[m^{(1/2)}-s]"},
      {"[Ohm-m]", "[<W>-m]"},       {"[lb_f/in**2]", "[lb_{f}/in^{2}]"},
      {"[lb_m^2]", "[lb_{m}^{2}]"}, {"[W/(K-m^2)]", "[W/(K-m^{2})]"},
  };
  for (const auto& [units, sketch] : cases) EXPECT_EQ(Sketch(UnitsPieces(units)), sketch);
}

TEST_F(DisplayNameTest, TheOptionLeavesEverythingPlain) {
  // Switching off Greek symbols also stops accents, subscripts and raised exponents, so the text
  // comes back as typed.
  g_settings.Options.ShowGreekSymbols = false;
  EXPECT_EQ(Sketch(NamePieces("alpha_dot[1]")), "alpha_dot[1]");
  EXPECT_EQ(Sketch(UnitsPieces("[m^2]")), "[m^2]");
}

TEST(DisplayCodeTest, EachDigitIsAField) {
  // Four members share four decimal digits, so 8 and 9 test the top of what one digit can hold.
  const DisplayFormat format{HiliteStyle::Box, 8, 9, ComplexForm::PolarRadians};
  EXPECT_EQ(PackFormatCode(format), 2984);
  // The sign carries no part of the format: unpacking -2984 gives the same members as 2984.
  EXPECT_EQ(UnpackFormatCode(-2984), format);
}

}  // namespace
}  // namespace zor
