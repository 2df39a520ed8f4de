/*
 * Puts up a small window that can abort a print job, driven by polling and not by an event loop of
 * its own. The printing code calls Aborted() again and again; a call that finds the clock run out
 * shows the window and lets Qt deliver the waiting clicks and keys, which set the flag that the
 * call returns.
 */
#include "desktop/toolkit/print_progress.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "desktop/toolkit/workspace.h"
#include "engine/core/notify.h"

namespace zor {
namespace {

constexpr int kShowAfterMs = 400;
constexpr int kPollEveryMs = 50;

}  // namespace

TPrintProgressDlg::TPrintProgressDlg() : QWidget(DialogParent(), Qt::Dialog | Qt::FramelessWindowHint) {
  setWindowTitle("Printing in progress...");
  // Aborted() handles events in the middle of a job, so input must be kept from the other windows
  // meanwhile.
  setWindowModality(Qt::ApplicationModal);
  auto* label = new QLabel(windowTitle());
  label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  label->setMargin(fontMetrics().height());
  auto* abort = new QPushButton("Abort");
  abort->setFocusPolicy(Qt::NoFocus);
  connect(abort, &QPushButton::clicked, this, [this] {
    SignalBeep();
    aborted_ = true;
  });
  auto* column = new QVBoxLayout(this);
  column->addWidget(label);
  column->addWidget(abort, 0, Qt::AlignHCenter);

  QApplication::setOverrideCursor(Qt::BusyCursor);
  clock_.start();
}

TPrintProgressDlg::~TPrintProgressDlg() { QApplication::restoreOverrideCursor(); }

bool TPrintProgressDlg::Aborted() {
  if (!aborted_ && clock_.hasExpired(isVisible() ? kPollEveryMs : kShowAfterMs)) {
    show();
    QApplication::processEvents();
    // Restarted after the events are handled, so that their own time does not count towards the
    // next poll.
    clock_.start();
  }
  return aborted_;
}

}  // namespace zor
