#pragma once

// The instructions of a compiled equation, a postfix program.

#include <cstdint>

namespace zor {

enum class Token : int32_t {
  // Operands and control. HasOperand tells which take the next cell of the program with them.
  PushPixelsPerInch = -31,
  EndOfArguments = -22,  // closes the argument tokens recorded after EndOfCode
  EndOfCode = -21,
  AngleInRadians = -14,  // says so of the constant just pushed
  AngleInDegrees = -13,
  PushImaginaryPart = -12,  // operand: a variable number
  PushImaginaryUnit = -10,
  PushLoopCounter = -9,
  PushTableName = -8,
  PushNamedConstant = -7,  // operand: a position in the list of constants
  PushTableRun = -6,
  PushInteger = -5,   // the next entry of the equation's integers
  Goto = -4,          // operand: a label
  PushLocal = -3,     // operand: a local's slot, or minus a variable number of the main program
  PushVariable = -2,  // operand: a variable number
  PushConstant = -1,  // the next entry of the equation's constants

  None = 0,

  // Operators, numbered as in the compiler's operator table.
  EndOfText = 1,
  CloseParenthesis = 2,
  OpenParenthesis = 3,
  ArgumentSeparator = 4,
  Add = 5,
  Subtract = 6,
  Equals = 7,  // the residual: left side minus right side
  Multiply = 8,
  Divide = 9,
  Negate = 10,
  Power = 11,
  Colon = 12,

  // Only in the function catalogue.
  NotCompiled = 1,  // listed, but not compiled as a built-in function
  TableState = 32,  // TABLENAME$ and TABLERUN#

  // Functions. Where one names an enumeration below, a sub-code picks the member of its group.
  SumStart = 195,
  ProductStart = 196,
  SeriesEnd = 197,
  Message = 198,           // MessageCode
  Logical = 199,           // LogicalCode
  BesselFixedOrder = 200,  // BesselCode
  Convert = 201,
  Complex = 202,  // ComplexCode
  PolarToRect = 203,
  If = 204,
  CallRoutine = 208,  // a FUNCTION or PROCEDURE

  Temperature = 209,
  Pressure = 210,
  Enthalpy = 211,
  IntEnergy = 212,
  Entropy = 213,
  Volume = 214,
  Quality = 215,
  StateProperty = 216,  // StatePropertyCode
  FluidConstant = 217,  // FluidConstantCode
  Saturation = 218,     // SaturationCode
  WetBulb = 219,
  DewPoint = 220,
  HumRat = 221,
  RelHum = 222,
  Density = 223,

