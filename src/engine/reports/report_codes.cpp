/*
 * Replaces the codes in the Report's text by the values, units and names of the main module's
 * variables, keeping the style of the text around them. RenderCodes cuts the runs at pictures and
 * hands each stretch between them to RenderText, which joins its runs so that a code may begin in
 * one and end in another. Everything goes out through one RunBuilder, which merges neighbours of
 * equal style back into whole runs.
 */
#include "engine/reports/report_codes.h"

#include <utility>

#include "engine/core/number_format.h"
#include "engine/core/separators.h"
#include "engine/core/string_table.h"
#include "engine/documents/report.h"
#include "engine/equations/problem.h"
#include "engine/equations/variable.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kSymbolFont = "Symbol";

// Each character with the style of the run it came from.
struct StyledText {
  std::string Text;
  // One entry for each character of Text, so the two must grow together.
  std::vector<size_t> RunOf;
};

class RunBuilder {
 public:
  void AddPicture(const TextRun& picture) { runs_.push_back(picture); }

  void Add(std::string_view text, const TextStyle& style) {
    if (text.empty()) return;
    // Text never joins a picture's run, even when the styles agree.
    if (!runs_.empty() && runs_.back().Style == style && !runs_.back().Picture) {
      runs_.back().Text += text;
    } else {
      runs_.push_back({std::string(text), style});
    }
  }

  // "_" lowers what follows and "^" or "|" raises it, up to the next delimiter; the accent suffixes of names
  // are dropped.
  void AddMarked(std::string_view text, const TextStyle& style) {
    TextStyle current = style;
    std::string piece;
    // Whatever is pending belongs to the old style, so this has to run before `current` changes.
    const auto flush = [&] { Add(std::exchange(piece, {}), current); };
    for (size_t at = 0; at < text.size(); ++at) {
      const char c = text[at];
      const bool in_script = current.Script != TextScript::Normal;
      if (c == '_' && current.Script != TextScript::Superscript) {
        const std::string_view next = text.substr(at + 1, 3);
        if (EqualsNoCase(next, "DOT") || EqualsNoCase(next, "BAR") || EqualsNoCase(next, "HAT")) {
          at += 3;
        } else if (in_script) {
          // A second "_" inside a subscript separates indices: with a comma as separator, "A_1_2"
          // gives A with the subscript "1,2".
          piece += g_separators.ListSeparator;
        } else {
          flush();
          current.Script = TextScript::Subscript;
        }
      } else if ((c == '^' || c == '|') && !in_script) {
        flush();
        current.Script = TextScript::Superscript;
      } else if (in_script && (IsNameDelimiter(c) || c == '[' || c == ']')) {
        flush();
        current.Script = style.Script;
        piece += c;
      } else {
        piece += c;
      }
    }
    flush();
  }

  std::vector<TextRun> Take() { return std::move(runs_); }

 private:
  std::vector<TextRun> runs_;
};

std::string ValueOf(const VariableRec& variable) {
  // String variables are formatted as strings whatever their own format says.
  if (variable.IsString) return FormatNumber(NumberFormatRec{NumberStyle::String}, variable.Value);
  return FormatNumber(variable.Format, variable.Value);
}

// A name as the codes typeset it: a leading DELTA is the Greek capital, and the rest is marked.
void AddName(RunBuilder& out, std::string_view name, const TextStyle& style) {
  // "DELTAT_1" gives "D" in the Symbol font, then "T" with the subscript "1".
  if (StartsWithNoCase(name, "DELTA")) {
    TextStyle greek = style;
    greek.FontName = kSymbolFont;
    out.Add("D", greek);
    name.remove_prefix(5);
  }
  out.AddMarked(name, style);
}

void AddReplacement(RunBuilder& out, const ReportCode& code, const VariableRec& variable,
                    const TextStyle& style) {
  const std::string value = ValueOf(variable);
  // The space belongs to the units, so a variable without any leaves no gap behind its value.
  const std::string units = variable.Units.empty() ? "" : " [" + variable.Units + "]";
  switch (code.Kind) {
    case CodeKind::Value:
      out.Add(value, style);
      break;
    case CodeKind::ValueAndUnits:
      out.Add(value, style);
      out.AddMarked(units, style);
      break;
    case CodeKind::Equation:
      AddName(out, variable.Name, style);
      out.Add("=" + value, style);
      out.AddMarked(units, style);
      break;
    case CodeKind::Units:
      out.AddMarked("[" + variable.Units + "]", style);
      break;
    case CodeKind::Name:
      AddName(out, variable.Name, style);
      break;
  }
  if (code.FullStop) out.Add(".", style);
}

}  // namespace

namespace {

void RenderText(const std::vector<TextRun>& runs, size_t max_name, RunBuilder& out, RenderedText& rendered) {
  StyledText styled;
  for (size_t run = 0; run < runs.size(); ++run) {
    styled.Text += runs[run].Text;
    styled.RunOf.insert(styled.RunOf.end(), runs[run].Text.size(), run);
  }
  // Goes character by character because neighbours may come from runs of different style; Add
  // joins the equal ones again.
  const auto copy = [&](size_t from, size_t to) {
    for (size_t at = from; at < to; ++at)
      out.Add(std::string_view(&styled.Text[at], 1), runs[styled.RunOf[at]].Style);
  };
  size_t done = 0;
  for (const ReportCode& code : FindReportCodes(styled.Text, max_name)) {
    rendered.HasCodes = true;
    // `done` is the end of the last code handled, so the codes have to come in the order of the
    // text and without overlap.
    copy(done, code.Start);
    // The whole replacement takes the style of the code's first character, even when the code
    // spans several runs.
    const TextStyle& style = runs[styled.RunOf[code.Start]].Style;
    if (code.Variable != 0) {
      AddReplacement(out, code, MainModule().Variables[code.Variable], style);
      rendered.Replaced = true;
    } else {
      // A code that matches no variable stays as text but loses its first character.
      copy(code.Start + 1, code.End);
    }
    done = code.End;
  }
  copy(done, styled.Text.size());
}

}  // namespace

// A code never reaches across a picture.
RenderedText RenderCodes(const std::vector<TextRun>& runs, size_t max_name) {
  RenderedText rendered;
  RunBuilder out;
  std::vector<TextRun> text;
  for (const TextRun& run : runs) {
    if (!run.Picture) {
      text.push_back(run);
      continue;
    }
    // The exchange empties `text` for the next stretch, and the text before a picture has to be
    // rendered before the picture is added.
    RenderText(std::exchange(text, {}), max_name, out, rendered);
    out.AddPicture(run);
  }
  RenderText(text, max_name, out, rendered);
  rendered.Runs = out.Take();
  return rendered;
}

}  // namespace zor
