#pragma once

// Between the rows of a Parametric table and the main program's variables.

#include "engine/tables/table.h"

namespace zor {

// The column of that variable, or 0.
int ColumnNumberOfVariable(const TableRec& table, int variable);

// Blanks all but the inputs of the table's runs from FirstRun to LastRun.
void ClearRunResults(TableRec& table);

// Makes the variables of the run's entered cells known, and gives the number of those that the equations use.
// It is an error when one of them has its value from elsewhere.
int LoadRunInputs(const TableRec& table, int run);

void StoreRunOutputs(TableRec& table, int run);

// Starts the integrals over the runs afresh. Fails unless the table has a column for each integration
// variable.
bool BindTableIntegrals(const TableRec& table);

}  // namespace zor
