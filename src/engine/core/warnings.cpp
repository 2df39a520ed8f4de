#include "engine/core/warnings.h"

#include <fmt/format.h>

#include "engine/core/host.h"
#include "engine/core/run_state.h"

namespace zor {
namespace {

std::string TableRunPrefix() {
  if (g_run.TableRunNumber <= 0) return {};
  const std::string table = g_run.TableRunName.empty() ? "" : g_run.TableRunName + ", ";
  return fmt::format("{}Run {}: ", table, g_run.TableRunNumber);
}

// An equation keeps only its latest warning of a run. Warnings that no equation raised (a save that
// failed, a constant that changed) are about different things, so only a repeat of the same text goes.
bool IsReplacedBy(const WarningLine& line, const std::string& text) {
  const bool of_another_run =
      g_run.TableRunNumber > 0 && line.TableRun > 0 && line.TableRun != g_run.TableRunNumber;
  if (line.Source != g_warnings.WarningSource || of_another_run) return false;
  return line.Source || line.Text == text;
}

bool IsUnattended() { return g_mode.BatchMode || g_mode.MacroLogOn; }

}  // namespace

// An unattended run keeps the list too, so that a warning raised at every iteration is logged once; no
// window is to show it, so nothing is marked as issued.
void AddWarning(std::string_view text) {
  if (!IsUnattended()) g_warnings.WarningsIssued = true;

  auto& lines = g_warnings.Lines;
  if (std::ssize(lines) == kMaxWarnings) lines.push_back({std::string(kWarningsDroppedNotice)});
  if (std::ssize(lines) > kMaxWarnings) return;

  std::string line = TableRunPrefix().append(text);
  std::erase_if(lines, [&](const WarningLine& old) { return IsReplacedBy(old, line); });
  StatementRec* source = g_warnings.WarningSource;
  lines.push_back({std::move(line), source, g_run.TableRunNumber});
  if (source) source->WarningStamp = source->EvaluationCount;
}

void AddClosingWarning(std::string_view text) {
  if (!IsUnattended()) g_warnings.WarningsIssued = true;
  g_warnings.Lines.push_back({std::string(text)});
}

void LogWarnings() {
  if (!IsUnattended()) return;
  for (const WarningLine& line : g_warnings.Lines) TheHost().WriteLog(line.Text);
  g_warnings.Lines.clear();
}

void SetupForWarnings() {
  g_warnings.Lines.clear();
  g_warnings.WarningsIssued = false;
}

}  // namespace zor
