#include "desktop/toolkit/print_select_dialog.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include "desktop/toolkit/help_window.h"

namespace zor {
namespace {

constexpr int kPrintSelectHelpTopic = 206;

constexpr QSize kLeastSize(508, 174);

}  // namespace

Qt::CheckState StateOfTicks(const std::vector<bool>& ticks) {
  const auto count = std::count(ticks.begin(), ticks.end(), true);
  if (count == 0) return Qt::Unchecked;
  return count == std::ssize(ticks) ? Qt::Checked : Qt::PartiallyChecked;
}

TPrintSelectDlg::TPrintSelectDlg(const QString& caption, const QStringList& entries, std::vector<bool>& ticks)
    : TDlgForm(caption), ticks_(ticks), list_(new QListWidget) {
  SetHelpTopic(*this, kPrintSelectHelpTopic);
  list_->addItems(entries);
  for (int row = 0; row < list_->count(); ++row)
    list_->item(row)->setCheckState(ticks[row] ? Qt::Checked : Qt::Unchecked);

  // A click on the box has toggled it by the time it is reported; one on the text has not.
  connect(list_, &QListWidget::itemPressed, this,
          [this](QListWidgetItem* item) { state_at_press_ = item->checkState(); });
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (item->checkState() == state_at_press_)
      item->setCheckState(state_at_press_ == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    state_at_press_ = item->checkState();
  });
  Body()->addWidget(list_);
  list_->setFocus();

  connect(Buttons()->addButton("&All", QDialogButtonBox::ResetRole), &QPushButton::clicked, this,
          [this] { TickAll(Qt::Checked); });
  connect(Buttons()->addButton("&None", QDialogButtonBox::ResetRole), &QPushButton::clicked, this,
          [this] { TickAll(Qt::Unchecked); });
  setMinimumSize(kLeastSize);
  setSizeGripEnabled(true);
}

void TPrintSelectDlg::TickAll(Qt::CheckState state) {
  for (int row = 0; row < list_->count(); ++row) list_->item(row)->setCheckState(state);
}

bool TPrintSelectDlg::Apply() {
  for (int row = 0; row < list_->count(); ++row) ticks_[row] = list_->item(row)->checkState() == Qt::Checked;
  return true;
}

}  // namespace zor
