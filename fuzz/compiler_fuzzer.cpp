// Any text as the equations of a problem: checked, solved, and followed by a good text that must solve.

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/documents/life_cycle.h"
#include "engine/documents/startup.h"
#include "engine/equations/source_text.h"
#include "engine/language/driver.h"
#include "engine/language/reader/statement_scanner.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// A text may well loop for ever. It has to notice that it is being stopped, or the fuzzer's time limit ends
// it.
class ImpatientHost : public Host {
 public:
  bool PollStop() override { return Stopping && ++polls_ > 1; }
  Answer ShowMessage(const MessageRequest&) override { return Answer::Yes; }

  bool Stopping = true;

 private:
  int polls_ = 0;
};

// The current folder and the only one that is searched, so that a bare file name stays inside it.
class Sandbox {
 public:
  Sandbox() {
    std::string pattern = fs::temp_directory_path() / "zor-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    fs::create_directory(root_ / "work");
    fs::current_path(root_ / "work");
    g_folders = {.StartFolder = root_, .ProgramFolder = root_};
  }
  ~Sandbox() {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

 private:
  fs::path previous_ = fs::current_path();
  fs::path root_;
};

bool MentionsAny(std::string_view text, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view word) { return ContainsNoCase(text, word); });
}

// A text that uses files may have no means of making a path.
bool StaysInSandbox(const std::string& text) {
  std::string searched = text;
  for (StatementScanner scanner(text); !scanner.AtEnd();) searched += '\n' + scanner.NextStatement().Text;
  return !MentionsAny(searched,
                      {"PRINT", "EXPORT", "SAVE", "IMPORT", "INCLUDE", "LOOK", "INTERP", "DIFF", "FILE"}) ||
         !MentionsAny(searched, {"/", "\\", "CHR$", "DIR$", "FOLDER", "DATE$", "UNITS"});
}

void CheckRangesLieInText() {
  const auto check = [](TextRange range) {
    if (range.Start < 0 || range.End < range.Start || range.End > std::ssize(g_source.Text)) std::abort();
  };
  check(g_source.Selection);
  for (const ColorSpan& span : g_source.ColorSpans) check(span.Range);
}

void Run(const std::string& text, const Separators& separators) {
  InitGlobals(ExecutablePath().parent_path());
  g_separators = separators;
  SetEquationText(text);
  if (!StaysInSandbox(g_source.Text)) return;
  const Sandbox sandbox;
  ImpatientHost host;
  SetHost(&host);

  CheckEquations(/*solve_direct=*/true);
  SolveEquations();
  CheckRangesLieInText();

  host.Stopping = false;
  NewProblem();
  SetEquationText("x^2+y^2=25\nx-y=1");
  if (!SolveEquations()) std::abort();
  SetHost(nullptr);
}

}  // namespace
}  // namespace zor

// A text that begins with a comma is written with the decimal comma.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool comma = text.starts_with(',');
  zor::Run(text.substr(comma ? 1 : 0), comma ? zor::kDecimalComma : zor::kDecimalPoint);
  return 0;
}
