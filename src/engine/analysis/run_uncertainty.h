#pragma once

// The propagation of uncertainty through each run of a table, for the variables of g_uncertainty.

#include "engine/tables/table.h"

namespace zor {

// Makes the columns of the measured and the calculated variables show uncertainties, and no others.
void PrepareUncertaintyColumns(TableRec& table);

// Gives the measured variables their uncertainties. One that another variable supplies must be entered in the
// run.
bool LoadRunUncertainties(const TableRec& table, int run);

// With the run solved: finds the uncertainties of the calculated variables from central differences, as the
// root-sum-square of each measured variable's effect (NIST Technical Note 1297), and writes them into the
// run. The variables are left with the unperturbed solution.
bool ComputePartialDerivatives(TableRec& table, int run);

}  // namespace zor
