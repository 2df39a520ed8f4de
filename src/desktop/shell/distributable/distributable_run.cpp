#include "desktop/shell/distributable/distributable_run.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/documents/distributable/distributable_start.h"

namespace zor {
namespace {

constexpr int kOkRowHeight = 41;
constexpr int kHighestTop = 48;

const char* ImageFormat(StartupDisplay display) {
  switch (display) {
    case StartupDisplay::Bitmap:
      return "BMP";
    case StartupDisplay::Jpeg:
      return "JPG";
    default:
      return nullptr;  // a metafile needs a player of its own
  }
}

QImage ReadPicture() {
  const char* format = ImageFormat(g_distributable.Record.Display);
  const std::optional<std::string> bytes = ReadStartupPicture();
  if (!format || !bytes) return {};
  return QImage::fromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()),
                          format);
}

}  // namespace

TSAStartup::TSAStartup(const QImage& picture, const QString& caption)
    : image_(new QLabel), ok_row_(new QWidget) {
  setWindowTitle(caption);
  image_->setPixmap(QPixmap::fromImage(picture));
  image_->setFixedSize(picture.size());
  auto* ok = new QPushButton("OK");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout(ok_row_);
  row->addStretch();
  row->addWidget(ok);
  row->addStretch();
  ok_row_->setFixedHeight(kOkRowHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(image_);
  layout->addWidget(ok_row_);
}

void TSAStartup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TSAStartup::FormActivate() {
  const QSize client(image_->width(), image_->height() + kOkRowHeight);
  setFixedSize(client);
  const QRect screen =
      (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
  const QSize frame = frameGeometry().size().expandedTo(client);
  const int left = std::max(0, (screen.width() - frame.width()) / 2);
  const int top = std::max(kHighestTop, (screen.height() - (frame.height() + kHighestTop)) / 2);
  move(screen.left() + left, screen.top() + top);
}

void ShowStartupMessage() {
  const DistributableRec& record = g_distributable.Record;
  const QString caption = ToQString(ProgramFileName());
  if (record.Display == StartupDisplay::Message) {
    QMessageBox box(QMessageBox::NoIcon, caption, ToQString(record.StartupText), QMessageBox::Ok);
    box.exec();
    return;
  }
  if (record.Display < StartupDisplay::Bitmap || record.PictureOffset <= 0) return;
  const QImage picture = ReadPicture();
  if (picture.isNull()) return PlaySignal(Signal::UnexpectedSound);
  TSAStartup window(picture, caption);
  window.exec();
}

void ShowDistributableStart(TZOR_D& main_window) {
  for (QToolBar* bar : main_window.findChildren<QToolBar*>()) bar->hide();
  ShowStartupMessage();
}

bool OpenVariant(int variant) {
  g_distributable.VariantNumber = VariantFromSwitch(variant);
  return OpenFileName(g_distributable.ProgramFile);
}

}  // namespace zor
