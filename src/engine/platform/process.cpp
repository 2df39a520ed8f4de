#include "engine/platform/process.h"

#include <fcntl.h>
#include <langinfo.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPollInterval = 10ms;
constexpr int kSignalledExitCode = 128;

struct Child {
  pid_t Id = 0;
  int SystemError = 0;
};

Child Spawn(const ProcessRequest& request) {
  const std::optional<fs::path> program = FindProgram(request.Program);
  if (!program) {
    const bool exists = request.Program.has_parent_path() && access(request.Program.c_str(), F_OK) == 0;
    return {.SystemError = exists ? EACCES : ENOENT};
  }

  std::vector<std::string> words = request.Arguments;
  words.insert(words.begin(), request.Program.native());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A program that stops to ask a question must not wait for ever.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!request.OutputFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, request.OutputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0666);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  if (!request.Folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, request.Folder.c_str());

  Child child;
  child.SystemError = posix_spawn(&child.Id, program->c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// The exit code, or nothing while the child runs on.
std::optional<int> Collect(pid_t child, int options) {
  int status = 0;
  pid_t ended = 0;
  do {
    ended = waitpid(child, &status, options);
  } while (ended < 0 && errno == EINTR);
  if (ended == 0) return std::nullopt;
  return WIFSIGNALED(status) ? kSignalledExitCode + WTERMSIG(status) : WEXITSTATUS(status);
}

// Children that were let go are collected at the next start, so that they do not pile up as zombies.
void LetGo(pid_t child) {
  static std::vector<pid_t> running;
  running.push_back(child);
  std::erase_if(running, [](pid_t id) { return Collect(id, WNOHANG).has_value(); });
}

bool IsExecutableFile(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

ProcessResult RunProcess(const ProcessRequest& request, const std::function<bool()>& keep_waiting) {
  const Child child = Spawn(request);
  if (child.SystemError != 0) return {.SystemError = child.SystemError};

  while (keep_waiting) {
    if (const std::optional<int> exit_code = Collect(child.Id, WNOHANG)) return {.ExitCode = *exit_code};
    if (!keep_waiting()) {
      kill(child.Id, SIGKILL);
      break;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return {.ExitCode = Collect(child.Id, 0).value_or(0)};
}

ProcessResult StartProcess(const ProcessRequest& request) {
  const Child child = Spawn(request);
  if (child.SystemError == 0) LetGo(child.Id);
  return {.SystemError = child.SystemError};
}

ProcessResult OpenWithDesktop(const std::string& file_or_address) {
  // The opener would take a leading "-" for an option.
  const std::string argument = file_or_address.starts_with('-') ? "./" + file_or_address : file_or_address;
  const Child child = Spawn({.Program = "xdg-open", .Arguments = {argument}});
  if (child.SystemError != 0) return {.SystemError = child.SystemError};

  // On some desktops the opener lives as long as the viewer, but it fails quickly when it finds none.
  for (auto waited = 0ms; waited < 500ms; waited += kPollInterval) {
    if (const std::optional<int> exit_code = Collect(child.Id, WNOHANG)) return {.ExitCode = *exit_code};
    std::this_thread::sleep_for(kPollInterval);
  }
  LetGo(child.Id);
  return {};
}

std::string DesktopApplicationFor(std::string_view mime_type) {
  char name[] = "/tmp/zor-mime-XXXXXX";
  const int descriptor = mkstemp(name);
  if (descriptor < 0) return {};
  close(descriptor);
  const fs::path answer = name;
  // The query answers at once; a second is for a desktop that hangs.
  const auto given_up = std::chrono::steady_clock::now() + 1s;
  const ProcessResult result = RunProcess({.Program = "xdg-mime",
                                           .Arguments = {"query", "default", std::string(mime_type)},
                                           .OutputFile = answer},
                                          [&] { return std::chrono::steady_clock::now() < given_up; });
  std::string text;
  if (result.Succeeded()) {
    if (FILE* file = std::fopen(name, "rb")) {
      char buffer[512];
      text.assign(buffer, std::fread(buffer, 1, sizeof buffer, file));
      std::fclose(file);
    }
  }
  std::error_code ignored;
  fs::remove(answer, ignored);
  return std::string(Trim(text));
}

std::optional<fs::path> FindProgram(const fs::path& name) {
  std::error_code ignored;
  if (name.has_parent_path()) {
    return IsExecutableFile(name) ? std::optional(fs::absolute(name, ignored)) : std::nullopt;
  }
  const char* search_path = std::getenv("PATH");
  for (const std::string& folder : Split(search_path != nullptr ? search_path : "/usr/bin:/bin", ':')) {
    if (!folder.empty() && IsExecutableFile(folder / name)) return fs::absolute(folder / name, ignored);
  }
  return std::nullopt;
}

std::vector<std::string> SplitCommandLine(std::string_view command) {
  std::vector<std::string> words;
  bool in_word = false;
  bool in_quotes = false;
  for (const char c : command) {
    if (!in_quotes && (c == ' ' || c == '\t')) {
      in_word = false;
      continue;
    }
    if (!in_word) words.emplace_back();
    in_word = true;
    if (c == '"') {
      in_quotes = !in_quotes;
    } else {
      words.back() += c;
    }
  }
  return words;
}

std::string GetNetworkUserName() {
  const passwd* user = getpwuid(getuid());
  return user != nullptr ? FromUtf8(user->pw_name).Text : std::string();
}

std::string LocaleDecimalSeparator() {
  const locale_t locale = newlocale(LC_NUMERIC_MASK, "", nullptr);
  if (locale == nullptr) return ".";
  std::string separator = nl_langinfo_l(RADIXCHAR, locale);
  freelocale(locale);
  return separator;
}

}  // namespace zor
