#pragma once

namespace zor {

// The whole life of the process; returns its exit status.
int ProgramMain(int argc, char** argv);

}  // namespace zor
