#include "desktop/toolkit/dialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLineEdit>

#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/notify.h"

namespace zor {

TDlgForm::TDlgForm(const QString& caption, QDialogButtonBox::StandardButtons buttons)
    : QDialog(DialogParent()), body_(new QVBoxLayout), buttons_(new QDialogButtonBox(buttons)) {
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body_, 1);
  layout->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TDlgForm::accept() {
  if (Apply()) QDialog::accept();
}

bool DialogOpen() { return QApplication::activeModalWidget() != nullptr; }

std::optional<Real> ReadEditValue(QLineEdit* edit, RangeCheck check, Real min, Real max) {
  const std::optional<Real> value = ReadEditValue(ToEngineText(edit->text()), check, min, max);
  if (!value) RejectEditValue(edit);
  return value;
}

void RejectEditValue(QLineEdit* edit) {
  PlaySignal(Signal::ErrorSound);
  edit->setFocus();
  edit->selectAll();
}

void FixGroup(QGroupBox* group, bool fixed) {
  group->setEnabled(!fixed);
  QPalette palette = group->palette();
  palette.setColor(QPalette::WindowText, fixed ? QColor(128, 128, 128) : QColor(Qt::black));
  group->setPalette(palette);
}

}  // namespace zor
