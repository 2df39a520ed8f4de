#pragma once

// The commands that bring text and routines from other files into the open problem.

#include <vector>

#include "engine/platform/files.h"

namespace zor {

void Merge1Click();
void LoadLibrary1Click();

// The same without the file chooser. False after an error has been shown.
bool MergeFile(const Path& file);
bool LoadChosenLibraries(const std::vector<Path>& files);

}  // namespace zor
