#pragma once

// The propagation of uncertainty through each run of a table, for the variables of g_uncertainty.

#include <optional>
#include <vector>

#include "engine/tables/table.h"

namespace zor {

// Drops from g_uncertainty the variables that are not the main program's. The settings come from a document
// or a macro, and an entry may name a variable that is no longer there.
void DropUnknownUncertaintyVariables();

// Makes the columns of the measured and the calculated variables show uncertainties, and no others.
void PrepareUncertaintyColumns(TableRec& table);

// Gives the measured variables their uncertainties, skipping any that is not the main program's. One that
// another variable supplies must be entered in the run.
bool LoadRunUncertainties(const TableRec& table, int run);

struct Propagation {
  std::vector<std::vector<Real>> Derivatives;  // of each calculated variable by each measured one
  std::vector<Real> MeasuredUncertainties;     // absolute
};

// With the problem solved: the central differences about the solution of each calculated variable of
// g_uncertainty by each measured one. The calculated variables get their uncertainties, the root-sum-square
// of each measured variable's effect (GUM, JCGM 100:2008, eq. 10), and the variables are left with the
// unperturbed solution. Nothing after a failure, whose error is pending.
std::optional<Propagation> PropagateAtSolution();

// Makes the propagation what the Solution window shows.
void KeepUncertaintyResults(const Propagation& propagation);

// After the runs: the uncertainty of each integral over the table whose integrand is a calculated variable,
// the root-sum-square over the runs of the trapezoid weight times the integrand's uncertainty.
void ComputeTableIntegralUncertainties(const TableRec& table);

// With the run solved: finds the uncertainties of the calculated variables from central differences, as the
// root-sum-square of each measured variable's effect (NIST Technical Note 1297), and writes them into the
// run. The variables are left with the unperturbed solution.
bool ComputePartialDerivatives(TableRec& table, int run);

}  // namespace zor
