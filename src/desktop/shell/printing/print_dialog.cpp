/*
 * Offers a row of ticks for each window that exists, and prints or previews what is ticked. The
 * ticks in rows_ are the working state, from which Plan() builds a fresh PrintPlan whenever one is
 * needed. Every change to them must be followed by TicksChanged, which brings the box, the
 * remembered choices and the buttons into line. Preview and Apply both call TakeOptions first, so
 * that the shared printer and settings match the dialog before a job runs.
 */
#include "desktop/shell/printing/print_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

#include "desktop/shell/printing/printer_panel.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/print_select_dialog.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/settings.h"
#include "engine/documents/window_layout.h"

namespace zor {
namespace {

constexpr QSize kPreviewSize(900, 1000);

}  // namespace

TPrintDlg::TPrintDlg()
    : TDlgForm("Print", QDialogButtonBox::Cancel),
      printer_(new PrinterPanel),
      page_breaks_(new QCheckBox("Page &breaks between windows")),
      colour_(new QCheckBox("Print in &color")),
      print_(Buttons()->addButton("&Print", QDialogButtonBox::AcceptRole)),
      preview_(Buttons()->addButton("Pre&view", QDialogButtonBox::ActionRole)) {
  auto* windows = new QGroupBox("Windows");
  auto* grid = new QGridLayout(windows);
  for (const PrintableWindow& window : kPrintableWindows) {
    if (FindChild(window.Tag)) AddRow(*grid, window);
  }
  grid->setRowStretch(grid->rowCount(), 1);

  page_breaks_->setChecked(g_print_choices.PageBreaks);
  colour_->setChecked(g_settings.Options.PrintInColour);
  auto* options = new QVBoxLayout;
  options->addWidget(printer_);
  options->addWidget(page_breaks_);
  options->addWidget(colour_);
  options->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addWidget(windows, 1);
  columns->addLayout(options, 1);
  Body()->addLayout(columns);

  connect(preview_, &QPushButton::clicked, this, &TPrintDlg::Preview);
  print_->setDefault(true);
  EnableButtons();
}

void TPrintDlg::AddRow(QGridLayout& grid, const PrintableWindow& window) {
  const TGForm* form = FindChild(window.Tag);
  // The handlers below keep a reference to this row. A deque leaves its elements in place when
  // more are added at the end, where a vector could move them.
  WindowRow& row =
      rows_.emplace_back(WindowRow{window, PrintableTabs(form), {}, new QCheckBox(window.Caption)});
  for (const QString& tab : row.Tabs) {
    // Looked up by caption, not by position, so a choice follows its tab when the order changes.
    const auto chosen = g_print_choices.Ticks.find({window.Tag, tab});
    row.Ticks.push_back(chosen == g_print_choices.Ticks.end() ? form->IsShown() : chosen->second);
  }
  row.Box->setEnabled(!row.Tabs.empty());
  row.Box->setCheckState(StateOfTicks(row.Ticks));
  connect(row.Box, &QCheckBox::clicked, this, [this, &row] {
    // Goes by the ticks and not by the box, whose own state the click has already changed. Unless
    // all were ticked, all become ticked; otherwise all are cleared.
    row.Ticks.assign(row.Ticks.size(), StateOfTicks(row.Ticks) != Qt::Checked);
    TicksChanged(row);
  });
  // Taken before the box is added, which raises the row count; the button must go on the same
  // line.
  const int line = grid.rowCount();
  grid.addWidget(row.Box, line, 0);
  if (row.Tabs.size() < 2) return;

  auto* select = new QPushButton("Select...");
  select->setAutoDefault(false);
  connect(select, &QPushButton::clicked, this, [this, &row] {
    TPrintSelectDlg dialog(row.Window.SelectCaption, row.Tabs, row.Ticks, row.Window.SelectHelpTopic);
    if (dialog.ShowModal()) TicksChanged(row);
  });
  grid.addWidget(select, line, 1);
}

// Remembers every tab of the row, not just the changed one, so from then on none of them follows
// whether its window is shown.
void TPrintDlg::TicksChanged(const WindowRow& row) {
  row.Box->setCheckState(StateOfTicks(row.Ticks));
  for (int tab = 0; tab < row.Tabs.size(); ++tab)
    g_print_choices.Ticks[{row.Window.Tag, row.Tabs[tab]}] = row.Ticks[tab];
  EnableButtons();
}

void TPrintDlg::EnableButtons() {
  for (QPushButton* button : {print_, preview_}) button->setEnabled(!Plan().Items.empty());
}

PrintPlan TPrintDlg::Plan() const {
  PrintPlan plan{.PageBreaks = page_breaks_->isChecked()};
  // The rows were added in the order of kPrintableWindows, which makes that the order of printing,
  // whatever order the ticks were set in.
  for (const WindowRow& row : rows_) {
    for (int tab = 0; tab < row.Tabs.size(); ++tab) {
      if (row.Ticks[tab]) plan.Items.push_back({row.Window.Tag, tab});
    }
  }
  return plan;
}

void TPrintDlg::TakeOptions() {
  printer_->Take();
  g_print_choices.PageBreaks = page_breaks_->isChecked();
  g_settings.Options.PrintInColour = colour_->isChecked();
}

bool TPrintDlg::Apply() {
  TakeOptions();
  return RunPrintJob([this](PrintJob& job) { Plan().Print(job); }, ThePrinter().copyCount());
}

void TPrintDlg::Preview() {
  TakeOptions();
  QPrinter& printer = ThePrinter();
  QPrintPreviewDialog preview(&printer, this);
  // Emitted each time the preview needs its pages again, for example after a change of
  // orientation, so the job may run many times.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
    RunPrintJob(
        *target, [this](PrintJob& job) { Plan().Print(job); }, target->copyCount());
  });
  // On a screen with 1920 by 1040 available, the limit is 1728 by 936 and the preview becomes 900
  // by 936.
  preview.resize(kPreviewSize.boundedTo(screen()->availableSize() * 0.9));
  const bool printed = preview.exec() == Accepted;

  // The preview has buttons of its own for the paper, and for printing.
  g_layout.Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  printer_->Fill();
  // The preview has printed already. This closes the dialog without passing through Apply, which
  // would print again.
  if (printed) QDialog::accept();
}

}  // namespace zor
