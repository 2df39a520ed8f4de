/*
 * Looks up, defines, loads, stores, sorts and checks the named constants whose names end in # or
 * #$. The tests share the global constant list and the global settings: a lookup takes its value
 * and units from the unit system chosen at that moment, and equations refer to the list by index.
 * Errors stay pending in global state, so the loops over faulty input clear them, or restart,
 * before the next case.
 */
#include "engine/units/constants.h"

#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/platform/bytes.h"
#include "engine/units/conversion.h"
#include "engine/units/new_constant.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using ConstantsTest = EngineTest;

// Compares the ratio with 1, so one tolerance serves both 8314 and 1.38E-26. The expected value
// must not be zero.
void ExpectConstant(std::string_view name, double value, std::string_view units) {
  const ConstantValue found = FindConstant(name);
  EXPECT_NEAR(found.Value / value, 1, 1E-6) << name;
  EXPECT_EQ(found.Units, units) << name;
}

TEST_F(ConstantsTest, ShippedValuesAgreeBetweenTheUnitSystems) {
  // Without this an empty list would pass, since the loop below would have nothing to check.
  ASSERT_GT(g_constants.ConstantList.size(), 20);
  for (const ConstantRec& constant : g_constants.ConstantList) {
    if (constant.Name == "T_zero#") continue;  // a temperature, not a difference
    const Real factor = UnitConversionFactor(constant.SIUnits, constant.EnglishUnits).Factor;
    EXPECT_NEAR(constant.SIValue * factor / constant.EnglishValue, 1, 2E-6) << constant.Name;
  }
  EXPECT_FALSE(Failed());
}

TEST_F(ConstantsTest, FollowTheChosenUnits) {
  UnitSystemRec& units = g_settings.Units;
  // Names are found whatever their case: r# here and R# below are the same constant. The energy
  // unit changes the number along with the text, so 8.314463 in kJ becomes 8314.463 in J.
  ExpectConstant("r#", 8.314463, "kJ/kmol-K");
  ExpectConstant("k#", 1.380649E-26, "kJ/K");
  units.EnergyUnit = EnergyUnits::J;
  units.PressureUnit = PressureUnits::Bar;
  ExpectConstant("R#", 8314.463, "J/kmol-K");
  ExpectConstant("Po#", 1.01325, "bar");
  units.EnglishUnits = true;
  units.PressureUnit = PressureUnits::Atm;
  ExpectConstant("g#", 32.17405, "ft/s^2");
  ExpectConstant("Po#", 1, "atm");

  // A name that is not in the list is no error at this point. It yields kNotSet and asks for
  // another compilation, by which time a directive further down may have defined it.
  EXPECT_EQ(FindConstant("later#").Value, kNotSet);
  EXPECT_TRUE(g_problem.RecompileRequested);
}

TEST_F(ConstantsTest, MayBeUsedAboveTheirDirective) {
  ASSERT_TRUE(Solve("x=2*A#\n$Constant A#=3"));
  EXPECT_EQ(ValueOf("x"), 6);
  ASSERT_TRUE(Solve("Duplicate i=1,N#\ny[i]=i\nEnd\n$Constant N#=2"));
  EXPECT_EQ(ValueOf("y[2]"), 2);
  // No directive ever defines Never#, so asking for another compilation must end in a failure and
  // not go on for ever.
  EXPECT_FALSE(Solve("Duplicate i=1,Never#\ny[i]=i\nEnd"));
}

TEST_F(ConstantsTest, RedefinitionWarnsOnlyOfANewValue) {
  ASSERT_TRUE(DefineConstant("N#", "", "3", "[m]", "3", "[m]"));
  // Same value under another spelling, 3.0 for 3, and in another case. The units do change, from m
  // to none, but that does not count as a redefinition.
  ASSERT_TRUE(DefineConstant("n#", "", "3.0", "-", "3", "-"));
  ExpectConstant("N#", 3, "");
  EXPECT_FALSE(g_constants.ConstantRedefined);

  ASSERT_TRUE(DefineConstant("N#", "", "4", "", "4", ""));
  EXPECT_TRUE(g_constants.ConstantRedefined);
  EXPECT_EQ(g_warnings.Lines.at(0).Text, "The value of constant N# has been changed.");

  // The value of a string constant is a number that stands for a name, here Water without its
  // quotes, and NameByValue turns it back into text.
  ASSERT_TRUE(DefineConstant("F#$", "", "'Water'", "", "'Water'", ""));
  EXPECT_EQ(NameByValue(FindConstant("f#$").Value), "Water");

  EXPECT_FALSE(DefineConstant("N", "", "4", "", "4", ""));
  EXPECT_EQ(g_error.ErrorNumber, Msg::BadConstantName);
  // A definition that fails to evaluate leaves the earlier one alone, so N# is still 4 below.
  EXPECT_FALSE(DefineConstant("N#", "", "five", "", "5", ""));
  EXPECT_EQ(g_error.ErrorNumber, Msg::UnexpectedEvaluationError);
  ExpectConstant("N#", 4, "");
}

