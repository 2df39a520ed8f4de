/*
 * Two dialogs for a diagram window: one edits the spacing and colour of the grid, the other picks
 * a scale factor. The grid dialog copies the record into its widgets when it is constructed and
 * changes nothing until the caller passes a record to StoreInto. The zoom dialog gives its radio
 * buttons the percentages as ids, so that the checked id is already the factor, with two ids set
 * aside for fitting and for a typed value. Apply turns the choice into the number that Factor
 * hands out.
 */
#include "desktop/diagram/diagram_dialogs.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/help_window.h"

namespace zor {
namespace {

constexpr int kZoomHelpTopic = 244;

constexpr int kProposedSpacing = 24;
constexpr int kProposedColor = 9;
constexpr int kLargestSpacing = 1000;
constexpr int kGridColors = 16;
constexpr QSize kSwatchSize(28, 14);

constexpr int kLeastScale = 10;
constexpr int kLargestScale = 1000;
constexpr int kUnchangedScale = 100;
// A button id and not a percentage: the spin box starts at 10, so 0 can't be mistaken for a scale.
constexpr int kEnterValue = 0;

QSpinBox* SpacingBox(const char* name, int value) {
  auto* box = new QSpinBox;
  box->setObjectName(name);
  box->setRange(0, kLargestSpacing);
  box->setSuffix(" pixels");
  box->setValue(value);
  return box;
}

// A colour as its swatch, framed in white.
QIcon Swatch(int index) {
  QPixmap pixmap(kSwatchSize);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.fillRect(pixmap.rect().adjusted(1, 1, -1, -1), GetRGBOfIndex(index));
  return QIcon(pixmap);
}

}  // namespace

TDGridDlg::TDGridDlg(const DiagramWindowRec& window) : TDlgForm("Diagram Grid Information") {
  // A horizontal spacing of 0 marks a grid that was never set, and the colour goes by it too,
  // while the vertical spacing is tested on its own. A record with 0 by 10 and colour 3 opens as
  // 24 by 10 in colour 9.
  const bool never_set = window.GridSpacingX == 0;
  spin_x_ = SpacingBox("SpinX", never_set ? kProposedSpacing : window.GridSpacingX);
  spin_y_ = SpacingBox("SpinY", window.GridSpacingY == 0 ? kProposedSpacing : window.GridSpacingY);
  color_box_ = new QComboBox;
  color_box_->setObjectName("GridColorBox");
  color_box_->setIconSize(kSwatchSize);
  for (int index = 0; index < kGridColors; ++index)
    color_box_->addItem(Swatch(index), QString::number(index));
  // A stored index outside 0 to 15 is moved to the nearer end, because the box has no entry for
  // it.
  color_box_->setCurrentIndex(never_set ? kProposedColor
                                        : std::clamp(window.GridColorIndex, 0, kGridColors - 1));

  auto* form = new QFormLayout;
  form->addRow("&X-grid spacing", spin_x_);
  form->addRow("&Y-grid spacing", spin_y_);
  form->addRow("&Color", color_box_);
  Body()->addLayout(form);
}

void TDGridDlg::StoreInto(DiagramWindowRec& window) const {
  window.GridSpacingX = spin_x_->value();
  window.GridSpacingY = spin_y_->value();
  window.GridColorIndex = color_box_->currentIndex();
}

TDiagZoomDlg::TDiagZoomDlg() : TDlgForm("Change Window Size") {
  SetHelpTopic(*this, kZoomHelpTopic);
  auto* box = new QGroupBox("Scale Factor");
  auto* column = new QVBoxLayout(box);
  choices_ = new QButtonGroup(this);
  for (const int percent : {50, 75, 125, 150, 200}) {
    auto* button = new QRadioButton(QString("%1%").arg(percent));
    choices_->addButton(button, percent);
    column->addWidget(button);
  }
  auto* fit = new QRadioButton("&Fit to Window");
  choices_->addButton(fit, kFitToWindow);
  column->addWidget(fit);
  auto* enter = new QRadioButton("&Enter Value");
  choices_->addButton(enter, kEnterValue);
  spin_scale_ = new QSpinBox;
  spin_scale_->setObjectName("SpinScale");
  spin_scale_->setRange(kLeastScale, kLargestScale);
  spin_scale_->setValue(kUnchangedScale);
  spin_scale_->setSuffix("%");
  auto* row = new QHBoxLayout;
  row->addWidget(enter);
  row->addWidget(spin_scale_);
  row->addStretch();
  column->addLayout(row);
  Body()->addWidget(box);
  fit->setChecked(true);

  // Entering the box or a value in it chooses the value.
  spin_scale_->installEventFilter(this);
  // Connected after setRange and setValue, which also emit valueChanged; otherwise filling in 100
  // would check Enter Value.
  connect(spin_scale_, &QSpinBox::valueChanged, enter, [enter] { enter->setChecked(true); });
}

bool TDiagZoomDlg::eventFilter(QObject* watched, QEvent* event) {
  // The focus that the dialog gives as it opens is not the user's entering the box.
  if (watched == spin_scale_ && event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::OtherFocusReason)
      choices_->button(kEnterValue)->setChecked(true);
  }
  return TDlgForm::eventFilter(watched, event);
}

bool TDiagZoomDlg::Apply() {
  const int chosen = choices_->checkedId();
  // With the 75% button the factor is 75, with Enter Value and 130 in the box it is 130, and with
  // Fit to Window it is -100.
  factor_ = chosen == kEnterValue ? spin_scale_->value() : chosen;
  return true;
}

}  // namespace zor
