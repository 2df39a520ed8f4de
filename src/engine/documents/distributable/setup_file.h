#pragma once

// Make Distributable Information (.MDI) files: a setup saved from the dialog, to build the program again
// later. The program's name, then an image of the record as the dialog holds it, with each document's path
// as typed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/documents/distributable/distributable_record.h"

namespace zor {

struct SetupFile {
  std::string ProgramName;  // the "EXE Name" field
  DistributableRec Record;
};

// Always the current version, 8.
std::string SetupFileBytes(const SetupFile& setup);

// Versions 2 to 8. Nothing for another version or a file shorter than its layout. A clear-text password of
// an older writer is hashed.
std::optional<SetupFile> ReadSetupFile(std::string_view bytes);

}  // namespace zor