// The program's file is shared by every user, and read first; the user's own file, read after it, holds what
// the user stored: their constants, and their values of the program's.
TEST_F(ConstantsTest, StoredFileReadsBackUnderEitherSeparator) {
  g_separators = kDecimalComma;
  const std::filesystem::path program = folder_ / "program";
  // Both files define z#, so the later 9.81 has to win over the program's 1, while k# comes from
  // the program's file alone. The user's file also has a note, an empty line, a description of 301
  // characters and a text with a comma, which must not be taken for a decimal separator.
  WriteFile("program/Constants.txt", "k#\tzz\t1\t\t1\nz#\tzz\t1\tm/s^2\t1\tft/s^2\n");
  WriteFile("Constants.txt", "//a note\nz#\tb" + std::string(300, '.') + "\t9.81\tm/s^2\t?\tft/s^2\n\n" +
                                 "s#$\ta\tR22, liquid\t\t\t\n");
  LoadConstants(program, folder_);
  ASSERT_TRUE(StoreConstants(folder_));
  // The user changed nothing about k#, so it stays out of the user's file; storing it there would
  // hide later changes to the program's value.
  EXPECT_THAT(ReadFile("Constants.txt"), Not(HasSubstr("k#")));
  g_separators = kDecimalPoint;
  LoadConstants(program, folder_);

  EXPECT_THAT(host_.Messages, ElementsAre());
  ASSERT_EQ(g_constants.ConstantList.size(), 3);
  // The indexes follow the descriptions, a before b. The question mark for the English value has
  // been worked out: 9.81 / 0.3048 = 32.18504.
  EXPECT_EQ(g_constants.ConstantList[0].SIValueText, "R22, liquid");
  EXPECT_EQ(g_constants.ConstantList[1].EnglishValueText, "3.218504E+01");
  ExpectConstant("z#", 9.81, "m/s^2");
  ExpectConstant("k#", 1, "");
  EXPECT_EQ(ReadFile("program/Constants.txt"), "k#\tzz\t1\t\t1\nz#\tzz\t1\tm/s^2\t1\tft/s^2\n");

  // 255 characters are the most that a single length byte can count. The description is set to
  // that length before the copy is taken, so that the list read back can equal it.
  g_constants.ConstantList[1].Description.resize(255);
  const std::vector<ConstantRec> stored = g_constants.ConstantList;
  ByteWriter writer;
  WriteConstants(writer);
  // Two bytes come first, then 432 for each constant whatever its texts hold, which makes 1298 for
  // three.
  EXPECT_EQ(writer.Bytes().size(), 2 + 3 * 432);
  g_constants = {};
  ByteReader reader(writer.Bytes());
  ASSERT_TRUE(ReadConstants(reader));
  EXPECT_EQ(g_constants.ConstantList, stored);
}

TEST_F(ConstantsTest, FaultyLineEndsTheReading) {
  const std::pair<const char*, const char*> kCases[] = {
      {"b# 2", "The offending line is b# 2"},          {"b#\t\t2\tm", "The offending line"},
      {"b#\t\ttwo\tm\t2\tm", "The offending line"},    {"b#\t\t2\tm\t?\tkg", "The offending line"},
      {"b\t\t2\tm\t2\tm", "must begin with a letter"},
  };
  // The faulty line stands between two good ones. a# before it is kept and c# after it is never
  // reached, hence one constant in the list and one message.
  for (const auto& [line, message] : kCases) {
    Restart();
    WriteFile("Constants.txt", std::string("a#\t\t1\t\t1\n") + line + "\nc#\t\t3\t\t3\n");
    LoadConstants(folder_);
    EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr(message))) << line;
    EXPECT_EQ(g_constants.ConstantList.size(), 1) << line;
  }
}

