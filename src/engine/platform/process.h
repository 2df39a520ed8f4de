#pragma once

// Outside programs. They are started with an argument list and never through a shell, so no file name or
// address can change what is run.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

struct ProcessRequest {
  std::filesystem::path Program;       // a bare name is looked for along PATH
  std::vector<std::string> Arguments;  // in the system's encoding, as path::string() gives them
  std::filesystem::path Folder;        // where it runs; empty for the current folder
  std::filesystem::path OutputFile;    // receives its output and errors; empty to share ours
};

struct ProcessResult {
  int SystemError = 0;  // the errno that kept it from starting
  int ExitCode = 0;     // 128 + the signal's number when it was killed

  bool Started() const { return SystemError == 0; }
  bool Succeeded() const { return Started() && ExitCode == 0; }
};

// Waits for the program's end. `keep_waiting` is called about every 10 ms; false ends the program.
ProcessResult RunProcess(const ProcessRequest& request, const std::function<bool()>& keep_waiting = {});
// Starts the program and lets it go.
ProcessResult StartProcess(const ProcessRequest& request);
// Hands a document or a web address to the program that the desktop has registered for it.
ProcessResult OpenWithDesktop(const std::string& file_or_address);

// The program that the desktop opens a kind of file with, as its desktop entry ("viewer.desktop"); empty when
// there is none or no one can tell.
std::string DesktopApplicationFor(std::string_view mime_type);

// The executable file that a name stands for.
std::optional<std::filesystem::path> FindProgram(const std::filesystem::path& name);

// The words of a command line. Double quotes hold a word together; no other character is special.
std::vector<std::string> SplitCommandLine(std::string_view command);

// The login name as engine text; empty when the system has none.
std::string GetNetworkUserName();

// The decimal separator of the user's locale, in the locale's encoding. The C locale is left alone.
std::string LocaleDecimalSeparator();

}  // namespace zor
