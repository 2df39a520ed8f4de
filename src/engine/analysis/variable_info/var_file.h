#pragma once

// The variable-information file (.VAR): a line of tab-separated fields for each variable. See
// docs/troubleshooting.md.

#include <span>
#include <string_view>

#include "engine/analysis/variable_info/variable_block.h"
#include "engine/platform/files.h"

namespace zor {

struct VarFileOptions {
  bool AllVariables = false;   // also those that stand in no equation yet
  bool CheckDocument = false;  // ask before applying a file that was saved with another document
};

// Applies the lines that belong to the block. False when the read stopped early: at a damaged line, which
// plays the error sound and leaves the lines before it applied; at the user's wish; or for want of a readable
// file, which is shown and stays pending.
bool ReadVarInfoFile(std::string_view file_name, VariableBlock block, VarFileOptions options = {});
bool ApplyVarInfoText(std::string_view text, VariableBlock block, VarFileOptions options = {});

// Adds the blocks' lines to the file, replacing those of the same names. A failure is shown.
bool SaveVarInfoFile(const Path& file, std::span<const VariableBlock> blocks);

// The loader behind $INCLUDE.
void IncludeVarInfoFile(const Path& file);

}  // namespace zor
