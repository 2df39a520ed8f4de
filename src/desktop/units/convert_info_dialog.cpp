#include "desktop/units/convert_info_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>

#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/platform/text.h"
#include "engine/units/conversion.h"

namespace zor {
namespace {

// The dialog opens on the group that was chosen last.
int g_group_index = 0;

QLabel* LabelFor(QWidget* buddy, const QString& text) {
  auto* label = new QLabel(text);
  label->setBuddy(buddy);
  return label;
}

constexpr char kPrompt[] = "Select 2 items from the list on the right to obtain conversion factor";

QLabel* ResultLabel(const char* name, const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(name);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setAlignment(Qt::AlignCenter);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setMinimumHeight(label->fontMetrics().lineSpacing());
  QPalette colors = label->palette();
  const bool dark = colors.color(QPalette::Window).lightness() < 128;
  colors.setColor(QPalette::WindowText, dark ? QColor(0xFF7B72) : QColor(0xC01C28));
  label->setPalette(colors);
  return label;
}

}  // namespace

TConvertInfoDlg::TConvertInfoDlg()
    : TDlgForm("Unit Conversion Information", QDialogButtonBox::Ok),
      dimension_box_(new QListWidget),
      units_box_(new QListWidget),
      formula_(new QLabel),
      conv_value_(ResultLabel("ConvValue", kPrompt)),
      con_inv_value_(ResultLabel("ConInvValue", {})) {
  units_box_->setSelectionMode(QAbstractItemView::MultiSelection);
  conv_value_->setMinimumWidth(conv_value_->sizeHint().width());

  auto* grid = new QGridLayout;
  grid->addWidget(LabelFor(dimension_box_, "&Dimension:"), 0, 0);
  grid->addWidget(formula_, 0, 1);
  grid->addWidget(LabelFor(units_box_, "Defined &Units:"), 0, 2);
  grid->addWidget(dimension_box_, 1, 0, 1, 2);
  grid->addWidget(units_box_, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  Body()->addLayout(grid, 1);
  Body()->addWidget(conv_value_);
  Body()->addWidget(con_inv_value_);
  resize(sizeHint().width(), 28 * fontMetrics().lineSpacing());

  std::vector<std::string> groups = ListUnitGroups();
  std::sort(groups.begin(), groups.end(),
            [](const auto& a, const auto& b) { return CompareNoCase(a, b) < 0; });
  for (const std::string& group : groups) dimension_box_->addItem(ToQString(group));
  dimension_box_->setCurrentRow(g_group_index < dimension_box_->count() ? g_group_index : 0);
  ShowGroup(false);

  connect(dimension_box_, &QListWidget::currentRowChanged, this, &TConvertInfoDlg::DimensionBoxClick);
  connect(units_box_, &QListWidget::itemSelectionChanged, this, &TConvertInfoDlg::UnitsBoxClick);
}

void TConvertInfoDlg::ShowGroup(bool with_derived_units) {
  const QSignalBlocker quiet(units_box_);
  units_box_->clear();
  if (!dimension_box_->currentItem()) return;
  const std::string name = ToEngineText(dimension_box_->currentItem()->text());
  const UnitGroup group = ListGroupUnits(name);
  formula_->setText(ToQString(group.Formula));
  for (const std::string& unit : group.Names) units_box_->addItem(ToQString(unit));
  if (!with_derived_units) return;
  for (const std::string& unit : ListDerivedUnits(name)) units_box_->addItem(ToQString(unit));
}

// The positions clicked in the old group's list go on counting in the new one.
void TConvertInfoDlg::DimensionBoxClick(int row) {
  conv_value_->clear();
  con_inv_value_->clear();
  if (row == g_group_index) return;
  g_group_index = row;
  ShowGroup(true);
}

// A click toggles one unit. The unit clicked three clicks ago is let go, so that the two clicked last stay
// chosen; a click on a chosen unit counts as a click too, and may leave three chosen until one is let go.
void TConvertInfoDlg::UnitsBoxClick() {
  conv_value_->clear();
  con_inv_value_->clear();
  const int row = units_box_->currentRow();
  if (row < 0) return;
  clicks_ = {row, clicks_[0], clicks_[1]};
  const int third = clicks_[2];
  if (units_box_->selectedItems().size() > 2 && third >= 0 && third < units_box_->count()) {
    const QSignalBlocker quiet(units_box_);
    units_box_->item(third)->setSelected(false);
  }
  QList<QListWidgetItem*> chosen = units_box_->selectedItems();
  if (chosen.size() != 2) return;
  if (units_box_->row(chosen[0]) > units_box_->row(chosen[1])) std::swap(chosen[0], chosen[1]);
  ShowFactors(chosen[0]->text(), chosen[1]->text());
}

// Units of two dimensions convert by the factor 1, which is what the lines then show. The error is not shown,
// and the second conversion, which would fail as the first did, is not tried.
void TConvertInfoDlg::ShowFactors(const QString& first, const QString& second) {
  ClearError();
  const UnitConversion forward = UnitConversionFactor(ToEngineText(first), ToEngineText(second));
  QString forward_text = ToQString(forward.Text), backward_text = forward_text;
  if (!Failed()) {
    backward_text = ToQString(UnitConversionFactor(ToEngineText(second), ToEngineText(first)).Text);
  } else if (!FailedWith(Msg::InconsistentUnits)) {
    forward_text = backward_text = QString();
  }
  g_error = {};
  conv_value_->setText("1 " + first + " = " + forward_text + ' ' + second);
  con_inv_value_->setText("1 " + second + " = " + backward_text + ' ' + first);
}

void ShowUnitConversionInfo() {
  if (g_unit_table.Units().empty()) {
    ShowMessageBox(MessageText(Msg::UnitsFileNotFound));
  } else {
    TConvertInfoDlg().ShowModal();
  }
}

}  // namespace zor
