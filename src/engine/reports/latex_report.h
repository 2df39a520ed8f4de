#pragma once

// The whole model as a LaTeX article, and the PDF that an outside LaTeX program makes of it.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/documents/rich_text.h"
#include "engine/platform/files.h"
#include "engine/tables/table.h"

namespace zor {

struct LatexPicture {
  std::string Caption;
  std::filesystem::path File;  // a PNG beside the .tex
};

// In the order of the print dialog.
struct LatexReportParts {
  std::string Title;  // the model's name; empty for the .tex's
  bool Equations = true;
  bool Solution = true;
  bool Arrays = false;
  std::vector<std::pair<TableKind, int>> Tables;  // Parametric, Lookup and Integral tables by number
  std::vector<LatexPicture> Pictures;             // plots and diagram windows
  bool Report = false;
};

// Stores a picture of the Report's text beside the .tex, and gives the name by which LaTeX finds it; empty
// when it could not be stored.
using LatexPictureSaver = std::function<std::string(const TextPicture&)>;

// UTF-8 text, for pdflatex. Without a saver the Report's pictures are left out.
std::string LatexReport(const LatexReportParts& parts, const LatexPictureSaver& save = {});

// The .tex's name, to begin the names of its pictures: LaTeX reads a file name as text, and only letters,
// digits and hyphens are sure to pass.
std::string LatexFileStem(const Path& tex);

[[nodiscard]] IOError WriteLatexReport(const LatexReportParts& parts, const Path& tex);

// The Report's text: bold, italics, underlining, sub- and superscripts, paragraphs.
std::string LatexOfRichText(const std::vector<TextRun>& runs, const LatexPictureSaver& save = {});

struct PdfOutcome {
  enum class Result { Made, NoProgram, Failed, Stopped };
  Result Is = Result::Made;
  Path Pdf;
  Path Log;
  std::string FirstError;  // the first "!" line of the log
};

// Runs the LaTeX program twice in the .tex's folder, never through a shell; `keep_waiting` is asked about
// every 10 ms and may stop it. The command is a program name, perhaps with arguments of its own.
PdfOutcome MakePdf(const Path& tex, std::string_view command, const std::function<bool()>& keep_waiting = {});

}  // namespace zor
