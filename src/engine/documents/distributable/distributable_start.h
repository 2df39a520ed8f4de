#pragma once

// A distributable program at start-up and while it runs: its trailer, settings, units and constants, and the
// documents and picture that it carries.

#include <filesystem>
#include <optional>
#include <string>

namespace zor {

enum class DistributableStart {
  Ordinary,       // the file carries no model
  Distributable,  // g_distributable and the settings are read
  Ended,          // damaged, or the password was not given: the program ends
};

// Looks at the last bytes of the program's own file, and for a distributable program reads its record, asks
// its start password, and takes over its settings, units and constants. What went wrong has been shown.
DistributableStart ReadDefaultsFile(const std::filesystem::path& program_file);

// Replaces the problem by the document of the variant (a slot 1 to 100), reading as ReadDocument does. False
// leaves the problem empty.
bool ReadEmbeddedDocument(int variant);

// The bytes of the start-up picture; nothing when the program carries none or they cannot be read.
std::optional<std::string> ReadStartupPicture();

// After a calculation: the windows of the tables that the running document's author withholds are hidden.
void HideWithheldTables();
// Whether the author withholds the equations of the running document.
bool HidesEquations();

// The name under which the program was started, for captions.
std::string ProgramFileName();

}  // namespace zor
