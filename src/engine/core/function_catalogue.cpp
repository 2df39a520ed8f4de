/*
 * Holds the table of built-in functions and answers three kinds of question about it.
 * FindBuiltInFunction goes from a name to a row through a hash index built on first use, while
 * FindFunctionByToken goes back from compiled codes to a row by scanning the table in order. Both
 * return pointers into the same constant array, so the results stay valid for the whole run and
 * are not the caller's to free. FindUnitSystemKeyword is separate: it matches a word against its
 * own short list, whose positions give the enumeration values.
 */
#include "engine/core/function_catalogue.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/platform/text.h"

namespace zor {
namespace {

// The SubCode column is a plain int32_t because its meaning depends on the row's Token: a
// ComplexCode beside Token::Complex, a ListCode beside Token::ListFunction, and so on. This
// flattens an enumerator into that column, and SubCodeAs turns it back. The conversion drops the
// type, so the compiler accepts an enumerator of the wrong enumeration; whoever adds a row has to
// pair the two columns by hand. It must stay constexpr, since the constexpr table calls it in its
// initialisers.
template <class Enumeration>
constexpr int32_t Code(Enumeration code) {
  return static_cast<int32_t>(code);
}

// Name, arguments, token, sub-code, help topic, typesetting, example.
constexpr BuiltInFunctionRec kBuiltInFunctions[] = {
    {"ABS", 1, Token::Abs, 0, 85, Typeset::AbsoluteValue, "x=abs(Value)"},
    {"ANGLE", 1, Token::Complex, Code(ComplexCode::Angle), 207, Typeset::Boxed, "theta=angle(X)"},
    {"ANGLEDEG", 1, Token::Complex, Code(ComplexCode::AngleDeg), 207, Typeset::Boxed, "theta=angleDeg(X)"},
    {"ANGLERAD", 1, Token::Complex, Code(ComplexCode::AngleRad), 207, Typeset::Boxed, "theta=angleRad(X)"},
    {"ARCCOS", 1, Token::ArcCos, 0, 86, Typeset::LatexCommand, "x=arccos(Value)"},
    {"ARCCOSH", 1, Token::OneArgument, Code(OneArgumentCode::ArcCosh), 87, Typeset::LatexCommand,
     "x=arccosh(Value)"},
    {"ARCSIN", 1, Token::ArcSin, 0, 88, Typeset::LatexCommand, "x=arcsin(Value)"},
    {"ARCSINH", 1, Token::OneArgument, Code(OneArgumentCode::ArcSinh), 89, Typeset::LatexCommand,
     "x=arcsinh(Value)"},
    {"ARCTAN", 1, Token::ArcTan, 0, 90, Typeset::LatexCommand, "x=arctan(Value)"},
    {"ARCTANH", 1, Token::OneArgument, Code(OneArgumentCode::ArcTanh), 91, Typeset::LatexCommand,
     "x=arctanh(Value)"},
    {"ARRAYELMT", 2, Token::ArrayElement, 1, 0, Typeset::Unlisted, ""},
    {"AVERAGE", 2, Token::ListFunction, Code(ListCode::Average), 230, Typeset::Boxed,
     "x=Average(Value1,Value2,Value3,...)"},
    {"AVGLOOKUP", 2, Token::Statistic, Code(StatisticCode::AvgLookup), 422, Typeset::Boxed,
     "x=AvgLookup('Lookup 1','Column Name',[StartRow,StopRow])"},
    {"AVGPARAMETRIC", 2, Token::Statistic, Code(StatisticCode::AvgParametric), 420, Typeset::Boxed,
     "x=AvgParametric('Table 1','Column Name',[StartRow,StopRow])"},
    {"BESSEL_I0", 1, Token::BesselFixedOrder, Code(BesselCode::I0), 92, Typeset::UnlistedBessel,
     "x=Bessel_I0(Value)"},
    {"BESSEL_I1", 1, Token::BesselFixedOrder, Code(BesselCode::I1), 93, Typeset::UnlistedBessel,
     "x=Bessel_I1(Value)"},
    {"BESSELI", 2, Token::TwoArguments, Code(TwoArgumentsCode::BesselI), 511, Typeset::Bessel,
     "x=BesselI(Order,Argument)"},
    {"BESSELJ", 2, Token::TwoArguments, Code(TwoArgumentsCode::BesselJ), 512, Typeset::Bessel,
     "x=BesselJ(Order,Argument)"},
    {"BESSELK", 2, Token::TwoArguments, Code(TwoArgumentsCode::BesselK), 513, Typeset::Bessel,
     "x=BesselK(Order,Argument)"},
    {"BESSELY", 2, Token::TwoArguments, Code(TwoArgumentsCode::BesselY), 514, Typeset::Bessel,
     "x=BesselY(Order,Argument)"},
    {"BESSEL_J0", 1, Token::BesselFixedOrder, Code(BesselCode::J0), 94, Typeset::UnlistedBessel,
     "x=Bessel_J0(Value)"},
    {"BESSEL_J1", 1, Token::BesselFixedOrder, Code(BesselCode::J1), 94, Typeset::UnlistedBessel,
     "x=Bessel_J1(Value)"},
    {"BESSEL_K0", 1, Token::BesselFixedOrder, Code(BesselCode::K0), 96, Typeset::UnlistedBessel,
     "x=Bessel_K0(Value)"},
    {"BESSEL_K1", 1, Token::BesselFixedOrder, Code(BesselCode::K1), 97, Typeset::UnlistedBessel,
     "x=Bessel_K1(Value)"},
    {"BESSEL_Y0", 1, Token::BesselFixedOrder, Code(BesselCode::Y0), 98, Typeset::UnlistedBessel,
     "x=Bessel_Y0(Value)"},
    {"BESSEL_Y1", 1, Token::BesselFixedOrder, Code(BesselCode::Y1), 99, Typeset::UnlistedBessel,
     "x=Bessel_Y1(Value)"},
    {"CEIL", 1, Token::OneArgument, Code(OneArgumentCode::Ceil), 530, Typeset::Boxed, "x=Ceil(Value)"},
    {"CHR$", 1, Token::OneArgument, Code(OneArgumentCode::Chr), 523, Typeset::Boxed,
     "chr$(39) {single quote}"},
    {"CIS", 1, Token::Complex, Code(ComplexCode::Cis), 218, Typeset::Boxed,
     "x=cis(Angle) {cos(angle)+i*sin(angle}"},
    {"CONCAT$", 2, Token::TwoArguments, Code(TwoArgumentsCode::Concat), 252, Typeset::Boxed,
     "C$=CONCAT$(A$,B$)"},
    {"CONJ", 1, Token::Complex, Code(ComplexCode::Conj), 217, Typeset::Boxed, "Z=Conj(X)"},
    {"CONVERT", 2, Token::Convert, 0, 181, Typeset::Plain, "x=Convert(Btu/hr-ft^2-R,W/m^2-K)"},
    {"CONVERTTEMP", 3, Token::ThreeArguments, Code(ThreeArgumentsCode::ConvertTemp), 323, Typeset::Boxed,
     "T=ConvertTEMP(C,F,Temp)"},
    {"COPY$", 3, Token::ThreeArguments, Code(ThreeArgumentsCode::Copy), 256, Typeset::Plain,
     "C$=COPY$(R$,1,2)"},
    {"COS", 1, Token::Cos, 0, 100, Typeset::Boxed, "x=cos(Value)"},
    {"COSH", 1, Token::Cosh, 0, 101, Typeset::LatexCommand, "x=cosh(Value)"},
    {"DATE$", 0, Token::None, 1, 370, Typeset::Boxed, "D$=DATE$"},
    {"DIAGRAMWIDTH#", 0, Token::OneArgument, Code(OneArgumentCode::DiagramWidth), 472, Typeset::Boxed,
     "W=DIAGRAMWIDTH#('Main')"},
    {"DIAGRAMHEIGHT#", 0, Token::OneArgument, Code(OneArgumentCode::DiagramHeight), 471, Typeset::Boxed,
     "H=DIAGRAMHEIGHT#('Main')"},
    {"DIFFERENTIATE", 3, Token::Interpolate, Code(InterpolateCode::DifferentiateCubic), 186, Typeset::Boxed,
     "x=Differentiate('C:myFile.lkt','y','x',x=2.34)"},
    {"DIFFERENTIATE1", 3, Token::Interpolate, Code(InterpolateCode::DifferentiateLinear), 414, Typeset::Boxed,
     "x=Differentiate1('C:myFile.lkt','y','x',x=2.34)"},
    {"DIFFERENTIATE2", 3, Token::Interpolate, Code(InterpolateCode::DifferentiateQuadratic), 415,
     Typeset::Boxed, "x=Differentiate2('C:myFile.lkt','y','x',x=2.34)"},
    {"Duplicate", 0, Token::None, 0, 102, Typeset::Boxed, "Duplicate j=1,5"},
    {"ERF", 1, Token::OneArgument, Code(OneArgumentCode::Erf), 103, Typeset::Boxed, "x=erf(Value)"},
    {"ERFC", 1, Token::OneArgument, Code(OneArgumentCode::Erfc), 219, Typeset::Boxed, "x=erfc(Value)"},
    {"ERROR", 1, Token::Message, Code(MessageCode::Error), 168, Typeset::Boxed,
     "CALL ERROR('My error message XXXF1',X)"},
    {"EXP", 1, Token::Exp, 0, 104, Typeset::LatexCommand, "x=exp(Value)"},
    {"FACTORIAL", 1, Token::OneArgument, Code(OneArgumentCode::Factorial), 435, Typeset::Boxed,
     "x=Factorial(N)"},
    {"FLOOR", 1, Token::OneArgument, Code(OneArgumentCode::Floor), 436, Typeset::Boxed, "x=Floor(Value)"},
    {"GAMMA_", 1, Token::OneArgument, Code(OneArgumentCode::Gamma), 413, Typeset::LatexCommand,
     "x=GAMMA_(Value)"},
    {"IF", 5, Token::If, 0, 106, Typeset::Boxed, "x=if(A,B,X,Y,Z)"},
    {"IF$", 5, Token::If, 0, 106, Typeset::Boxed, "X$=if$(A,B,'less','equal','greater')"},
    {"IMAG", 1, Token::Complex, Code(ComplexCode::ImagPart), 209, Typeset::Boxed, "Z=imag(X)"},
    {"INTEGRAL", 2, Token::Integral, 1, 107, Typeset::Plain, "x=integral(Integrand,VarName)"},
    {"INTEGRALVALUE", 2, Token::TwoArguments, Code(TwoArgumentsCode::IntegralValue), 322, Typeset::Boxed,
     "x=IntegralValue(IntegrationVariable, VarName)"},
    {"INTERPOLATE", 2, Token::Interpolate, Code(InterpolateCode::Cubic), 183, Typeset::Boxed,
     "x=Interpolate('C:myFile.lkt','y','x',x=2.34)"},
    {"INTERPOLATE1", 2, Token::Interpolate, Code(InterpolateCode::Linear), 184, Typeset::Boxed,
     "x=Interpolate1('C:myFile.lkt','y','x',x=2.34)"},
    {"INTERPOLATE2", 2, Token::Interpolate, Code(InterpolateCode::Quadratic), 185, Typeset::Boxed,
     "x=Interpolate2('myFile.lkt','y','x',x=2.34)"},
    {"INTERPOLATE2D", 6, Token::Interpolate2D, 1, 399, Typeset::Boxed,
     "x=Interpolate2D('myFile.lkt','x','y','z',x=2.34, y=4.5 [,N])"},
    {"INTERPOLATE2DM", 0, Token::NotCompiled, 1, 519, Typeset::Boxed,
     "x=Interpolate2DM('myFile.lkt','x','y')"},
    {"INTERPOLATE3", 2, Token::Interpolate, Code(InterpolateCode::Cubic), 183, Typeset::Boxed,
     "x=Interpolate3('C:myFile.lkt','y','x',x=2.34)"},
    {"LN", 1, Token::Ln, 0, 108, Typeset::LatexCommand, "x=ln(Value)"},
    {"LOG10", 1, Token::Log10, 0, 109, Typeset::LatexCommand, "x=log10(Value)"},
    {"LOOKUP", 2, Token::Lookup, Code(LookupCode::Lookup), 110, Typeset::Boxed,
     "x=lookup('Lookup 1',Row,Column)"},
    {"LOOKUP$", 2, Token::Lookup, Code(LookupCode::LookupString), 234, Typeset::Boxed,
     "X$=Lookup$('Lookup 1',Row,Column)"},
    {"LOOKUP$ROW", 2, Token::LookupRow, Code(LookupRowCode::LookupStringRow), 330, Typeset::Boxed,
     "X$=Lookup$Row('Lookup 1',Column,Value)"},
    {"LOOKUPCELLEMPTY", 2, Token::Lookup, Code(LookupCode::LookupCellEmpty), 398, Typeset::Boxed,
     "x=LookupCellEmpty('Lookup 1',Row,Column)"},
    {"LOOKUPCOL", 2, Token::LookupCol, Code(LookupColCode::LookupCol), 111, Typeset::Boxed,
     "x=LookupCol('Lookup 1',Row,Value)"},
    {"LOOKUPCOL1", 2, Token::LookupCol, Code(LookupColCode::LookupCol1), 111, Typeset::Boxed,
     "x=LookupCol1('Lookup 1',Row,Value)"},
    {"LOOKUPCOLNAME$", 2, Token::TwoArguments, Code(TwoArgumentsCode::LookupColName), 482, Typeset::Boxed,
     "X$=LookupColName$('Lookup 1',Column)"},
    {"LOOKUPROW", 2, Token::LookupRow, Code(LookupRowCode::LookupRow), 112, Typeset::Boxed,
     "x=LookupRow('Lookup 1',Column,Value)"},
    {"LOOKUPROW1", 2, Token::LookupRow, Code(LookupRowCode::LookupRow1), 0, Typeset::Boxed,
     "x=LookupRow1('Lookup 1',Column,Value)"},
    {"LOOP#", 0, Token::None, 0, 468, Typeset::Plain, "N=Loop#"},
    {"LOWERCASE$", 1, Token::OneArgument, Code(OneArgumentCode::Lowercase), 253, Typeset::Boxed,
     "s$=Lowercase$(R$)"},
    {"MAGNITUDE", 1, Token::Complex, Code(ComplexCode::Magnitude), 206, Typeset::Boxed, "Z=magnitude(X)"},
    {"MAX", 2, Token::ListFunction, Code(ListCode::Max), 113, Typeset::LatexCommand, "x=max(Value1,Value2)"},
    {"MIN", 2, Token::ListFunction, Code(ListCode::Min), 114, Typeset::LatexCommand, "x=min(Value1,Value2)"},
    {"MAXLOOKUP", 2, Token::Statistic, Code(StatisticCode::MaxLookup), 0, Typeset::Boxed,
     "x=MaxLookup('Table 1','Column Name',[StartRow,StopRow])"},
    {"MinLOOKUP", 2, Token::Statistic, Code(StatisticCode::MinLookup), 0, Typeset::Boxed,
     "x=MinLookup('Table 1','Column Name',[StartRow,StopRow])"},
    {"MinPARAMETRIC", 2, Token::Statistic, Code(StatisticCode::MinParametric), 0, Typeset::Boxed,
     "x=MinParametric('Table 1','Column Name',[StartRow,StopRow])"},
    {"MAXPARAMETRIC", 2, Token::Statistic, Code(StatisticCode::MaxParametric), 0, Typeset::Boxed,
     "x=MaxParametric('Table 1','Column Name',[StartRow,StopRow])"},
    {"MOD", 2, Token::TwoArguments, Code(TwoArgumentsCode::Mod), 355, Typeset::Boxed, "x=Mod(Value1,Value2)"},
    {"NARRAYCOLUMNS", 0, Token::OneArgument, Code(OneArgumentCode::NArrayColumns), 0, Typeset::Boxed,
     "NC=NArrayColumns(0)"},
    {"NARRAYROWS", 0, Token::OneArgument, Code(OneArgumentCode::NArrayRows), 534, Typeset::Boxed,
     "NR=NArrayRows(0)"},
    {"NFILEROWS", 1, Token::OneArgument, Code(OneArgumentCode::NFileRows), 536, Typeset::Boxed,
     "NROWS=NFileRows('Lookup 1')"},
    {"NLOOKUPCOLUMNS", 1, Token::OneArgument, Code(OneArgumentCode::NLookupColumns), 535, Typeset::Boxed,
     "NC=NLookupColumns('Lookup 1')"},
    {"NLOOKUPROWS", 1, Token::OneArgument, Code(OneArgumentCode::NLookupRows), 310, Typeset::Boxed,
     "NR=NLookupRows('Lookup 1')"},
    {"PI", 0, Token::None, 0, 115, Typeset::Plain, "p=pi"},
    {"PIXELSPERINCH#", 0, Token::None, 0, 470, Typeset::Boxed, "p=PixelsperInch#"},
    {"Probability", 4, Token::Statistic, Code(StatisticCode::Probability), 521, Typeset::Boxed,
     "p=probability(x_1, x_2, x_avg, sigma_x)"},
    {"Print", 2, Token::ListFunction, Code(ListCode::Print), 493, Typeset::Boxed,
     "Print 'data.txt', x, y, z"},
    {"POLARTORECT", 2, Token::PolarToRect, 1, 0, Typeset::Boxed, "Z=POLARTORECT(X,Ang)"},
    {"PRODUCT", kSeriesArguments, Token::ProductStart, 0, 116, Typeset::Boxed, "p=product(X[I],I=1,5)"},
    {"RANDOM", 3, Token::ThreeArguments, Code(ThreeArgumentsCode::Random), 329, Typeset::Boxed,
     "r=Random(0,5,[optional seed])"},
    {"REAL", 1, Token::Complex, Code(ComplexCode::RealPart), 208, Typeset::Boxed, "R=real(X)"},
    {"RGB", 3, Token::ThreeArguments, Code(ThreeArgumentsCode::Rgb), 467, Typeset::Boxed,
     "Color=RGB(red,green,blue)"},
    {"ROUND", 1, Token::OneArgument, Code(OneArgumentCode::Round), 117, Typeset::Boxed, "x=round(Value)"},
    {"SHORTFILENAME$", 1, Token::OneArgument, Code(OneArgumentCode::ShortFileName), 498, Typeset::Boxed,
     "F$=shortFileName$(FileName$)"},
    {"SIGN", 1, Token::OneArgument, Code(OneArgumentCode::Sign), 460, Typeset::Boxed, "x=Sign(Value)"},
    {"SIN", 1, Token::Sin, 0, 118, Typeset::LatexCommand, "x=sin(Value)"},
    {"SINH", 1, Token::Sinh, 0, 119, Typeset::LatexCommand, "x=Sinh(Value)"},
    {"SQRT", 1, Token::Sqrt, 0, 120, Typeset::LatexCommand, "x=sqrt(Value)"},
    {"STDDEVLOOKUP", 2, Token::Statistic, Code(StatisticCode::StdDevLookup), 506, Typeset::Boxed,
     "sd=StdDevLookup('Lookup 1','Column Name',[StartRow,StopRow])"},
    {"STDDEVPARAMETRIC", 2, Token::Statistic, Code(StatisticCode::StdDevParametric), 507, Typeset::Boxed,
     "sd=StdDevParametric('Table 1','Column Name',[StartRow,StopRow])"},
    {"STEP", 1, Token::OneArgument, Code(OneArgumentCode::Step), 121, Typeset::Boxed, "x=step(Value)"},
    {"STRINGLEN", 1, Token::OneArgument, Code(OneArgumentCode::StringLen), 357, Typeset::Boxed,
     "x=STRINGLEN('ABC')"},
    {"STRINGPOS", 2, Token::TwoArguments, Code(TwoArgumentsCode::StringPos), 255, Typeset::Boxed,
     "x=STRINGVAL('B',ALPHA$)"},
    {"STRINGVAL", 1, Token::OneArgument, Code(OneArgumentCode::StringVal), 257, Typeset::Boxed,
     "x=stringVal(R$)"},
    {"STRING$", 1, Token::OneArgument, Code(OneArgumentCode::String), 254, Typeset::Boxed, "S$=String$(31)"},
    {"SUM", kSeriesArguments, Token::SumStart, 0, 122, Typeset::Boxed,
     "s=sum(X[I],I=1,5) {or s=SUM(X[1..5])}"},
    {"SUMLOOKUP", 4, Token::Statistic, Code(StatisticCode::SumLookup), 423, Typeset::Boxed,
     "s=SumLookup('Lookup 1','Column 1',[RowStart, Rowstop])"},
    {"SUMPARAMETRIC", 4, Token::Statistic, Code(StatisticCode::SumParametric), 421, Typeset::Boxed,
     "s=SumParametric('Table 1','Column 1',[RowStart, Rowstop])"},
    {"TABLENAME$", 0, Token::TableState, 0, 350, Typeset::Boxed, "T$=TableName$"},
    {"TABLERUN#", 0, Token::TableState, 0, 123, Typeset::Boxed, "r=TableRUN#"},
    {"TABLEVALUE", 3, Token::TableValue, 0, 124, Typeset::Boxed, "x=TableValue('TableName',Row,Column)"},
    {"TAN", 1, Token::Tan, 0, 125, Typeset::LatexCommand, "x=tan(Value)"},
    {"TANH", 1, Token::Tanh, 0, 126, Typeset::LatexCommand, "x=tanh(Value)"},
    {"TIME$", 0, Token::None, 1, 371, Typeset::Boxed, "T$=TIME$"},
    {"TRIM$", 1, Token::OneArgument, Code(OneArgumentCode::Trim), 524, Typeset::Boxed, "trim$(a$)"},
    {"TRUNC", 1, Token::OneArgument, Code(OneArgumentCode::Trunc), 127, Typeset::Boxed, "x=Trunc(Value)"},
    {"UNCERTAINTYOF", 1, Token::TwoArguments, Code(TwoArgumentsCode::UncertaintyOf), 384, Typeset::Boxed,
     "U=UNCERTAINTYOF(X)"},
    {"UNITSOF$", 1, Token::OneArgument, Code(OneArgumentCode::UnitsOf), 510, Typeset::Boxed,
     "U$=UNITSOF$(X)"},
    {"UNITSYSTEM", 1, Token::UnitSystem, 0, 128, Typeset::Boxed, "X=UnitSystem('SI')"},
    {"UNITSYSTEM$", 1, Token::OneArgument, Code(OneArgumentCode::UnitSystemString), 584, Typeset::Boxed,
     "T$=UnitSystem$('Temperature')"},
    {"UPPERCASE$", 1, Token::OneArgument, Code(OneArgumentCode::Uppercase), 258, Typeset::Boxed,
     "S$=Uppercase$(R$)"},
    {"WARNING", 1, Token::Message, Code(MessageCode::Warning), 168, Typeset::Boxed,
     "CALL WARNING('My warning message XXXF1',X)"},
    {"ZORFileDir$", 0, Token::None, 1, 485, Typeset::Boxed, "F$=ZORFileDir$"},
    {"ZORProgramDir$", 0, Token::None, 1, 486, Typeset::Boxed, "D$=ZORProgramDir$"},
};

// In the order of UnitSystemKeyword.
constexpr std::string_view kUnitSystemKeywords[] = {"SI", "EN", "MA", "MO", "DE", "RA", "KP", "BA", "PS",
                                                    "AT", "C",  "K",  "F",  "R",  "PA", "MP", "KJ", "J"};

// Maps the uppercase form of each name to its row. Folding is needed on both sides, because the
// table itself mixes cases, as in "Duplicate", "MinLOOKUP" and "ZORFileDir$"; a key stored as
// written there would not match a folded search. The index holds pointers and not copies of the
// rows, so the catalogue it is built from must outlive it and must not move.
class NameIndex {
 public:
  explicit NameIndex(std::span<const BuiltInFunctionRec> catalogue) {
    // The loop variable has to be a reference: its address is what gets stored, and a copy would
    // be gone after each turn. emplace keeps the entry that is already there, so if two rows had
    // names that differ only in case, the earlier one would be found and the later one could not
    // be reached by name.
    for (const BuiltInFunctionRec& function : catalogue)
      functions_.emplace(ToUpper(function.Name), &function);
  }

