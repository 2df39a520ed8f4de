/*
 * Runs two small modal dialogs behind plain functions, so a caller gets a value back or nothing.
 * AskMinMax and StringLabelSkip each build a dialog on the stack, show it and read its public
 * fields after OK. Those fields are filled by Apply, so they hold the user's input only once
 * ShowModal has returned true.
 */
#include "desktop/plotsetup/plot_label_dialogs.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "desktop/toolkit/text.h"
#include "engine/core/number_format.h"

namespace zor {

TScaleMinMax::TScaleMinMax() : TDlgForm("ScaleMinMax"), min_edit_(new QLineEdit), max_edit_(new QLineEdit) {
  min_edit_->setObjectName("MinEdit");
  max_edit_->setObjectName("MaxEdit");
  auto* form = new QFormLayout;
  form->setRowWrapPolicy(QFormLayout::WrapAllRows);
  form->addRow("Minimum Value", min_edit_);
  form->addRow("Maximum Value", max_edit_);
  Body()->addLayout(form);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The fields are written after both edits have been read, so a bad maximum leaves MinValue and
// MaxValue both unchanged. The minimum is read first, and if it fails the maximum is not looked
// at.
bool TScaleMinMax::Apply() {
  const std::optional<Real> min = ReadEditValue(min_edit_);
  if (!min) return false;
  const std::optional<Real> max = ReadEditValue(max_edit_);
  if (!max) return false;
  MinValue = *min;
  MaxValue = *max;
  return true;
}

std::optional<std::pair<Real, Real>> AskMinMax(const QString& caption, Real min, Real max) {
  constexpr NumberFormatRec kShown = {NumberStyle::Auto, 4};
  TScaleMinMax dialog;
  if (!caption.isEmpty()) dialog.setWindowTitle(caption);
  dialog.MinEdit()->setText(ToQString(FormatNumber(kShown, min)));
  dialog.MaxEdit()->setText(ToQString(FormatNumber(kShown, max)));
  if (!dialog.ShowModal()) return std::nullopt;
  return std::pair{dialog.MinValue, dialog.MaxValue};
}

TSkipStrLabelDlg::TSkipStrLabelDlg(int skip_count)
    : TDlgForm("String Label Setup"), SkipCount(skip_count), label_(new QLabel), skip_edit_(new QSpinBox) {
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
  QString text = "String labels will collide unless you skip at least XX between each one";
  if (const qsizetype at = text.indexOf("XX"); at >= 0) text.replace(at, 2, QString::number(skip_count));
  label_->setText(text);
  label_->setObjectName("Label1");
  Body()->addWidget(label_);
  Body()->addWidget(new QLabel("that is displayed.  Enter the number of labels to be skipped."));
  skip_edit_->setObjectName("SkipEdit");
  // The range must come before the value: a new QSpinBox stops at 99 and would cut a proposal of
  // 150 down to 99.
  skip_edit_->setRange(0, 10000);
  skip_edit_->setValue(skip_count);
  Body()->addWidget(skip_edit_);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool TSkipStrLabelDlg::Apply() {
  SkipCount = skip_edit_->value();
  return true;
}

std::optional<int> StringLabelSkip(int proposal) {
  // Zero or a negative proposal goes straight back as the answer, so an empty result still means
  // cancelled.
  if (proposal < 1) return proposal;
  TSkipStrLabelDlg dialog(proposal);
  if (!dialog.ShowModal()) return std::nullopt;
  return dialog.SkipCount;
}

}  // namespace zor
