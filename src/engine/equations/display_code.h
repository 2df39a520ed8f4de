#pragma once

// How the Solution window shows a variable. ShowInSolution holds this packed, one decimal digit a field.

#include <cstdlib>

namespace zor {

enum class HiliteStyle { Hidden = 0, Normal = 1, Underline = 2, Bold = 3, Box = 4 };
enum class ComplexForm { Rectangular = 0, PolarDegrees = 1, PolarRadians = 2 };

inline constexpr int kFormatColorCount = 10;
inline constexpr int kGrayForeColor = 6;

struct DisplayFormat {
  HiliteStyle Hilite = HiliteStyle::Normal;
  int BackColor = 0;  // for BackColorValue
  int ForeColor = 0;  // for ForeColorValue
  ComplexForm ComplexStyle = ComplexForm::Rectangular;

  bool IsHidden() const { return Hilite == HiliteStyle::Hidden; }
  bool operator==(const DisplayFormat&) const = default;
};

constexpr int PackFormatCode(const DisplayFormat& format) {
  return static_cast<int>(format.ComplexStyle) * 1000 + format.ForeColor * 100 + format.BackColor * 10 +
         static_cast<int>(format.Hilite);
}

// A document may hold a negative code, for a variable that was selected when it was saved.
inline DisplayFormat UnpackFormatCode(int code) {
  code = std::abs(code);
  return {static_cast<HiliteStyle>(code % 10), code / 10 % 10, code / 100 % 10,
          static_cast<ComplexForm>(code / 1000)};
}

}  // namespace zor
