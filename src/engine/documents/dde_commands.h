#pragma once

// What another program may ask of a running ZOR through its local conversation channel: the commands, read
// from a request's item or an execute's text, and the name of the file that a RUN writes its solution to.

#include <string>
#include <string_view>

#include "engine/platform/files.h"

namespace zor {

inline constexpr size_t kLongestDdeText = 255;
inline constexpr std::string_view kDdeService = "ZOR";
inline constexpr std::string_view kDdeAnswerDone = "CalcsDone";
inline constexpr std::string_view kDdeAnswerError = "Error";

enum class DdeAction {
  Ignore,     // an unknown command: no answer
  Play,       // a macro file
  Run,        // open a document, solve it and write its solution as text
  Solve,      // the problem that is open
  Quit,       // end the program without asking: no answer
  MacroLine,  // "[...]": one line of macro commands
};

struct DdeCommand {
  DdeAction Action = DdeAction::Ignore;
  std::string Argument;  // the file, or the macro line
  bool operator==(const DdeCommand&) const = default;
};

// Whether an initiation names our service: its first four characters, in any case, are "ZOR".
bool IsDdeService(std::string_view service);

// A request's item is read in upper case; RUN takes its file from the second text alone, PLAY from the item's
// argument or else the second text.
DdeCommand ReadDdeRequest(std::string_view item, std::string_view second);
// An execute's text keeps its case, and only commands in capitals count.
DdeCommand ReadDdeExecute(std::string_view text);

// The text file beside a document: its name up to the first ".ZOR" (in any case), with ".TXT" after it. A
// ".ZOR" in the name of a folder does not count.
Path DdeResultFile(const Path& document);

}  // namespace zor
