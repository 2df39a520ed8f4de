/*
 * Hands the program's arguments to ProgramMain and returns its exit status.
 */
#include "desktop/shell/program.h"

int main(int argc, char** argv) { return zor::ProgramMain(argc, argv); }
