/*
 * Makes a number box, setting its range first because setValue clamps to it.
 */
#include "desktop/tables/controls.h"

#include <QSpinBox>

namespace zor {

QSpinBox* NewSpinBox(int minimum, int maximum, int value) {
  auto* box = new QSpinBox;
  box->setRange(minimum, maximum);
  box->setValue(value);
  box->setAlignment(Qt::AlignRight);
  return box;
}

}  // namespace zor
