/*
 * Lets the user pick one of the forms in which the clipboard holds its contents. The constructor
 * matches the clipboard's MIME types against a fixed table and keeps the matching type in the list
 * row it adds. ChosenFormat reads that type back from the current row.
 */
#include "desktop/toolkit/paste_special_dialog.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>

#include "desktop/toolkit/picture.h"

namespace zor {
namespace {

struct FormatName {
  const char* MimeType;
  const char* Name;
};

constexpr FormatName kFormatNames[] = {
    {"text/plain", "Text"},
    {"application/x-qt-image", "Bitmap"},
    {"image/x-wmf", "Picture"},
    {"image/bmp", "Device Independent Bitmap"},
    {kMetafileMimeType, "Enhanced metafile"},
    {"text/rtf", "Formatted Text (RTF)"},
    {kCodedTextMimeType, "Text including ZOR codes"},
};

}  // namespace

TPasteSpecialDlg::TPasteSpecialDlg(bool offer_metafile)
    : TDlgForm("Select clipboard format to paste"), formats_(new QListWidget) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // A clipboard without data counts as one without formats. Rows follow the clipboard's order, not
  // the table's, so the form its source put first is the one preselected.
  for (const QString& type : data ? data->formats() : QStringList()) {
    for (const FormatName& format : kFormatNames) {
      if (type != format.MimeType || (type == kMetafileMimeType && !offer_metafile)) continue;
      (new QListWidgetItem(format.Name, formats_))->setData(Qt::UserRole, type);
    }
  }
  formats_->setCurrentRow(0);
  formats_->setMinimumWidth(fontMetrics().averageCharWidth() * 44);
  Body()->addWidget(formats_);
  QPushButton* paste = Buttons()->button(QDialogButtonBox::Ok);
  paste->setText("Paste");
  // An empty list also has no item to double-click, the other way to accept.
  paste->setEnabled(formats_->count() > 0);
  connect(formats_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

QString TPasteSpecialDlg::ChosenFormat() const {
  return formats_->currentItem() ? formats_->currentItem()->data(Qt::UserRole).toString() : QString();
}

}  // namespace zor