  // The whole name has to match, including a closing "$", "#" or "_": "IF" and "IF$" are different
  // rows, and "GAMMA" does not find "GAMMA_". An unknown name gives null and adds nothing to the
  // map, so a search leaves the index unchanged.
  const BuiltInFunctionRec* Find(std::string_view name) const {
    const auto found = functions_.find(ToUpper(name));
    return found != functions_.end() ? found->second : nullptr;
  }

 private:
  // The keys are strings of their own, because the folded name is a new text that no table row
  // holds.
  std::unordered_map<std::string, const BuiltInFunctionRec*> functions_;
};

}  // namespace

// A view of the table itself, with nothing copied. It includes the rows whose typesetting kind is
// negative, such as ARRAYELMT and BESSEL_I0, so a caller that shows a list to the user has to
// filter with IsListed. The order of the rows matters beyond display: FindFunctionByToken returns
// the first row that fits, so moving a row can change its answer.
std::span<const BuiltInFunctionRec> BuiltInFunctions() { return kBuiltInFunctions; }

const BuiltInFunctionRec* FindBuiltInFunction(std::string_view name) {
  // Built once, at the first call, and the language guarantees that this happens only once even
  // when threads arrive together. The table is a compile-time constant, so the first call may come
  // as early as the construction of another global object.
  static const NameIndex index(kBuiltInFunctions);
  return index.Find(name);
}

// An exact match of token and sub-code wins at once. Failing that, the token alone is enough if
// its rows all carry the same sub-code: Token::Integral has the single row INTEGRAL with sub-code
// 1, and is found with the default 0 too. Where the sub-codes differ, as for Token::Complex, an
// unknown one gives null, not a wrong name. Giving such a single-row token a second row with
// another sub-code therefore makes its lookups strict, and callers that leave out the sub-code may
// then get null.
const BuiltInFunctionRec* FindFunctionByToken(Token token, int32_t sub_code) {
  const BuiltInFunctionRec* first = nullptr;
  bool is_group = false;
  for (const BuiltInFunctionRec& function : kBuiltInFunctions) {
    if (function.Token != token) continue;
    // Rows that share both codes cannot be told apart here, and the earliest is returned: IF for
    // both IF and IF$, INTERPOLATE for both INTERPOLATE and INTERPOLATE3. Only the name
    // distinguishes them.
    if (function.SubCode == sub_code) return &function;
    if (first == nullptr) first = &function;
    // The first row of the token is compared with itself and leaves the flag false; a later row
    // with another sub-code sets it for good. For Token::Complex, ANGLE becomes the first and
    // ANGLEDEG already sets the flag. The result is read only after the whole table has been
    // passed, so it covers all rows of the token.
    is_group = is_group || function.SubCode != first->SubCode;
  }
  // A token that no row has also ends in null, since nothing was ever stored in `first`.
  return is_group ? nullptr : first;
}

// Everything after the second character is ignored, so "Mass" and "MA" mean the same. The
// one-letter entries match only a word of one letter: "C" is found, but "Celsius" is cut to "CE"
// and is not. An empty word matches no entry.
std::optional<UnitSystemKeyword> FindUnitSystemKeyword(std::string_view word) {
  // The iterators of an array are pointers, so the distance from the start is the index of the
  // entry.
  const auto* found =
      std::find(std::begin(kUnitSystemKeywords), std::end(kUnitSystemKeywords), ToUpper(word.substr(0, 2)));
  if (found == std::end(kUnitSystemKeywords)) return std::nullopt;
  // The enumeration starts at 1 and the list at 0, hence the added one: "kPa" is cut to "KP",
  // found at index 6, and becomes 7, which is KPa. The cast checks nothing, so a new keyword has
  // to go into the list and the enumeration at the same place, or every keyword after it would be
  // taken for its neighbour.
  return static_cast<UnitSystemKeyword>(found - std::begin(kUnitSystemKeywords) + 1);
}

}  // namespace zor
