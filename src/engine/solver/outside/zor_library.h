/* What a compiled library for ZOR exports. docs/libraries.md tells how to build and install one.
 *
 * Every routine gets a text buffer of ZOR_TEXT_SIZE bytes that holds the call's string argument, or is empty.
 * To report an error, write the message into it. While a routine runs, its library's folder is current.
 *
 * Function Info asks each routine for a call to offer the user: in mode ZOR_MODE_EXAMPLE, with an empty text
 * and no numbers, the routine writes such a call into the text buffer, for example "c=Hypotenuse(a,b)". */

#ifndef ZOR_LIBRARY_H
#define ZOR_LIBRARY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { ZOR_TEXT_SIZE = 256, ZOR_NAME_LIST_SIZE = 5001, ZOR_MODE_EVALUATE = 1, ZOR_MODE_EXAMPLE = -1 };

/* One number of an argument list. A list without numbers is a null pointer. */
typedef struct ZorValue {
  double value;
  struct ZorValue* next;
} ZorValue;

/* NAME.DLF exports a function NAME, in capitals. */
typedef long double ZorFunction(char* text, int32_t mode, ZorValue* inputs);

/* NAME.DLP exports a procedure NAME. The outputs come preset to -999. */
typedef void ZorProcedure(char* text, int32_t mode, ZorValue* inputs, ZorValue* outputs);

/* NAME.FDL exports a procedure NAME in a form that suits Fortran. Each array has at least 20 places. It
 * reports an error by setting the status, which is 0 on entry. Asked for its example, it finds the status
 * set to ZOR_MODE_EXAMPLE and both counts 0. */
typedef void ZorArrayProcedure(char* text, int32_t text_length, int32_t* status, int32_t* input_count,
                               double* inputs, int32_t* output_count, double* outputs);

/* A .DLL holds any number of routines. It exports DLFNames, DLPNames or FDLNames, each of which writes the
 * names of the routines of that form, separated by commas, into a buffer of ZOR_NAME_LIST_SIZE bytes. */
typedef void ZorNameList(char* names);

#ifdef __cplusplus
}
#endif

#endif
