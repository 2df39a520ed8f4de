#pragma once

#include <vector>

#include "engine/platform/real.h"

namespace zor {

inline constexpr int kFirstCallMarker = 88881;
inline constexpr int kMaxIntegrationSlots = 15;

// A step that is being checked is taken whole, undone, and taken again in two halves.
enum class StepPhase { Whole, FirstHalf, SecondHalf };

// One call of INTEGRAL, with its trapezoid sum.
struct IntegralTermRec {
  int CallMarker = kFirstCallMarker;  // also an argument of the call; one more for each term of an equation
  int Variable = 0;                   // the integration variable
  bool TableBased = false;            // it integrates over the runs of the Parametric table
  bool HasStepArgument = false;

  bool AutoStep = false;  // its error estimate steers the step
  int StepCount = 0;
  Real Sum = 0;    // up to the last completed step
  Real LastX = 0;  // where that step ended
  Real Step = 0;   // from there to the present point
  Real IntegrandPrevious = 0;
  Real IntegrandCurrent = 0;

  StepPhase Phase = StepPhase::Whole;
  Real Base = 0;  // the sum before the step being checked
  Real FullIncrement = 0;
  Real HalfSum = 0;
  int VaryCounter = 0;  // steps since the last check
};

// One integration variable of an equation set, on its way from the lower to the upper limit.
struct IntegrationSlotRec {
  int Variable = 0;
  int TermCount = 0;

  Real Start = 0;
  Real End = 0;
  Real Current = 0;
  Real Previous = 0;
  Real Step = 0;
  bool AutoStep = false;  // no call gives the step: it is Fraction of the range
  Real Fraction = 0;
  bool Continue = false;  // a step is being checked

  // The columns of the Integral table, Variable first; empty unless the table shows this integration.
  std::vector<int> OutputVariables;
  Real OutputStep = 0;  // between two rows; 0 gives a row for every step
  int TableRows = 0;    // written so far
};

}  // namespace zor
