#pragma once

// Lines of styled text in columns: what the Residuals and Debug windows show, and what they and the Variable
// Information dialog print.

#include <string>
#include <vector>

#include "engine/core/statement.h"

namespace zor {

struct EquationRec;

enum class Ink { Black, Red, Blue, Green, Gray };

struct RunStyle {
  Ink Color = Ink::Black;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool ResidualsLink = false;  // a click on it shows the Residuals window

  bool operator==(const RunStyle&) const = default;
};

struct ListingRun {
  std::string Text;  // a tab leads to the next column
  RunStyle Style;
};

// Names an equation in a way that may outlive it, since a listing stays on show while the problem changes.
struct EquationLink {
  int Module = 0;   // a position in ModuleList
  int Routine = 0;  // its number, for a statement of a routine
  const EquationRec* Address = nullptr;

  // Null when the equation is gone.
  EquationRec* Find() const;
  bool operator==(const EquationLink&) const = default;
};

// What a line is about, and so what a click on it does.
struct LineSubject {
  enum class Kind { None, Text, Variable, Equation };

  Kind Is = Kind::None;
  TextRange Place;   // Text: a statement of the equation text
  std::string Name;  // Text: the variable to select in it, if any
  int Module = 0;    // Variable
  int Variable = 0;
  EquationLink Equation;
};

struct ListingLine {
  std::vector<ListingRun> Runs;
  bool RuleBelow = false;
  LineSubject Subject;

  ListingLine& Add(std::string text, RunStyle style = {}) {
    if (!Runs.empty() && Runs.back().Style == style) {
      Runs.back().Text += text;
    } else {
      Runs.push_back({std::move(text), style});
    }
    return *this;
  }

  std::string Text() const;
};

struct Listing {
  std::vector<ListingLine> Lines;
  std::vector<int> ColumnWidths;  // in characters; a column grows when its texts need more

  ListingLine& AddLine() { return Lines.emplace_back(); }
  ListingLine& AddLine(std::string text, RunStyle style = {}) {
    return AddLine().Add(std::move(text), style);
  }
};

}  // namespace zor
