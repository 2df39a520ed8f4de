/*
 * Lets the user pick a variable of the main module and tick which parts of it to insert. The list
 * is filled from the module's display order, each row carrying its variable's number, and is
 * rebuilt when the array filter is toggled. Accepting turns the row and the three boxes into the
 * number and type code that the caller reads afterwards.
 */
#include "desktop/toolkit/insert_variable_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>

#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/equations/problem.h"
#include "engine/equations/variable.h"

namespace zor {
namespace {

constexpr int kCalculatorState = -9;  // defined in the Calculator window

}  // namespace

// Value with name but no units gives 6, and all three give 3. Name with units but no value gives
// 0, as does no tick at all, and Apply refuses both.
int InsertionTypeOf(bool name, bool value, bool units) {
  if (value) return name ? (units ? 3 : 6) : (units ? 2 : 1);
  if (name) return units ? 0 : 5;
  return units ? 4 : 0;
}

TInsertVarintoRTFDlg::TInsertVarintoRTFDlg()
    : TDlgForm("Insert Variable"),
      list_(new QListWidget),
      hide_arrays_(new QCheckBox("Hide array variables")),
      name_(new QCheckBox("Name")),
      value_(new QCheckBox("Value")),
      units_(new QCheckBox("Units")) {
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(list_);
  left->addWidget(hide_arrays_);
  columns->addLayout(left, 1);
  auto* group = new QGroupBox("Insertion Type");
  auto* boxes = new QVBoxLayout(group);
  for (QCheckBox* box : {name_, value_, units_}) {
    box->setChecked(true);
    boxes->addWidget(box);
  }
  boxes->addStretch();
  columns->addWidget(group);
  Body()->addLayout(columns);
  connect(hide_arrays_, &QCheckBox::toggled, this, &TInsertVarintoRTFDlg::FillVarList);
  connect(list_, &QListWidget::itemDoubleClicked, this, &TInsertVarintoRTFDlg::accept);
  FillVarList();
}

void TInsertVarintoRTFDlg::FillVarList() {
  list_->clear();
  const ModuleRec& main = MainModule();
  for (const int number : main.DisplayOrder) {
    if (!main.Variables.Has(number)) continue;
    const VariableRec& variable = main.Variables[number];
    // These are left out whatever the box says; the next test drops array elements such as X[1]
    // only while it is ticked.
    if (variable.Name.starts_with('@') || variable.State == kCalculatorState) continue;
    if (hide_arrays_->isChecked() && variable.Name.ends_with(']')) continue;
    auto* item = new QListWidgetItem(ToQString(variable.UpperName), list_);
    // Skipped variables make rows and display order differ, so the row number could not identify
    // the variable.
    item->setData(Qt::UserRole, number);
  }
  // With an empty list this selects nothing, and Apply then finds no current item.
  list_->setCurrentRow(0);
}

bool TInsertVarintoRTFDlg::Apply() {
  type_ = InsertionTypeOf(name_->isChecked(), value_->isChecked(), units_->isChecked());
  const QListWidgetItem* item = list_->currentItem();
  if (type_ == 0 || !item) {
    PlaySignal(Signal::UnexpectedSound);
    return false;
  }
  variable_ = item->data(Qt::UserRole).toInt();
  return true;
}

}  // namespace zor
