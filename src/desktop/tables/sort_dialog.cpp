/*
 * Asks for the order, the columns to move and the row range, then sorts the table by the column
 * given to the constructor. It starts with ascending order, all columns and every row; the table
 * is untouched until Apply passes the choices to SortRows.
 */
#include "desktop/tables/sort_dialog.h"

#include <QBoxLayout>
#include <QCollator>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>

#include "desktop/tables/controls.h"
#include "desktop/toolkit/text.h"
#include "engine/tables/column_format.h"
#include "engine/tables/sorting.h"

namespace zor {
namespace {

// Radio buttons exclude one another among siblings. The group box becomes the parent of its two,
// which keeps the order and the scope independent.
QGroupBox* Choice(const QString& title, QRadioButton* first, QRadioButton* second, bool second_chosen) {
  auto* group = new QGroupBox(title);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(first);
  layout->addWidget(second);
  (second_chosen ? second : first)->setChecked(true);
  return group;
}

}  // namespace

TSortForm::TSortForm(TableRec& table, int column)
    : TDlgForm(ToQString("Sort " + HeaderInfo(table, column).Name + " in " + table.TableName)),
      table_(table),
      column_(column),
      descending_(new QRadioButton("&Descending")),
      all_columns_(new QRadioButton("All &Columns")),
      top_(NewSpinBox(1, table.Rows, 1)),
      bottom_(NewSpinBox(1, table.Rows, table.Rows)) {
  auto* groups = new QHBoxLayout;
  Body()->addLayout(groups);
  groups->addWidget(Choice("Order", new QRadioButton("&Ascending"), descending_, false));
  groups->addWidget(Choice("Apply to", new QRadioButton("T&his column"), all_columns_, true));
  auto* range = new QGroupBox("Row Range");
  auto* form = new QFormLayout(range);
  form->addRow("&from:", top_);
  form->addRow("&to:", bottom_);
  top_->setMinimumWidth(8 * fontMetrics().averageCharWidth() + 20);
  groups->addWidget(range);
}

bool TSortForm::Apply() {
  const QCollator collator;
  // True only where the first text sorts before the second in the locale's order, so equal texts
  // give false, as a strict less-than must. It refers to the local collator and is valid only
  // during this call.
  const auto text_less = [&](const std::string& first, const std::string& second) {
    return collator(ToQString(first), ToQString(second));
  };
  SortRows(table_, {column_, top_->value(), bottom_->value(), descending_->isChecked(),
                    all_columns_->isChecked(), text_less});
  return true;
}

}  // namespace zor
