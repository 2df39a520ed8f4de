#pragma once

// Make Distributable Program: the running program, copied whole, with the model appended behind it. The
// kernel loads only what the program headers name, so the appended bytes never run and the copy starts as
// the program does. strip and objcopy drop them, so neither may touch a distributable.
//
//   program | units | constants | picture | documents by slot | defaults block | record | marker

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/documents/distributable/distributable_record.h"

namespace zor {

// What the setup dialog hands over. In Record, a slot's DocumentName is the document's path as typed, and
// the password, if any, is already hashed (start_password.h). Display is Bitmap for any picture, whose path
// is StartupText.
struct DistributableSetup {
  std::filesystem::path ProgramName;  // the output; no extension, or .EXE
  DistributableRec Record;
  // Beside the output, made by the UserLib dialog: packed into the zip, then removed.
  std::vector<std::filesystem::path> CopiedFiles;
  std::vector<std::filesystem::path> CreatedFolders;
};

// The field that the dialog selects when the build is refused.
enum class BuildRefusal { None, ProgramName, Picture, Documents, Failed };

// What the build would refuse before it reads or writes anything; the refusal has been shown or sounded.
BuildRefusal CheckDistributableSetup(const DistributableSetup& setup);

// Checks every input before anything is written, and replaces the output only when it is whole. With
// MakeZip, the result is packed into the name + ".zip" and a copy is kept in the start folder. A refusal
// has been shown or sounded.
BuildRefusal BuildDistributable(const DistributableSetup& setup, const std::filesystem::path& program_file);

// The output file that a program name means, or nothing when it has another extension than .EXE.
std::optional<std::filesystem::path> DistributableOutput(const std::filesystem::path& program_name);
// The archive of an output: ".EXE" is replaced, any other name gets ".zip" added.
std::filesystem::path ZipArchiveName(const std::filesystem::path& output);

}  // namespace zor
