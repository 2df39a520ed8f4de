/*
 * Shows the figures of a running calculation and then its summary, in one window. SetProgress()
 * stores the figures, ForceDraw() and DrawIfSlow() put them on the screen, and WaitEvent() sets
 * finished_, which turns the Stop button into Continue and hides the rows that matter only during
 * the run. Stopping is a request left in g_run, which the calculation has to notice for itself.
 */
#include "desktop/toolkit/progress_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "desktop/toolkit/text.h"
#include "engine/core/number_format.h"
#include "engine/core/run_state.h"

namespace zor {
namespace {

constexpr int kUnseenMs = 200;
constexpr int kSummaryMs = 10'000;

QString Counted(int count, const QString& noun) {
  return QString("%1 %2%3").arg(count).arg(noun, count == 1 ? "" : "s");
}

QString Figure(Real value) { return ToQString(FormatNumber(value)); }

}  // namespace

TProgressDlg::TProgressDlg(const QString& caption)
    : TDlgForm(caption, QDialogButtonBox::NoButton), rows_(new QFormLayout), size_(new QLabel) {
  QFont bold = font();
  bold.setBold(true);
  size_->setFont(bold);
  size_->setMinimumWidth(fontMetrics().averageCharWidth() * 42);
  const auto add_row = [this](const QString& name) {
    auto* value = new QLabel;
    rows_->addRow(name, value);
    return value;
  };
  run_ = add_row("Run:");
  block_ = add_row("Block:");
  iteration_ = add_row("Iteration:");
  integration_ = add_row("Integrating:");
  residual_ = add_row("Largest residual:");
  change_ = add_row("Largest change:");
  elapsed_ = add_row("Elapsed time:");
  Body()->addWidget(size_);
  Body()->addLayout(rows_);
  // The window follows its contents, so it shrinks and grows as ShowRow() hides and shows rows.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  button_ = Buttons()->addButton("&Stop", QDialogButtonBox::RejectRole);
  // Otherwise the Enter key could stop the calculation; WaitEvent() makes the button the default
  // once it only continues.
  button_->setAutoDefault(false);
  clock_.start();
}

void TProgressDlg::ForceDraw() {
  ShowFigures();
  show();
}

void TProgressDlg::DrawIfSlow() {
  if (clock_.hasExpired(kUnseenMs)) ForceDraw();
}

void TProgressDlg::WaitEvent() {
  finished_ = true;
  // The figures are not refreshed during exec(), so the elapsed time leaves out the wait for the
  // user.
  ShowFigures();
  setWindowTitle("Calculations Completed");
  button_->setText("&Continue");
  button_->setDefault(true);
  hide();  // a window becomes modal only as it is shown
  QTimer::singleShot(kSummaryMs, this, &QDialog::accept);
  exec();
}

// The button, Escape and the window's close box all end here. While the calculation runs the base
// class is not called, so the window stays open until its owner is done with it.
void TProgressDlg::reject() {
  if (finished_) {
    accept();
  } else {
    g_run.StopRequested = true;
  }
}

void TProgressDlg::ShowFigures() {
  const bool integrating = !finished_ && !progress_.IntegrationVariable.empty();
  // A block count of 0 is shown as 1, so the text reads "3 equations in 1 block".
  size_->setText(Counted(progress_.EquationCount, "equation") + " in " +
                 Counted(std::max(progress_.BlockCount, 1), "block"));
  ShowRow(run_, g_run.TableRunNumber > 0 ? QString::number(g_run.TableRunNumber) : QString());
  ShowRow(block_, finished_ || progress_.Block == 0 ? QString() : QString::number(progress_.Block));
  ShowRow(iteration_, finished_ ? QString() : QString::number(progress_.Iteration));
  ShowRow(integration_,
          integrating ? ToQString(progress_.IntegrationVariable) + " = " + Figure(progress_.IntegrationValue)
                      : QString());
  ShowRow(residual_, Figure(std::abs(progress_.LargestResidual)));
  ShowRow(change_, finished_ ? QString() : Figure(std::abs(progress_.LargestChange)));
  ShowRow(elapsed_, ToQString(SecondsText(clock_.elapsed())));
}

// An empty text hides the whole row, its name included; this is how ShowFigures() drops what does
// not apply.
void TProgressDlg::ShowRow(QLabel* value, const QString& text) {
  value->setText(text);
  rows_->setRowVisible(value, !text.isEmpty());
}

}  // namespace zor
