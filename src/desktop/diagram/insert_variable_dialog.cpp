/*
 * Lists the variables and turns the three check boxes into one insertion type number. The choice
 * is copied into members when Apply succeeds, and the caller reads it from there and can build the
 * code with InsertionCode.
 */
#include "desktop/diagram/insert_variable_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>

#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/diagram/text_lists.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr int kInsertVariableHelpTopic = 396;

}  // namespace

TInsertVarintoRTFDlg::TInsertVarintoRTFDlg()
    : TDlgForm("Insert Variable"),
      list_(new QListWidget),
      hide_arrays_(new QCheckBox("Hide array variables")),
      name_box_(new QCheckBox("Name")),
      value_box_(new QCheckBox("Value")),
      units_box_(new QCheckBox("Units")) {
  SetHelpTopic(*this, kInsertVariableHelpTopic);
  auto* kinds = new QGroupBox("Insertion Type");
  auto* column = new QVBoxLayout(kinds);
  for (QCheckBox* box : {name_box_, value_box_, units_box_}) {
    box->setChecked(true);
    column->addWidget(box);
  }
  column->addStretch();
  auto* row = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(list_, 1);
  left->addWidget(hide_arrays_);
  row->addLayout(left, 1);
  row->addWidget(kinds);
  Body()->addLayout(row);
  connect(hide_arrays_, &QCheckBox::toggled, this, [this] { FillVarList(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  // The boxes' starting state sends no toggled signal, so the first filling is done by hand.
  FillVarList();
}

void TInsertVarintoRTFDlg::FillVarList() {
  list_->clear();
  // Each entry carries its variable's number, since rows and numbers need not agree, least of all
  // with the arrays hidden.
  for (const int number : ListedVariables(hide_arrays_->isChecked())) {
    auto* entry = new QListWidgetItem(ToQString(ToUpper(MainModule().Variables[number].Name)), list_);
    entry->setData(Qt::UserRole, number);
  }
  list_->setCurrentRow(0);
}

bool TInsertVarintoRTFDlg::Apply() {
  // The scope is needed because the member InsertionType hides the function of that name. Name
  // with units, and no box at all, are not among the six types.
  const std::optional<int> type =
      zor::InsertionType(name_box_->isChecked(), value_box_->isChecked(), units_box_->isChecked());
  // An empty list has nothing to insert either.
  if (!type || !list_->currentItem()) {
    PlaySignal(Signal::UnexpectedSound);
    return false;
  }
  insertion_type_ = *type;
  variable_ = list_->currentItem()->data(Qt::UserRole).toInt();
  return true;
}

std::string InsertionCode(int insertion_type, const std::string& name) {
  // For T1, type 6 gives "#5T1=#1T1 " and type 2 gives "#2T1 ".
  if (insertion_type == 6) return "#5" + name + "=#1" + name + " ";
  return "#" + std::to_string(insertion_type) + name + " ";
}

}  // namespace zor
