#include "desktop/windows/equations/compiling_dialog.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "engine/core/run_state.h"

namespace zor {

TCompiling::TCompiling() : TDlgForm("Compiling", QDialogButtonBox::NoButton), label_(new QLabel) {
  QFont bold = font();
  bold.setBold(true);
  label_->setFont(bold);
  label_->setAlignment(Qt::AlignCenter);
  label_->setMinimumSize(fontMetrics().averageCharWidth() * 34, fontMetrics().height() * 2);
  Body()->addWidget(label_);
  Buttons()->addButton("Abort", QDialogButtonBox::RejectRole)->setFocusPolicy(Qt::NoFocus);
  Buttons()->setCenterButtons(true);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TCompiling::Update(int line) {
  label_->setText("Compiling line " + QString::number(line));
  show();
}

void TCompiling::reject() { g_run.StopRequested = true; }

void TCompiling::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Shift) reject();
}

}  // namespace zor
