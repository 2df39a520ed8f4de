#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "zor_library.h"

void DLFNames(char* names) { strcpy(names, "Crash,,Absent,InOwnFolder"); }
void DLPNames(char* names) { strcpy(names, "CountCalls"); }

long double Crash(char* text, int32_t mode, ZorValue* inputs) { return raise(SIGSEGV); }

long double InOwnFolder(char* text, int32_t mode, ZorValue* inputs) {
  return access("faulty.dll", F_OK) == 0;
}

void CountCalls(char* text, int32_t mode, ZorValue* inputs, ZorValue* outputs) {
  static int calls = 0;
  ++calls;
  for (; outputs; outputs = outputs->next) outputs->value = calls;
}
