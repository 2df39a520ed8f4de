/*
 * Finds "#" codes in a text, ties each to a variable of the main module, and gathers the distinct
 * variables that the Report names. Rich text is first reduced to the words of its runs, so a
 * change of style inside a code does not hide it.
 */
#include "engine/documents/report.h"

#include <algorithm>

#include "engine/documents/rich_text.h"
#include "engine/equations/problem.h"
#include "engine/equations/variable.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// The delimiters of the equation language, and the backslash of a rich-text control word.
bool EndsCodeName(char c) { return static_cast<unsigned char>(c) <= ' ' || Contains("=+-*/^(){},:;\"\\", c); }

}  // namespace

std::vector<ReportCode> FindReportCodes(std::string_view text, size_t max_name) {
  std::vector<ReportCode> codes;
  for (size_t at = text.find('#'); at != text.npos && at + 1 < text.size(); at = text.find('#', at + 1)) {
    const char kind = text[at + 1];
    if (kind < '1' || kind > '5') continue;
    size_t start = at + 2;
    while (start < text.size() && text[start] == ' ') ++start;
    size_t end = start;
    while (end < text.size() && end - start < max_name && !EndsCodeName(text[end])) ++end;
    if (end == start) continue;

    ReportCode code{static_cast<CodeKind>(kind - '0'), at, end, std::string(text.substr(start, end - start))};
    code.Variable = FindVariable(MainModule(), code.Name);
    // The longer name wins: the full stop is split off only when "q." is no variable and "q" is
    // one. If neither exists, the full stop goes back into the name and Variable stays 0.
    if (code.Variable == 0 && code.Name.size() > 1 && code.Name.ends_with('.')) {
      code.Name.pop_back();
      code.Variable = FindVariable(MainModule(), code.Name);
      code.FullStop = code.Variable != 0;
      if (!code.FullStop) code.Name += '.';
    }
    codes.push_back(std::move(code));
    // The next search starts at the end of this name. "#" does not end a name, so "#1a#2b" is one
    // code, named "a#2b".
    at = end - 1;
  }
  return codes;
}

void CollectReportVariables() {
  std::string text;
  if (IsRichText(g_report.RichText)) {
    for (const TextRun& run : ReadRichText(g_report.RichText)) text += run.Text;
  } else {
    text = g_report.RichText;
  }
  g_report.Variables.clear();
  for (const ReportCode& code : FindReportCodes(text, kMaxNameLength)) {
    if (code.Variable != 0 && std::find(g_report.Variables.begin(), g_report.Variables.end(),
                                        code.Variable) == g_report.Variables.end()) {
      g_report.Variables.push_back(code.Variable);
    }
  }
}

}  // namespace zor
