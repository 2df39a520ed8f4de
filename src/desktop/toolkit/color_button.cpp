/*
 * Keeps a color and its icon in step through `SetValue`, and runs the callback only after a choice
 * in the dialog.
 */
#include "desktop/toolkit/color_button.h"

#include <QColorDialog>
#include <QPixmap>

#include "desktop/toolkit/colors.h"

namespace zor {

ColorButton::ColorButton(const QString& caption, std::function<void()> chosen)
    : QPushButton(caption), chosen_(std::move(chosen)) {
  SetValue(kBlack);
  connect(this, &QPushButton::clicked, this, [this] {
    const QColor color = QColorDialog::getColor(ToQColor(value_), this);
    // A cancelled dialog returns an invalid color.
    if (!color.isValid()) return;
    SetValue(ToColorRef(color));
    if (chosen_) chosen_();
  });
}

void ColorButton::SetValue(ColorRef value) {
  value_ = value;
  QPixmap swatch(16, 16);
  swatch.fill(ToQColor(value));
  setIcon(QIcon(swatch));
}

}  // namespace zor