TEST_F(ConstantsTest, CompiledEquationsKeepTheirConstantsWhenTheListChanges) {
  EquationRec& equation = *MainModule().Equations.emplace_back(std::make_unique<EquationRec>());
  for (const char* name : {"g#", "R#"}) {
    // Each call adds two entries to Code, the token and then its operand, so the indexes of g# and
    // R# end up in Code[1] and Code[3].
    equation.EmitToken(Token::PushNamedConstant, static_cast<int>(FindConstantIndex(name).value()));
  }
  // The new list lacks g#, which the equation still uses, so g# is carried over and the operand
  // points to its new place. R# is in the new list at index 1, and its operand becomes 1.
  ReplaceConstants({{.Name = "a#"}, {.Name = "R#"}});
  EXPECT_EQ(g_constants.ConstantList.at(equation.Code[1]).Name, "g#");
  EXPECT_EQ(equation.Code[3], 1);
}

TEST_F(ConstantsTest, SortingComparesTheFirstThirtyCharactersWithoutCase) {
  const std::string same(30, 'm');
  std::vector<ConstantRec> constants = {
      {.Name = "b#", .Description = same + "z"}, {.Name = "A#", .Description = same + "a"}, {.Name = "c#"}};
  const auto names = [&constants] {
    std::vector<std::string> list;
    for (const ConstantRec& constant : constants) list.push_back(constant.Name);
    return list;
  };
  // b# and A# differ only in character 31 of their descriptions, so they tie and keep the order
  // they had. The empty description of c# sorts first.
  SortConstants(constants, ConstantColumn::Description);
  EXPECT_THAT(names(), ElementsAre("c#", "b#", "A#"));
  SortConstants(constants, ConstantColumn::Name, false);
  EXPECT_THAT(names(), ElementsAre("c#", "b#", "A#"));
  SortConstants(constants, ConstantColumn::Name);
  EXPECT_THAT(names(), ElementsAre("A#", "b#", "c#"));
}

// As typed: blanks on the left go, one on the right is a name that does not end in #. A long name is checked
// whole and stored cut.
TEST_F(ConstantsTest, NewNamesAreChecked) {
  const std::string long_name = std::string(30, 'a') + '#';
  // The flag says whether the constant holds a string, and the ending has to agree: #$ with a
  // string, # alone with a number. The long name has 31 characters, passes because its last one is
  // #, and loses that # when it is cut to 30.
  const std::tuple<std::string, bool, Msg, std::string> kCases[] = {
      {"new#", false, Msg::None, "new#"},
      {"  new#", false, Msg::None, "new#"},
      {"new#$", true, Msg::None, "new#$"},
      {"new", false, Msg::BadConstantName, ""},
      {"new# ", false, Msg::BadConstantName, ""},
      {"new#", true, Msg::BadConstantName, ""},
      {"1A#", false, Msg::BadConstantName, ""},
      {long_name, false, Msg::None, std::string(30, 'a')},
      {"SIGMA#", false, Msg::ConstantNameInUse, ""},
  };
  for (const auto& [typed, is_string, error, stored] : kCases) {
    ClearError();
    const std::string name = TypedConstantName(typed);
    if (CheckNewConstantName(name, is_string, g_constants.ConstantList)) {
      EXPECT_EQ(StoredConstantName(name), stored) << typed;
    }
    EXPECT_EQ(g_error.ErrorNumber, error) << typed;
  }
}

TEST_F(ConstantsTest, NewValuesAreConvertedOrCompared) {
  using enum ConstantEntry;
  const struct {
    const char *SI, *SIUnits, *English, *EnglishUnits;
    ConstantEntry Outcome;
    const char* Result;  // the two value texts, or part of the error
  } kCases[] = {
      {"9.81", "m/s^2", "", "ft/s^2", Complete, "9.81 3.218504E+01"},
      {"", "m", "10", "ft", Complete, "3.048000E+00 10"},
      {"3.05", "m", "10", "ft", Complete, "3.05 10"},
      {"3.06", "m", "10", "ft", Inconsistent, "3.06 10"},
      {"x", "m", "10", "ft", BadSIValue, "interpreting x"},
      {"1", "m", "y", "ft", BadEnglishValue, "interpreting y"},
      {"1", "m", "", "", BadUnits, "the English units"},
      {"1", "m", "", "lbm", BadUnits, "Inconsistent units"},
  };
  for (const auto& c : kCases) {
    ClearError();
    ConstantRec constant{.SIValueText = c.SI,
                         .EnglishValueText = c.English,
                         .SIUnits = c.SIUnits,
                         .EnglishUnits = c.EnglishUnits};
    EXPECT_EQ(CompleteConstantValues(constant), c.Outcome) << c.Result;
    // Inconsistent is reported by the outcome alone and leaves no error pending, so that case
    // compares the two value texts, as the completed ones do.
    EXPECT_THAT(Failed() ? PendingErrorText() : constant.SIValueText + ' ' + constant.EnglishValueText,
                HasSubstr(c.Result));
  }
}

}  // namespace
}  // namespace zor
