/*
 * Shows a list of entries with tick boxes and copies the boxes back to the caller's vector when
 * the dialog is applied. A click passes through three places in order: the event filter clears
 * box_toggled_ at the press, itemChanged sets it if the list toggled the box itself, and
 * itemClicked toggles the box only if it is still clear.
 */
#include "desktop/toolkit/print_select_dialog.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include "desktop/toolkit/help_window.h"

namespace zor {
namespace {

constexpr QSize kLeastSize(508, 174);

}  // namespace

Qt::CheckState StateOfTicks(const std::vector<bool>& ticks) {
  const auto count = std::count(ticks.begin(), ticks.end(), true);
  // Tested first, so that an empty vector gives Unchecked and not Checked.
  if (count == 0) return Qt::Unchecked;
  return count == std::ssize(ticks) ? Qt::Checked : Qt::PartiallyChecked;
}

TPrintSelectDlg::TPrintSelectDlg(const QString& caption, const QStringList& entries, std::vector<bool>& ticks,
                                 int help_topic)
    : TDlgForm(caption), ticks_(ticks), list_(new QListWidget) {
  if (help_topic > 0) SetHelpTopic(*this, help_topic);
  list_->addItems(entries);
  for (int row = 0; row < list_->count(); ++row)
    list_->item(row)->setCheckState(ticks[row] ? Qt::Checked : Qt::Unchecked);

  // The list toggles a box that is clicked on its own, by the time the click is reported; a click on the
  // text toggles it here. What the press hit is known only from whether the release changed a box.
  list_->viewport()->installEventFilter(this);
  // Connected after the boxes are filled, so the first states do not count as toggles. Toggles
  // made by code set the flag too, which does no harm because the next press clears it.
  connect(list_, &QListWidget::itemChanged, this, [this] { box_toggled_ = true; });
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (!box_toggled_) item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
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

bool TPrintSelectDlg::eventFilter(QObject* watched, QEvent* event) {
  // The second press of a double click arrives as MouseButtonDblClick, and must clear the flag as
  // well.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
    box_toggled_ = false;
  return TDlgForm::eventFilter(watched, event);
}

void TPrintSelectDlg::TickAll(Qt::CheckState state) {
  for (int row = 0; row < list_->count(); ++row) list_->item(row)->setCheckState(state);
}

bool TPrintSelectDlg::Apply() {
  // The vector is the caller's own, held by reference, so it must outlive the dialog and keep an
  // entry for each row.
  for (int row = 0; row < list_->count(); ++row) ticks_[row] = list_->item(row)->checkState() == Qt::Checked;
  return true;
}

}  // namespace zor
