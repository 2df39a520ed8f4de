/*
 * Runs macro text by parsing it into a list of statements and stepping through them with an index
 * that GOTO and UNTIL can move. A macro file is read and passed on as text, which gets a log and a
 * current folder; a single line skips both, and the two ways meet in Interpret, which sets the run
 * flags and clears old errors before it parses. Commands report failure through the shared pending
 * error, not through return values, so that state is examined after each statement and ends the
 * run when it is set.
 */
#include "desktop/macros/interpreter.h"

#include <fmt/format.h>

#include <new>

#include "desktop/macros/macro_log.h"
#include "desktop/macros/macro_script.h"
#include "desktop/macros/macro_variables.h"
#include "desktop/macros/macro_words.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/platform/encoding.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

bool g_has_user_changes = false;

// The position of the word THEN outside quotes, or npos.
size_t FindThen(std::string_view text) {
  // The scan starts at 1 because it looks at the character before: THEN must follow a blank, a tab
  // or ')'. In "x=1 THEN GOTO 5" the result is 4, while a THEN between single quotes is passed
  // over.
  bool quoted = false;
  for (size_t at = 1; at < text.size(); ++at) {
    if (text[at - 1] == '\'') quoted = !quoted;
    std::string_view rest = text.substr(at);
    if (!quoted && Contains(" \t)", text[at - 1]) && TakeWords(rest, "THEN")) return at;
  }
  return text.npos;
}

class Interpreter {
 public:
  Interpreter(MacroScript script, std::vector<std::string> arguments)
      : script_(std::move(script)), arguments_(std::move(arguments)) {}

  MacroResult Run() {
    while (next_ < script_.Statements.size() && !quit_) {
      // The index moves on before the statement runs, so that a jump made by the statement can
      // overwrite it and is not advanced past its target.
      const MacroStatement& statement = script_.Statements[next_++];
      if (Execute(statement)) continue;
      TheHost().WriteLog(fmt::format("The macro stopped at line {}: {}", statement.Line, statement.Text));
      return MacroResult::Failed;
    }
    return quit_ ? MacroResult::Quit : MacroResult::Completed;
  }

 private:
  // Returns false when the run must stop, which is whenever an error is pending at the end. A
  // failed substitution of arguments skips the command but still goes through the reporting below.
  bool Execute(const MacroStatement& statement) {
    const int errors_before = MacroLog::ErrorCount();
    CheckUserInterrupt();
    if (Failed()) return false;
    if (const auto text = SubstituteArguments(statement.Text, arguments_)) {
      std::string_view rest = *text;
      if (statement.LoopStart && TakeWords(rest, "UNTIL")) {
        // Only a condition that comes out false goes back to the start of the loop; otherwise the
        // run continues with the statement after UNTIL.
        if (EvaluateCondition(rest) == false) next_ = *statement.LoopStart;
      } else {
        ExecuteGuarded(rest);
      }
    }
    LogWarnings();
    // Some commands report their own errors, and some of those then clear them.
    const bool reported = MacroLog::ErrorCount() > errors_before;
    // An error that the command has already logged is not shown twice. If the command logged one
    // and then cleared it, the next line sets a general error, since the run would otherwise carry
    // on.
    if (!reported) ShowPendingError();
    if (reported && !Failed()) FailWithText("The macro command failed.");
    if (!Failed()) CheckUserCancel();
    return !Failed();
  }

  // An allocation that fails inside a command stops the macro with its message, as any error does.
  void ExecuteGuarded(std::string_view command) {
    try {
      ExecuteMacroCommand(command);
    } catch (const std::bad_alloc&) {
      Fail(Msg::NotEnoughMemoryForProcess);
    }
  }

  // The order of the tests matters: command words are tried before assignments, so "NEWCONTOURPLOT
  // TABLE=LOOK1" reaches its word although it holds an '='. IF comes back here with what follows
  // THEN, which may be another IF or a GOTO.
  void ExecuteMacroCommand(std::string_view command) {
    std::string_view rest = command;
    if (EqualsNoCase(command, "QUIT")) {
      quit_ = true;
    } else if (TakeWords(rest, "GOTO")) {
      GoTo(rest);
    } else if (TakeWords(rest, "IF")) {
      ExecuteIf(command, rest);
    } else if (const MacroCall call = FindMacroWord(command); call.Word) {
      call.Word->Run(call.Argument);
    } else if (IsMacroAssignment(command)) {
      AssignMacroVariable(command);
    } else {
      FailUnrecognized(command);
    }
  }

  void ExecuteIf(std::string_view command, std::string_view rest) {
    const size_t then = FindThen(rest);
    if (then == rest.npos) {
      FailUnrecognized(command);
    } else if (EvaluateCondition(rest.substr(0, then)) == true) {
      rest.remove_prefix(then);
      TakeWords(rest, "THEN");
      ExecuteMacroCommand(rest);
    }
  }

  // The result is not used by the caller; an unknown label stops the macro through the pending
  // error.
  bool GoTo(std::string_view label) {
    const std::optional<int> number = ParsePlainInteger(label);
    if (!number) return Fail(Msg::GotoNeedsLabel);
    const auto target = script_.Labels.find(*number);
    if (target == script_.Labels.end()) return Fail(Msg::LabelNotFound, *number);
    next_ = target->second;
    return true;
  }

  const MacroScript script_;
  const std::vector<std::string> arguments_;
  size_t next_ = 0;
  bool quit_ = false;
};

MacroResult Interpret(std::string_view text, const std::vector<std::string>& arguments) {
  const ScopedValue recording(g_mode.MacroRecording, false);
  // Taken before any command runs, because the macro's own commands may change the document.
  const ScopedValue user_changes(g_has_user_changes, !g_document.DocumentUnchanged);
  const ScopedValue logging(g_mode.MacroLogOn, true);
  // An error or a stop request left from earlier would end the macro at its first statement.
  ClearError();
  g_run.StopRequested = false;
  if (g_macro_hooks.CommitDiagramInput && !g_macro_hooks.CommitDiagramInput()) return MacroResult::Failed;
  if (std::optional<MacroScript> script = ParseMacro(text)) {
    return Interpreter(std::move(*script), arguments).Run();
  }
  ShowPendingError();
  return MacroResult::Failed;
}

}  // namespace

MacroResult RunMacro(const Path& file, const std::vector<std::string>& arguments) {
  const FileText macro = ReadMacroFile(file);
  if (macro)
    return RunMacroText(macro.Text, absolute(FindFile(file).value_or(file)).parent_path(), arguments);
  // Tells a file that is there but cannot be read from one that is missing.
  if (FileExists(file)) {
    FailWithText(IOErrorText(macro.Error));
  } else {
    Fail(Msg::FileNotFound, TextFromPath(file));
  }
  ShowPendingError();
  return MacroResult::Failed;
}

MacroResult RunMacroText(std::string_view text, const Path& folder,
                         const std::vector<std::string>& arguments) {
  const MacroLog log(folder);
  std::error_code ignored;
  // With the error code a folder that cannot be entered does not throw, and the macro runs in the
  // folder that was current before.
  current_path(folder, ignored);
  const MacroResult result = Interpret(text, arguments);
  ForgetMacroVariables();
  return result;
}

// Reading clears the flag, so a second call during the same macro gives false.
bool TakeUserChanges() { return std::exchange(g_has_user_changes, false); }

// Unlike RunMacroText, this does not forget the macro variables afterwards.
MacroResult ExecuteMacroLine(std::string_view line, bool echo) {
  if (echo) TheHost().WriteLog(line);
  return Interpret(line, {});
}

}  // namespace zor
