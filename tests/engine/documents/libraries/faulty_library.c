/*
 * Gives the loader tests a library that misbehaves on purpose: three functions list routine names
 * by form, and the routines crash, count their calls or look for their own file.
 */
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "zor_library.h"

/* Absent is listed but not defined, and an empty name stands between the commas. */
void DLFNames(char* names) { strcpy(names, "Crash,,Absent,InOwnFolder"); }
void DLPNames(char* names) { strcpy(names, "CountCalls"); }
void FDLNames(char* names) { strcpy(names, "CrashArrays"); }

long double Crash(char* text, int32_t mode, ZorValue* inputs) { return raise(SIGSEGV); }

long double InOwnFolder(char* text, int32_t mode, ZorValue* inputs) {
  /* The relative path is found when the current folder is the library's own. */
  return access("faulty.dll", F_OK) == 0;
}

void CountCalls(char* text, int32_t mode, ZorValue* inputs, ZorValue* outputs) {
  /* Static, so the count lasts from one call to the next. */
  static int calls = 0;
  ++calls;
  for (; outputs; outputs = outputs->next) outputs->value = calls;
}

/* Crashes for a positive input; otherwise its output is the number of calls so far. */
void CrashArrays(char* text, int32_t text_length, int32_t* status, int32_t* input_count, double* inputs,
                 int32_t* output_count, double* outputs) {
  static int calls = 0;
  ++calls;
  if (inputs[0] > 0) raise(SIGSEGV);
  outputs[0] = calls;
}
