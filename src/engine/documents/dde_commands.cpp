#include "engine/documents/dde_commands.h"

#include "engine/platform/text.h"

namespace zor {
namespace {

struct Split {
  std::string_view Word;
  std::string_view Argument;
};

// At the first blank; without one, the whole text is the word.
Split AtFirstBlank(std::string_view text) {
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return {text, {}};
  return {text.substr(0, blank), text.substr(blank + 1)};
}

std::string_view Cut(std::string_view text) { return text.substr(0, kLongestDdeText); }

DdeCommand MacroLine(std::string_view text) {
  // "[SOLVE]" runs SOLVE; the last character is dropped whatever it is.
  return {DdeAction::MacroLine, std::string(text.substr(1, text.size() >= 2 ? text.size() - 2 : 0))};
}

}  // namespace

bool IsDdeService(std::string_view service) { return ToUpper(service.substr(0, 4)) == kDdeService; }

DdeCommand ReadDdeRequest(std::string_view item, std::string_view second) {
  const std::string text = ToUpper(TrimLeft(Cut(item)));
  if (text.starts_with('[')) return MacroLine(text);
  const auto [word, argument] = AtFirstBlank(text);
  if (word == "PLAY") {
    return {DdeAction::Play, std::string(Trim(!argument.empty() ? argument : Cut(second)))};
  }
  if (word == "RUN") return {DdeAction::Run, std::string(Trim(Cut(second)))};
  if (word == "SOLVE") return {DdeAction::Solve, {}};
  if (word == "QUIT") return {DdeAction::Quit, {}};
  return {};
}

DdeCommand ReadDdeExecute(std::string_view text) {
  text = Cut(text);
  if (text.starts_with('[')) return MacroLine(text);
  const auto [raw_word, raw_argument] = AtFirstBlank(text);
  const std::string_view word = Trim(raw_word);
  const std::string argument(Trim(raw_argument));
  if (word == "PLAY") return {DdeAction::Play, argument};
  if (word == "RUN") return {DdeAction::Run, argument};
  if (word == "SOLVE") return {DdeAction::Solve, {}};
  if (word == "QUIT") return {DdeAction::Quit, {}};
  return {};
}

Path DdeResultFile(const Path& document) {
  std::string name = document.filename().string();
  const size_t dot = ToUpper(name).find(".ZOR");
  if (dot != std::string::npos) name.resize(dot);
  return document.parent_path() / (name + ".TXT");
}

}  // namespace zor
