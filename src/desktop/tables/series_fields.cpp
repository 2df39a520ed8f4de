/*
 * Lays out the two input rows of a number series in a caller's grid and converts between them and
 * AlterSettings. The index in the combo box doubles as the numeric value of the mode, which is how
 * Mode and SetMode translate by a cast, and Read returns settings only when both numbers can be
 * read.
 */
#include "desktop/tables/series_fields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "desktop/toolkit/dialog.h"
#include "desktop/toolkit/text.h"
#include "engine/tables/cells.h"

namespace zor {

QSpinBox* NewRowSpin(int value, int maximum) {
  auto* spin = new QSpinBox;
  spin->setRange(1, maximum);
  spin->setValue(value);
  return spin;
}

QString EditableText(const TableRec& table, int column, Real value) {
  return IsBlank(value) ? QString() : ToQString(FormatNumberUngrouped(ColumnFormat(table, column), value));
}

SeriesFields::SeriesFields(QGridLayout* grid)
    : FirstValueL(new QLabel("First &Value")),
      FirstValue(new QLineEdit),
      LastIncBox(new QComboBox),
      IncorLast(new QLineEdit) {
  FirstValue->setObjectName("FirstValue");
  IncorLast->setObjectName("IncorLast");
  LastIncBox->setObjectName("LastIncBox");
  // The order must follow the values of SecondMode, because the index is cast to it.
  LastIncBox->addItems({"Last value", "Increment", "Multiplier"});
  FirstValueL->setBuddy(FirstValue);
  grid->addWidget(FirstValueL, 0, 0);
  grid->addWidget(FirstValue, 0, 1);
  grid->addWidget(LastIncBox, 1, 0);
  grid->addWidget(IncorLast, 1, 1);
  grid->setColumnStretch(1, 1);
}

AlterSettings::SecondMode SeriesFields::Mode() const {
  return static_cast<AlterSettings::SecondMode>(LastIncBox->currentIndex());
}

void SeriesFields::SetMode(AlterSettings::SecondMode mode) const {
  const int index = static_cast<int>(mode);
  // A mode beyond the listed entries, here 3 or more, falls back to "Last value".
  LastIncBox->setCurrentIndex(index < LastIncBox->count() ? index : 0);
}

std::optional<AlterSettings> SeriesFields::Read() const {
  const std::optional<Real> first = ReadEditValue(FirstValue);
  // The second entry is looked at only after the first has been read, so two bad entries are dealt
  // with one at a time.
  const std::optional<Real> second = first ? ReadEditValue(IncorLast) : std::nullopt;
  if (!second) return {};
  return AlterSettings{.AlterFirstValue = *first, .AlterSecondValue = *second, .AlterSecondMode = Mode()};
}

}  // namespace zor
