#pragma once

#include <QGridLayout>
#include <optional>

#include "engine/tables/table.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace zor {

QSpinBox* NewRowSpin(int value, int maximum);

// A number as the column shows it, to be edited; empty for a blank.
QString EditableText(const TableRec& table, int column, Real value);

// The two rows in which both Alter Values dialogs ask for a series: its first value, and its last value,
// increment or multiplier. The widgets belong to the layout's window.
struct SeriesFields {
  explicit SeriesFields(QGridLayout* grid);

  AlterSettings::SecondMode Mode() const;
  void SetMode(AlterSettings::SecondMode mode) const;
  // Rejects an entry that is no number.
  std::optional<AlterSettings> Read() const;

  QLabel* FirstValueL;
  QLineEdit* FirstValue;
  QComboBox* LastIncBox;
  QLineEdit* IncorLast;
};

}  // namespace zor
