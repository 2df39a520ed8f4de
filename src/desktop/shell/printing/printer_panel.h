#pragma once

#include <QGroupBox>

class QComboBox;
class QSpinBox;

namespace zor {

// The name under which printing to a file stands among the printers.
inline constexpr char kPdfPrinterName[] = "PDF file";

QString CurrentPrinterName();
// Keeps the paper and the number of copies. False when there is no such printer.
bool ChoosePrinter(const QString& name);

// The printer, its paper and the number of copies.
class PrinterPanel : public QGroupBox {
 public:
  PrinterPanel();

  // From and to ThePrinter().
  void Fill();
  void Take() const;

 private:
  QComboBox* printer_;
  QComboBox* paper_;
  QComboBox* orientation_;
  QSpinBox* copies_;
};

inline constexpr int kMaxCopies = 999;

}  // namespace zor
