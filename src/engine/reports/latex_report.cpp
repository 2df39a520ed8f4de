/*
 * Builds one string of LaTeX from the model's shared state and the parts the caller chose, then
 * writes it to disk or has a LaTeX program turn it into a PDF. LatexReport appends the sections in
 * a fixed order, each helper adding to the same string, and converts the whole to UTF-8 only at
 * the end. WriteLatexReport supplies the callback that stores the Report's pictures while the text
 * is being built, so pictures reach the disk before the .tex does. MakePdf works on a .tex already
 * written and reports its result in a PdfOutcome.
 */
#include "engine/reports/latex_report.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/documents/report.h"
#include "engine/equations/source_text.h"
#include "engine/platform/encoding.h"
#include "engine/platform/process.h"
#include "engine/platform/text.h"
#include "engine/reports/formatted_items.h"
#include "engine/reports/latex.h"
#include "engine/reports/report_codes.h"
#include "engine/results/listing.h"
#include "engine/results/solution_page.h"
#include "engine/tables/cells.h"

namespace zor {
namespace {

// The preamble is appended as it stands and never passes through fmt, so its braces are single.
// \allowdisplaybreaks lets a long align* run over several pages, and lmodern is loaded only where
// it is installed.
constexpr std::string_view kPreamble =
    "\\documentclass[11pt]{article}\n"
    "\\usepackage[T1]{fontenc}\n"
    "\\usepackage[utf8]{inputenc}\n"
    "\\IfFileExists{lmodern.sty}{\\usepackage{lmodern}}{}\n"
    "\\usepackage{amsmath}\n"
    "\\usepackage{graphicx}\n"
    "\\usepackage{longtable}\n"
    "\\usepackage[margin=2.5cm]{geometry}\n"
    "\\allowdisplaybreaks\n"
    "\\setlength{\\parindent}{0pt}\n"
    "\\setlength{\\parskip}{0.6ex}\n";

std::string Text(std::string_view text) { return LatexEscape(text); }

std::string Heading(std::string_view title) { return "\n\\section*{" + Text(title) + "}\n"; }

// Consecutive equations share one align* so that they line up at the "&" put before each. A
// comment or header has to close that block first, because it is ordinary text and cannot stand
// inside the math.
void Equations(std::string& tex) {
  tex += Heading("Equations");
  std::string block;
  const auto close_block = [&] {
    // Two comments in a row, or a comment before the first equation, leave nothing collected, and
    // then no empty align* is written.
    if (block.empty()) return;
    tex += "\\begin{align*}\n" + block + "\\end{align*}\n";
    block.clear();
  };
  for (const FormattedItem& item : FormattedItems(g_source.Text)) {
    switch (item.Kind) {
      case FormattedKind::Equation:
        // The row break goes before each equation except the first of its block, so the last one
        // is not followed by an empty row.
        block += (block.empty() ? "" : "\\\\\n") + std::string("&") + LatexOf(item.Tree) + "\n";
        break;
      case FormattedKind::Comment:
        close_block();
        tex += "\\textit{" + Text(item.Text) + "}\n\n";
        break;
      case FormattedKind::Header:
        close_block();
        tex += "\n\\medskip\\textbf{" + Text(item.Text) + "}\n\n";
        break;
    }
  }
  close_block();
}

// A table of three columns: name, value and units.
void VariableTable(std::string& tex, const std::vector<EntryGroup>& groups) {
  tex += "\\begin{longtable}{lrl}\n\\hline\nVariable & Value & Units\\\\\n\\hline\n\\endhead\n";
  for (const EntryGroup& group : groups) {
    // The heading spans all three columns; a group without one simply continues the rows above.
    if (!group.Heading.empty()) tex += "\\multicolumn{3}{l}{\\textbf{" + Text(group.Heading) + "}}\\\\\n";
    for (const SolutionEntry& entry : group.Entries) {
      std::string_view units = entry.Units;
      // LatexOfUnits is given the bare units: "[kJ/kg]" becomes "kJ/kg", and "[]" becomes empty
      // and leaves the cell blank.
      if (units.starts_with('[') && units.ends_with(']')) units = units.substr(1, units.size() - 2);
      tex += fmt::format("${}$ & {} & {}\\\\\n", LatexOfName(entry.Name), Text(entry.Value),
                         units.empty() ? "" : LatexOfUnits(units));
    }
  }
  tex += "\\hline\n\\end{longtable}\n";
}

void Solution(std::string& tex) {
  PrepareSolution();
  for (const SolutionTab& tab : ListSolutionTabs()) {
    const SolutionPage page = BuildSolutionPage(tab, PageUse::Print);
    if (page.Groups.empty()) continue;
    // A tab with no caption or the caption "Main" is headed "Solution"; one called "Pump" is
    // headed "Solution: Pump".
    tex += Heading("Solution" + (tab.Caption.empty() || tab.Caption == "Main" ? "" : ": " + tab.Caption));
    VariableTable(tex, page.Groups);
  }
}

void Table(std::string& tex, const TableRec& table, std::string_view kind) {
  tex += Heading(std::string(kind) + ": " + table.TableName);
  const int columns = static_cast<int>(table.Columns.size());
  // A table without columns keeps its heading but gets no longtable.
  if (columns == 0) return;
  // One column more than the table has, for the row number: three columns give "{rrrr}".
  tex += "\\begin{longtable}{r" + std::string(columns, 'r') + "}\n\\hline\n";
  std::string header;
  std::string units;
  // Columns and rows count from 1 for ColumnUnitsText and CellText, while table.Columns is indexed
  // from 0. Header and units both begin with "&", which leaves the cell above the row numbers
  // empty.
  for (int column = 1; column <= columns; ++column) {
    header += " & $" + LatexOfName(ColumnHeaderName(table.Columns[column - 1])) + "$";
    const std::string text = ColumnUnitsText(table, column);
    units += " & " + (text.empty() ? std::string() : LatexOfUnits(text));
  }
  // The rows before \endhead are repeated at the top of each page the table reaches.
  tex += header + "\\\\\n" + units + "\\\\\n\\hline\n\\endhead\n";
  for (int row = 1; row <= table.Rows; ++row) {
    tex += std::to_string(row);
    for (int column = 1; column <= columns; ++column) tex += " & " + Text(CellText(table, row, column));
    tex += "\\\\\n";
  }
  tex += "\\hline\n\\end{longtable}\n";
}

const char* KindName(TableKind kind) {
  switch (kind) {
    case TableKind::Parametric:
      return "Parametric table";
    case TableKind::Lookup:
      return "Lookup table";
    case TableKind::Arrays:
      return "Arrays";
    case TableKind::Integral:
      return "Integral table";
  }
  return "";
}

// Wraps from the inside out, so bold subscript text becomes "\textsubscript{\textbf{x}}". The text
// must already be escaped, since nothing is escaped here.
std::string Styled(std::string text, const TextStyle& style) {
  if (style.Bold) text = "\\textbf{" + text + "}";
  if (style.Italic) text = "\\textit{" + text + "}";
  if (style.Underline) text = "\\underline{" + text + "}";
  if (style.Script == TextScript::Subscript) text = "\\textsubscript{" + text + "}";
  if (style.Script == TextScript::Superscript) text = "\\textsuperscript{" + text + "}";
  return text;
}

// In the Symbol font the letter D shows as a capital delta, and that is how RenderCodes writes a
// leading DELTA. Other characters are escaped as ordinary text.
std::string SymbolText(std::string_view text) {
  std::string latex;
  for (const char c : text) {
    const std::string_view letter = c == 'D' ? "\\Delta" : "";
    latex += letter.empty() ? Text(std::string_view(&c, 1)) : "\\ensuremath{" + std::string(letter) + "}";
  }
  return latex;
}

// The first line of the log that begins with "!".
std::string FirstLogError(const Path& log) {
  const FileBytes bytes = ReadFileBytes(log);
  std::string_view text = bytes.Bytes;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Trimming also takes off the carriage return of a log with Windows line ends.
    const std::string_view line = TrimRight(text.substr(0, end));
    if (line.starts_with('!')) return std::string(line);
    if (end == text.npos) break;
    text.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace

std::string LatexOfRichText(const std::vector<TextRun>& runs, const LatexPictureSaver& save) {
  std::string tex;
  for (const TextRun& run : runs) {
    if (run.Picture) {
      // An empty name, from a missing saver or a failed save, leaves the picture out and the text
      // goes on.
      const std::string file = save ? save(*run.Picture) : std::string();
      // At its own size, but never wider than the line.
      constexpr double kTwipsPerPoint = 20;
      // A picture 2880 twips wide gives 144 pt. A width of zero or less falls through to the full
      // line width below.
      const double width = run.Picture->WidthTwips / kTwipsPerPoint;
      if (!file.empty()) {
        tex += width > 0
                   ? fmt::format(
                         "\\includegraphics[width=\\dimexpr\\ifdim{0:.2f}pt>\\linewidth\\linewidth\\else "
                         "{0:.2f}pt\\fi\\relax]{{{1}}}",
                         width, file)
                   : fmt::format("\\includegraphics[width=\\linewidth]{{{}}}", file);
      }
      continue;
    }
    std::string_view text = run.Text;
    while (!text.empty()) {
      // Each line end becomes a LaTeX paragraph break. "A", two line ends and "B" give "A", a
      // break, an \mbox{} paragraph and "B". The test looks at the end of `tex`, so it also works
      // when the line ends lie in different runs.
      const size_t end = text.find(kLineEnd);
      const std::string_view part = text.substr(0, end);
      if (!part.empty()) {
        const bool symbol = EqualsNoCase(run.Style.FontName, "Symbol");
        // Tabs are replaced after escaping; the other way round, the backslash of \quad would
        // itself be escaped.
        tex += Styled(symbol ? SymbolText(part) : ReplaceAll(Text(part), "\t", "\\quad "), run.Style);
      }
      if (end == text.npos) break;
      // An empty paragraph is a blank line of its own.
      tex += tex.ends_with("\n\n") || tex.empty() ? "\\mbox{}\n\n" : "\n\n";
      text.remove_prefix(end + kLineEnd.size());
    }
  }
  return tex + "\n";
}

std::string LatexReport(const LatexReportParts& parts, const LatexPictureSaver& save) {
  std::string tex(kPreamble);
  tex += "\\title{" + Text(parts.Title) + "}\n\\date{\\today}\n\\begin{document}\n\\maketitle\n";
  if (parts.Equations) Equations(tex);
  if (parts.Solution) Solution(tex);
  if (parts.Arrays) {
    for (const TableRec& table : TablesOf(TableKind::Arrays).Tables)
      Table(tex, table, KindName(TableKind::Arrays));
  }
  for (const auto& [kind, number] : parts.Tables) {
    const Numbered<TableRec>& tables = TablesOf(kind).Tables;
    // A number that no longer names a table is passed over without an error.
    if (tables.Has(number)) Table(tex, tables[number], KindName(kind));
  }
  for (const LatexPicture& picture : parts.Pictures) {
    tex += Heading(picture.Caption);
    // Only the file name is written, so the picture must lie in the folder where LaTeX runs.
    tex += "\\begin{center}\n\\includegraphics[width=\\linewidth,height=0.8\\textheight,keepaspectratio]{" +
           TextFromPath(picture.File.filename()) + "}\n\\end{center}\n";
  }
  if (parts.Report) {
    std::vector<TextRun> runs;
    // Plain Report text becomes a single run with the default style, so both forms take the same
    // path through RenderCodes.
    if (IsRichText(g_report.RichText)) {
      runs = ReadRichText(g_report.RichText);
    } else if (!g_report.RichText.empty()) {
      runs = {{g_report.RichText, {}}};
    }
    tex += Heading("Report") + LatexOfRichText(RenderCodes(runs).Runs, save);
  }
  tex += "\n\\end{document}\n";
  // Line ends are made uniform and the encoding changed once, on the finished text; the helpers
  // above all work in the engine's own encoding.
  return ToUtf8(ReplaceAll(tex, "\r\n", "\n"));
}

std::string LatexFileStem(const Path& tex) {
  std::string stem = TextFromPath(tex.stem());
  // "run 2.a.tex" has the stem "run 2.a", which becomes "run-2-a".
  for (char& c : stem) {
    if (!IsLetter(c) && !IsDigit(c)) c = '-';
  }
  return stem;
}

IOError WriteLatexReport(const LatexReportParts& parts, const Path& tex) {
  const std::string stem = LatexFileStem(tex);
  int count = 0;
  IOError picture_error = IOError::None;
  const LatexPictureSaver save = [&](const TextPicture& picture) {
    // The number rises even when a save fails, so no two pictures of one report share a name.
    const std::string name = fmt::format("{}_report{}.png", stem, ++count);
    const IOError error = ReplaceFile(tex.parent_path() / name, picture.Png);
    if (error != IOError::None) picture_error = error;
    return error == IOError::None ? name : std::string();
  };
  LatexReportParts titled = parts;
  if (titled.Title.empty()) titled.Title = TextFromPath(tex.stem());
  const std::string text = LatexReport(titled, save);
  // The .tex is left untouched when a picture failed, although pictures stored before that stay on
  // disk. With several failures the last error is returned.
  if (picture_error != IOError::None) return picture_error;
  return ReplaceFile(tex, text);
}

PdfOutcome MakePdf(const Path& tex, std::string_view command, const std::function<bool()>& keep_waiting) {
  PdfOutcome outcome;
  Path pdf = tex;
  outcome.Pdf = pdf.replace_extension(".pdf");
  Path log = tex;
  outcome.Log = log.replace_extension(".log");
  // The first word is the program and the rest are its arguments; a blank command means pdflatex.
  std::vector<std::string> words = SplitCommandLine(command);
  if (words.empty()) words = {"pdflatex"};
  ProcessRequest request{.Program = PathFromText(words.front()), .Folder = tex.parent_path()};
  request.Arguments.assign(words.begin() + 1, words.end());
  // Options the user already gave in the same spelling are not added twice. They keep the program
  // from waiting for input, end it at the first error and bar the document from running commands.
  // The file name has to come after them.
  for (const char* option : {"-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape"}) {
    if (std::ranges::find(request.Arguments, option) == request.Arguments.end())
      request.Arguments.push_back(option);
  }
  request.Arguments.push_back(tex.filename().string());
  request.OutputFile = tex.parent_path() / (tex.stem().string() + ".out.txt");
  if (!FindProgram(request.Program)) {
    outcome.Is = PdfOutcome::Result::NoProgram;
    return outcome;
  }
  bool stopped = false;
  const auto watch = [&] {
    // Once the caller has said stop, the answer is kept and `keep_waiting` is not asked again.
    stopped = stopped || (keep_waiting && !keep_waiting());
    return !stopped;
  };
  // The second run sets the widths that the first found for the long tables.
  for (int run = 0; run < 2; ++run) {
    const ProcessResult result = RunProcess(request, watch);
    if (!result.Started()) {
      outcome.Is = PdfOutcome::Result::NoProgram;
      return outcome;
    }
    // Tested before success, because a run that was cut short would otherwise be reported as
    // Failed.
    if (stopped) {
      outcome.Is = PdfOutcome::Result::Stopped;
      return outcome;
    }
    if (!result.Succeeded()) {
      outcome.Is = PdfOutcome::Result::Failed;
      outcome.FirstError = FirstLogError(outcome.Log);
      return outcome;
    }
  }
  // The captured output is removed only after both runs succeed, and stays beside the .tex
  // otherwise. A failure to remove it is ignored, and the outcome keeps its default of Made.
  std::error_code error;
  std::filesystem::remove(request.OutputFile, error);
  return outcome;
}

}  // namespace zor
