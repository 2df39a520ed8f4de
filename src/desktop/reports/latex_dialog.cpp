/*
 * Lets the user choose what a LaTeX report contains, writes it and has a PDF made of it.
 * ReportableTabs says what each window can offer; the dialog builds its rows from that, and
 * Request turns the ticks into window and tab numbers. CreateLatexReport carries out such a
 * request, and LatexMacroLine puts it into words as a macro command. Tab numbers are positions in
 * the list from ReportableTabs, so the windows must offer the same tabs when a request is made and
 * when it is used.
 */
#include "desktop/reports/latex_dialog.h"

#include <fmt/format.h>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "desktop/diagram/diagram_form.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/picture.h"
#include "desktop/toolkit/print_select_dialog.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/diagram/diagram.h"
#include "engine/equations/problem.h"
#include "engine/platform/encoding.h"
#include "engine/platform/process.h"
#include "engine/platform/text.h"
#include "engine/reports/latex_report.h"

namespace zor {
namespace {

using Tag = ChildWindowTag;

constexpr char kSettingsFile[] = "ZOR_TEX.ini";

// QSettings cannot be copied; returning it works because it is built directly in the caller's
// variable.
QSettings TexSettings() {
  return QSettings(PathToQString(SettingsFolder() / kSettingsFile), QSettings::IniFormat);
}

// The key holds the number of the enumerator, so reordering ChildWindowTag would attach saved
// choices to other windows.
QString SettingKey(Tag tag) { return "Include/" + QString::number(static_cast<int>(tag)); }

bool IsTable(Tag tag) { return tag == Tag::Parametric || tag == Tag::Lookup || tag == Tag::Integral; }

// Meant for tags that pass IsTable, as any tag but the first two comes out as Integral.
TableKind KindOf(Tag tag) {
  switch (tag) {
    case Tag::Parametric:
      return TableKind::Parametric;
    case Tag::Lookup:
      return TableKind::Lookup;
    default:
      return TableKind::Integral;
  }
}

// Beside the document, or where an untitled one would be saved.
std::filesystem::path DefaultTex() {
  if (g_document.Path.empty()) {
    const Path& folder = g_preferences.FolderList[kDefaultFileFolder];
    return (folder.empty() ? std::filesystem::current_path() : folder) / "Untitled.tex";
  }
  // A copy, because replace_extension changes the path it is called on.
  std::filesystem::path tex = g_document.Path;
  return tex.replace_extension(".tex");
}

// Tab 0 is the main Diagram window; the others are its child windows, by the names of their hot areas.
TDiagramForm* DiagramOfTab(int tab) {
  if (tab == 0) return MainDiagram();
  const QStringList tabs = ReportableTabs(Tag::Diagram);
  if (tab >= tabs.size()) return nullptr;
  // The captions carry no window number, so the hot area is found again by its name, ignoring
  // case; the first match wins.
  for (const HotAreaRec& area : g_diagram.HotAreaList) {
    if (ToQString(area.Name).compare(tabs[tab], Qt::CaseInsensitive) == 0)
      return DiagramWindow(area.ChildWindowNo);
  }
  return nullptr;
}

// Called by MakePdf while the LaTeX program runs; false asks it to stop. The interrupt check comes
// first so that the flag is read after it.
bool KeepWaiting() {
  CheckUserInterrupt();
  return !g_run.StopRequested;
}

// Each picture is a PNG beside the .tex, named after it.
LatexReportParts PartsOf(const LatexRequest& request, bool& written) {
  // The report is of the model, whatever the .tex is called.
  LatexReportParts parts{
      .Title = TextFromPath((g_document.Path.empty() ? request.Tex : g_document.Path).stem()),
      .Equations = false,
      .Solution = false};
  written = true;
  int picture_count = 0;
  for (const LatexRequest::Part& part : request.Parts) {
    switch (part.Window) {
      case Tag::Equations:
        parts.Equations = true;
        break;
      case Tag::Solution:
        parts.Solution = true;
        break;
      case Tag::Arrays:
        parts.Arrays = true;
        break;
      case Tag::Report:
        parts.Report = true;
        break;
      default:
        if (IsTable(part.Window)) {
          // Tabs count from 0 and the report's tables from 1, so tab 0 is table 1.
          parts.Tables.emplace_back(KindOf(part.Window), part.Tab + 1);
          break;
        }
        const bool diagram = part.Window == Tag::Diagram;
        if (TGForm* window = diagram ? DiagramOfTab(part.Tab) : FindChild(part.Window)) {
          // Each diagram has a window of its own, already picked by DiagramOfTab, so its tab is
          // always 0.
          const QImage picture = window->ReportImage(diagram ? 0 : part.Tab);
          // Nothing was drawn, so the part is left out; as this comes before the count, the file
          // numbers have no gap.
          if (picture.isNull()) break;
          const std::filesystem::path file =
              request.Tex.parent_path() /
              fmt::format("{}_picture{}.png", LatexFileStem(request.Tex), ++picture_count);
          // After one failure the remaining pictures are not saved, and CreateLatexReport reports
          // the whole request as failed.
          written = written && picture.save(PathToQString(file), "PNG");
          const QString tab = diagram ? QString() : window->TabCaptions().value(part.Tab);
          parts.Pictures.push_back({ToEngineText(tab.isEmpty() ? window->windowTitle() : tab), file});
        }
    }
  }
  return parts;
}

}  // namespace

std::string LatexCommandSetting() {
  return ToEngineText(TexSettings().value("Command", "pdflatex").toString().trimmed());
}

// The order here is both that of the dialog's rows and that of the names in the macro line.
const std::vector<LatexWindow> kLatexWindows = {
    {Tag::Equations, "Equations", "&Equations"}, {Tag::Solution, "Solution", "&Solution"},
    {Tag::Arrays, "Arrays", "&Arrays table"},    {Tag::Parametric, "Parametric", "Parametric &tables"},
    {Tag::Lookup, "Lookup", "&Lookup tables"},   {Tag::Integral, "Integral", "&Integral tables"},
    {Tag::Diagram, "Diagram", "&Diagram"},       {Tag::Plot, "Plots", "Pl&ots"},
    {Tag::Report, "Report", "&Report"},
};

// An empty list means there is nothing to include. A single empty string means the window can be
// included but has no tabs to choose from, so callers can loop over the result in either case.
QStringList ReportableTabs(Tag tag) {
  // May be null when there is no such window, hence the test before each use.
  const TGForm* window = FindChild(tag);
  switch (tag) {
    case Tag::Equations:
      return {QString()};
    case Tag::Solution:
      return g_problem.SolutionValid ? QStringList{QString()} : QStringList{};
    case Tag::Report:
      return window && window->CanPrint() ? QStringList{QString()} : QStringList{};
    case Tag::Diagram:
      // The main diagram, then the child windows that its hot areas open; whatever it holds, as it is
      // printed.
      return window && window->CanPrint() ? QStringList{window->windowTitle()} + window->TabCaptions()
                                          : QStringList{};
    default:
      break;
  }
  if (!window || !window->HasContent()) return {};
  if (IsTable(tag) || tag == Tag::Arrays) {
    const QStringList captions = window->TabCaptions();
    return captions.empty() ? QStringList{QString()} : captions;
  }
  // A plot or a diagram: whether a tab has a picture is known only once it is drawn.
  const QStringList captions = window->TabCaptions();
  return captions.empty() ? QStringList{QString()} : captions;
}

std::string LatexMacroLine(const LatexRequest& request) {
  std::string line = "LaTeXReport";
  for (const LatexWindow& window : kLatexWindows) {
    const QStringList tabs = ReportableTabs(window.Tag);
    std::vector<int> chosen;
    for (const LatexRequest::Part& part : request.Parts) {
      if (part.Window == window.Tag) chosen.push_back(part.Tab);
    }
    if (chosen.empty()) continue;
    // With every tab chosen the name alone is enough: of three plots, all three give Plots, while
    // two give Plots='first' Plots='second'. A window without a choice of tabs has no caption
    // worth naming.
    if (std::ssize(chosen) == tabs.size() || tabs.size() <= 1) {
      line += " " + std::string(window.MacroName);
      continue;
    }
    for (const int tab : chosen) {
      line += fmt::format(" {}='{}'", window.MacroName, ToEngineText(tabs.value(tab)));
    }
  }
  line += " FILE='" + TextFromPath(request.Tex) + "'";
  if (request.MakePdf) line += " PDF";
  return line;
}

// False means an error has been set for the caller to show. The .tex is written before the PDF is
// tried, so it remains when LaTeX fails or is stopped.
bool CreateLatexReport(const LatexRequest& request) {
  bool pictures_written = true;
  const LatexReportParts parts = PartsOf(request, pictures_written);
  const std::string tex = TextFromPath(request.Tex);
  if (const IOError error = WriteLatexReport(parts, request.Tex);
      error != IOError::None || !pictures_written) {
    // A picture that failed to save brings no error code of its own, so DeviceFailure stands in
    // for it.
    return FailWithText(fmt::format("{} could not be written: {}", tex,
                                    IOErrorText(error == IOError::None ? IOError::DeviceFailure : error)));
  }
  if (!request.MakePdf) return true;

  const PdfOutcome outcome = MakePdf(request.Tex, request.Command, KeepWaiting);
  switch (outcome.Is) {
    case PdfOutcome::Result::NoProgram:
      // Not an error: the .tex is there for whoever has LaTeX.
      ShowMessageBox(
          fmt::format("{} was written. No PDF was made, as the LaTeX program \"{}\" was not found.", tex,
                      request.Command),
          MessageKind::Information);
      return true;
    case PdfOutcome::Result::Stopped:
      return Fail(Msg::Cancelled);
    case PdfOutcome::Result::Failed:
      return FailWithText(fmt::format("LaTeX could not make a PDF of {}. See {}{}", tex,
                                      TextFromPath(outcome.Log),
                                      outcome.FirstError.empty() ? "." : ":\r\n" + outcome.FirstError));
    case PdfOutcome::Result::Made:
      break;
  }
  // In batch mode no viewer is opened.
  if (request.ShowPdf && !g_mode.BatchMode) OpenWithDesktop(TextFromPath(outcome.Pdf));
  return true;
}

TMakeLatexDlg::TMakeLatexDlg()
    : TDlgForm("Create LaTeX/PDF Report"),
      file_(new QLineEdit),
      command_(new QLineEdit),
      make_pdf_(new QCheckBox("Make &PDF")),
      show_pdf_(new QCheckBox("S&how PDF")) {
  QSettings settings = TexSettings();
  auto* parts = new QGroupBox("Include");
  auto* grid = new QGridLayout(parts);
  for (const LatexWindow& window : kLatexWindows) AddRow(*grid, window);

  auto* browse = new QPushButton("Browse...");
  // Push buttons in a Qt dialog are auto-default, so Enter in a field could otherwise open the
  // file chooser.
  browse->setAutoDefault(false);
  connect(browse, &QPushButton::clicked, this, &TMakeLatexDlg::Browse);
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(file_, 1);
  file_row->addWidget(browse);
  file_->setText(PathToQString(DefaultTex()));
  file_->setMinimumWidth(360);
  command_->setText(settings.value("Command", "pdflatex").toString());
  make_pdf_->setChecked(settings.value("MakePDF", true).toBool());
  show_pdf_->setChecked(settings.value("ShowPDF", true).toBool());
  connect(make_pdf_, &QCheckBox::toggled, show_pdf_, &QCheckBox::setEnabled);
  // The connection acts just on a change, so the first state has to be set by hand.
  show_pdf_->setEnabled(make_pdf_->isChecked());

  auto* form = new QFormLayout;
  auto* file_label = new QLabel("LaTeX &file:");
  file_label->setBuddy(file_);
  form->addRow(file_label, file_row);
  form->addRow("LaTeX &command:", command_);
  auto* pdf = new QHBoxLayout;
  pdf->addWidget(make_pdf_);
  pdf->addWidget(show_pdf_);
  pdf->addStretch();
  form->addRow("", pdf);
  Body()->addWidget(parts);
  Body()->addLayout(form);
}

void TMakeLatexDlg::AddRow(QGridLayout& grid, const LatexWindow& window) {
  // The handlers below capture row by reference, so rows_ must keep its elements in place while
  // later rows are added.
  Row& row = rows_.emplace_back(Row{window, ReportableTabs(window.Tag), {}, new QCheckBox(window.Caption)});
  const bool wanted = TexSettings().value(SettingKey(window.Tag), true).toBool();
  row.Ticks.assign(row.Tabs.size(), wanted);
  row.Box->setEnabled(!row.Tabs.empty());
  // A window with nothing to offer is shown unticked and disabled, whatever was saved for it.
  row.Box->setChecked(wanted && !row.Tabs.empty());
  // A box that "Select..." left partly ticked ticks or unticks everything when clicked, and never goes back
  // to the partial state by itself.
  connect(row.Box, &QCheckBox::clicked, this, [&row] {
    // The box has already moved to its next state: a partly ticked one is now ticked, so
    // everything gets included. Calling setChecked does not emit clicked, so the handler does not
    // run again.
    const bool on = row.Box->checkState() != Qt::Unchecked;
    row.Box->setTristate(false);
    row.Box->setChecked(on);
    row.Ticks.assign(row.Ticks.size(), on);
  });
  const int line = grid.rowCount();
  grid.addWidget(row.Box, line, 0);
  // With fewer than two tabs the box itself says it all.
  if (row.Tabs.size() < 2) return;
  auto* select = new QPushButton("Select...");
  select->setAutoDefault(false);
  connect(select, &QPushButton::clicked, this, [this, &row] {
    const QString caption = QString("Select %1 for the report").arg(QString(row.Window.Caption).remove('&'));
    if (!TPrintSelectDlg(caption, row.Tabs, row.Ticks).ShowModal()) return;
    // This sets a partial state when just some tabs are ticked. It does not emit clicked either,
    // so the ticks just chosen are not overwritten by the handler above.
    row.Box->setCheckState(StateOfTicks(row.Ticks));
  });
  grid.addWidget(select, line, 1);
}

void TMakeLatexDlg::Browse() {
  if (const std::optional<Path> file =
          ChooseFileToSave("LaTeX report", "LaTeX files (*.tex)", ToPath(file_->text()))) {
    file_->setText(PathToQString(*file));
  }
}

// Ticks runs parallel to Tabs, so the index of a tick is the tab number in the request.
LatexRequest TMakeLatexDlg::Request() const {
  LatexRequest request{.Tex = ToPath(file_->text()),
                       .Command = ToEngineText(command_->text().trimmed()),
                       .MakePdf = make_pdf_->isChecked(),
                       .ShowPdf = show_pdf_->isChecked()};
  // Just a missing extension is filled in: report becomes report.tex, but report.txt stays.
  if (request.Tex.extension().empty()) request.Tex.replace_extension(".tex");
  for (const Row& row : rows_) {
    for (int tab = 0; tab < row.Tabs.size(); ++tab) {
      if (row.Ticks[tab]) request.Parts.push_back({row.Window.Tag, tab});
    }
  }
  return request;
}

// Which tabs were ticked is not kept: a partly ticked box is saved as wanted, and the next dialog
// starts with all its tabs ticked.
void TMakeLatexDlg::SaveSettings() const {
  QSettings settings = TexSettings();
  settings.setValue("Command", command_->text().trimmed());
  settings.setValue("MakePDF", make_pdf_->isChecked());
  settings.setValue("ShowPDF", show_pdf_->isChecked());
  for (const Row& row : rows_) {
    // An empty row is unticked because it had nothing to offer, so saving it would overwrite the
    // user's earlier choice.
    if (!row.Tabs.empty())
      settings.setValue(SettingKey(row.Window.Tag), row.Box->checkState() != Qt::Unchecked);
  }
}

bool TMakeLatexDlg::Apply() {
  if (file_->text().trimmed().isEmpty()) {
    RejectEditValue(file_);
    return false;
  }
  // Before the report is made, so the choices are remembered even when it fails.
  SaveSettings();
  const LatexRequest request = Request();
  // Drops any earlier error, so that what is shown below comes from this report.
  ClearError();
  if (!CreateLatexReport(request)) {
    ShowPendingError();
    ClearError();
    return false;
  }
  // Recorded after success alone, so a failed attempt leaves no line in the macro.
  MacroMemoAdd(LatexMacroLine(request));
  return true;
}

}  // namespace zor
