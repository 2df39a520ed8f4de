/*
 * Shows and changes the shared printer. Fill copies ThePrinter() and the orientation in g_layout
 * into the controls, and Take copies them back; nothing the user picks counts until the owner
 * calls Take. Fill may be called again whenever the printer was changed elsewhere.
 */
#include "desktop/shell/printing/printer_panel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSpinBox>

#include "desktop/toolkit/print_job.h"
#include "engine/documents/window_layout.h"

namespace zor {
namespace {

constexpr QPageSize::PageSizeId kUsualPapers[] = {QPageSize::A4,     QPageSize::A3,    QPageSize::A5,
                                                  QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid};

}  // namespace

QString CurrentPrinterName() {
  const QPrinter& printer = ThePrinter();
  return printer.outputFormat() == QPrinter::PdfFormat ? kPdfPrinterName : printer.printerName();
}

bool ChoosePrinter(const QString& name) {
  QPrinter& printer = ThePrinter();
  // Tested first, because this name stands for an output format and not for an installed printer.
  if (name.compare(kPdfPrinterName, Qt::CaseInsensitive) == 0) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    return true;
  }
  // Checked before anything is changed, so an unknown name leaves the printer as it was.
  if (QPrinterInfo::printerInfo(name).isNull()) return false;
  printer.setOutputFileName({});
  printer.setPrinterName(name);
  return true;
}

PrinterPanel::PrinterPanel()
    : QGroupBox("Printer"),
      printer_(new QComboBox),
      paper_(new QComboBox),
      orientation_(new QComboBox),
      copies_(new QSpinBox) {
  printer_->addItems(QPrinterInfo::availablePrinterNames() << kPdfPrinterName);
  orientation_->setObjectName("Orientation");
  orientation_->addItems({"Portrait", "Landscape"});
  copies_->setRange(1, kMaxCopies);
  const auto follow_printer = [this] { copies_->setEnabled(printer_->currentText() != kPdfPrinterName); };
  connect(printer_, &QComboBox::currentIndexChanged, this, follow_printer);
  // The list was filled before the signal was connected, so the first state has to be set by hand.
  follow_printer();

  auto* form = new QFormLayout(this);
  form->addRow("&Name", printer_);
  form->addRow("Paper", paper_);
  form->addRow("Orientation", orientation_);
  form->addRow("Copies", copies_);
  Fill();
}

void PrinterPanel::Fill() {
  printer_->setCurrentText(CurrentPrinterName());
  const QPageSize current = ThePrinter().pageLayout().pageSize();
  paper_->clear();
  for (const QPageSize::PageSizeId id : kUsualPapers) paper_->addItem(QPageSize::name(id), id);
  // A paper outside the usual ones, such as B5, is added for this filling; otherwise findData
  // would give -1 and no paper would be selected.
  if (paper_->findData(current.id()) < 0) paper_->addItem(current.name(), current.id());
  paper_->setCurrentIndex(paper_->findData(current.id()));
  // False is index 0, Portrait, and true is index 1, Landscape; the order of the two entries must
  // stay.
  orientation_->setCurrentIndex(g_layout.Landscape);
  copies_->setValue(ThePrinter().copyCount());
}

void PrinterPanel::Take() const {
  ChoosePrinter(printer_->currentText());
  g_layout.Landscape = orientation_->currentIndex() == 1;
  const auto paper = static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt());
  // The Custom id carries no measurements, so the printer keeps the paper it has.
  if (paper != QPageSize::Custom) ThePrinter().setPageSize(QPageSize(paper));
  ThePrinter().setCopyCount(copies_->value());
}

}  // namespace zor