  Exp = 225,
  Log10 = 226,
  Ln = 227,
  Sin = 228,
  Cos = 229,
  Tan = 230,
  Sqrt = 231,
  Abs = 232,
  ListFunction = 233,  // ListCode
  ArrayElement = 234,
  ArcSin = 235,
  ArcCos = 236,
  ArcTan = 237,
  Sinh = 238,
  Cosh = 239,
  Tanh = 240,
  Interpolate = 241,  // InterpolateCode
  Interpolate2D = 242,
  Statistic = 243,    // StatisticCode
  Lookup = 244,       // LookupCode
  LookupCol = 245,    // LookupColCode
  LookupRow = 246,    // LookupRowCode
  OneArgument = 247,  // OneArgumentCode
  UnitSystem = 248,
  TwoArguments = 249,    // TwoArgumentsCode
  ThreeArguments = 250,  // ThreeArgumentsCode
  Integral = 251,
  TableValue = 252,
  CallModule = 253,  // an output of a MODULE or SUBPROGRAM
  CallExternalProcedure = 254,
  CallExternalFunction = 255,
};

constexpr bool HasOperand(Token token) {
  return token == Token::PushVariable || token == Token::PushLocal || token == Token::Goto ||
         token == Token::PushNamedConstant || token == Token::PushImaginaryPart;
}
constexpr bool IsOperator(Token token) { return token >= Token::EndOfText && token <= Token::Colon; }
constexpr bool IsFunction(Token token) { return token >= Token::SumStart; }
constexpr bool IsPropertyFunction(Token token) {
  return token >= Token::Temperature && token <= Token::Density;
}

// Added to the string number of a unit text that CONVERT or CONVERTTEMP was compiled with. It lies beyond
// every string number, so the value of a string variable is never taken for such a code.
inline constexpr int kUnitTextOffset = 32766;

enum class MessageCode : int32_t { Error = 1, Warning = 20 };

enum class LogicalCode : int32_t { Less = 1, Greater, LessOrEqual, GreaterOrEqual, Equal, NotEqual, And, Or };

enum class BesselCode : int32_t { I0 = 1, I1, J0, J1, K0, K1, Y0, Y1 };

enum class ComplexCode : int32_t { RealPart = 1, ImagPart, Magnitude, Angle, AngleDeg, AngleRad, Conj, Cis };

enum class StatePropertyCode : int32_t {
  SpecHeat = 1,
  Viscosity = 2,
  Conductivity = 3,
  Prandtl = 4,
  SoundSpeed = 5,
  SurfaceTension = 6,
  VolExpCoef = 7,
  Cp = 8,
  Cv = 9,
  Fugacity = 10,
  Phase = 11,
};

enum class FluidConstantCode : int32_t {
  MolarMass = 1,
  TCrit = 2,
  PCrit = 3,
  VCrit = 4,
  IsIdealGas = 5,
  AcentricFactor = 6,
  TTriple = 7,
  Dipole = 8,
  EnthalpyFusion = 9,
  EkLJ = 10,
  SigmaLJ = 11,
};

enum class SaturationCode : int32_t { TSat = 1, PSat = 2 };

enum class ListCode : int32_t { Min = 1, Max = 2, Average = 3, Sum = 4, Product = 5, Print = 9 };

enum class InterpolateCode : int32_t {
  Linear = 1,
  Quadratic = 2,
  Cubic = 3,
  DifferentiateLinear = 4,
  DifferentiateQuadratic = 5,
  DifferentiateCubic = 6,
};

enum class StatisticCode : int32_t {
  SumParametric = 1,
  AvgParametric = 2,
  SumLookup = 3,
  AvgLookup = 4,
  StdDevParametric = 5,
  StdDevLookup = 6,
  MinParametric = 7,
  MaxParametric = 8,
  MinLookup = 9,
  MaxLookup = 10,
  Probability = 101,
};

enum class LookupCode : int32_t { Lookup = 1, LookupString = 2, LookupCellEmpty = 3 };
enum class LookupColCode : int32_t { LookupCol = 1, LookupCol1 = 3 };
enum class LookupRowCode : int32_t { LookupRow = 1, LookupStringRow = 2, LookupRow1 = 3 };

enum class OneArgumentCode : int32_t {
  Round = 1,
  Trunc = 2,
  ArcCosh = 3,
  ArcSinh = 4,
  ArcTanh = 5,
  StringVal = 6,
  String = 7,
  Erf = 8,
  Erfc = 9,
  Step = 10,
  Lowercase = 11,
  Uppercase = 12,
  StringLen = 13,
  NLookupRows = 14,
  Gamma = 15,
  Floor = 16,
  Sign = 17,
  DiagramWidth = 18,
  DiagramHeight = 19,
  NLookupColumns = 20,
  Factorial = 21,
  ShortFileName = 22,
  UnitsOf = 23,
  Trim = 24,
  Chr = 25,
  Ceil = 26,
  NArrayColumns = 27,
  NArrayRows = 28,
  NFileRows = 29,
  UnitSystemString = 30,
};

enum class TwoArgumentsCode : int32_t {
  Concat = 1,
  StringPos = 2,
  IntegralValue = 3,
  Mod = 4,
  UncertaintyOf = 5,
  LookupColName = 6,
  BesselJ = 11,
  BesselY = 12,
  BesselI = 13,
  BesselK = 14,
};

enum class ThreeArgumentsCode : int32_t { Copy = 1, ConvertTemp = 2, Random = 3, Rgb = 4 };

}  // namespace zor
