#pragma once

// The Arrays table shows the main program's arrays: a row for each value of the first subscript, and a column
// for each array, or for each value of its further subscripts. A[3] stands in the column A[i], B[3,2] in
// B[i,2].

namespace zor {

// Makes the table anew from the variables; without arrays there is none. Columns that it had before keep
// their order, width, colour and format. `show` brings its window forward, unless $ARRAYS OFF forbids that.
void BuildArraysTable(bool show);

// Gives the table the size that it is going to have, so that NArrayRows and NArrayColumns can answer before
// there is a solution to fill it.
void SizeArraysTable();

// Copies the elements' present values into the table that was last built.
void UpdateArraysTableValues();

}  // namespace zor
