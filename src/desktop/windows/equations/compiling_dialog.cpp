#include "desktop/windows/equations/compiling_dialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "engine/core/run_state.h"

namespace zor {
namespace {

constexpr QSize kClientSize(219, 88);

}  // namespace

TCompiling::TCompiling() : label_(new QLabel) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(kClientSize);
  auto* panel = new QFrame;
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);

  QFont bold = font();
  bold.setBold(true);
  label_->setFont(bold);
  label_->setAlignment(Qt::AlignCenter);
  auto* abort = new QPushButton("Abort");
  abort->setFocusPolicy(Qt::NoFocus);
  connect(abort, &QPushButton::clicked, this, &TCompiling::reject);
  auto* column = new QVBoxLayout(panel);
  column->addWidget(label_);
  column->addWidget(abort, 0, Qt::AlignHCenter);
  move(QGuiApplication::primaryScreen()->geometry().center() - rect().center());
}

void TCompiling::Update(int line) {
  label_->setText("Compiling line " + QString::number(line));
  if (!isVisible()) {
    show();
    // The compile holds the event loop; the first frame must already carry the line.
    repaint();
  }
}

void TCompiling::reject() { g_run.StopRequested = true; }

// The keyboard focus stays with the window the compile started from, so the keys are watched for the
// whole program while the box shows.
bool TCompiling::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Claimed, so that no command's shortcut runs in the middle of the compile; the key press follows.
    event->accept();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Shift) reject();
  return true;
}

void TCompiling::showEvent(QShowEvent* event) {
  qApp->installEventFilter(this);
  QDialog::showEvent(event);
}

void TCompiling::hideEvent(QHideEvent* event) {
  qApp->removeEventFilter(this);
  QDialog::hideEvent(event);
}

}  // namespace zor
