#include "desktop/units/convert_info_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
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

// Empty when the two cannot be converted.
QString FactorLine(const QString& from, const QString& to) {
  ClearError();
  const UnitConversion conversion = UnitConversionFactor(ToEngineText(from), ToEngineText(to));
  if (!Failed()) return "1 " + from + " = " + ToQString(conversion.Text) + ' ' + to;
  g_error = {};
  return {};
}

}  // namespace

TConvertInfoDlg::TConvertInfoDlg()
    : TDlgForm("Unit Conversion Information", QDialogButtonBox::Ok),
      dimension_box_(new QListWidget),
      units_box_(new QListWidget),
      formula_(new QLabel),
      factors_(new QLabel("Select 2 items from the list on the right to obtain conversion factor")) {
  units_box_->setSelectionMode(QAbstractItemView::MultiSelection);
  QFont bold = factors_->font();
  bold.setBold(true);
  factors_->setFont(bold);
  factors_->setAlignment(Qt::AlignCenter);
  factors_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  factors_->setMinimumSize(factors_->sizeHint().width(), 3 * factors_->fontMetrics().lineSpacing());
  QPalette colors = factors_->palette();
  const bool dark = colors.color(QPalette::Window).lightness() < 128;
  colors.setColor(QPalette::WindowText, dark ? QColor(0xFF7B72) : QColor(0xC01C28));
  factors_->setPalette(colors);

  auto* grid = new QGridLayout;
  grid->addWidget(LabelFor(dimension_box_, "&Dimension:"), 0, 0);
  grid->addWidget(formula_, 0, 1);
  grid->addWidget(LabelFor(units_box_, "Defined &Units:"), 0, 2);
  grid->addWidget(dimension_box_, 1, 0, 1, 2);
  grid->addWidget(units_box_, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  Body()->addLayout(grid, 1);
  Body()->addWidget(factors_);
  resize(sizeHint().width(), 28 * fontMetrics().lineSpacing());

  std::vector<std::string> groups = ListUnitGroups();
  std::sort(groups.begin(), groups.end(),
            [](const auto& a, const auto& b) { return CompareNoCase(a, b) < 0; });
  for (const std::string& group : groups) dimension_box_->addItem(ToQString(group));
  dimension_box_->setCurrentRow(g_group_index < dimension_box_->count() ? g_group_index : 0);
  ShowGroup(false);

  connect(dimension_box_, &QListWidget::currentRowChanged, this, [this](int row) {
    g_group_index = row;
    ShowGroup(true);
    factors_->clear();
  });
  connect(units_box_, &QListWidget::itemSelectionChanged, this, [this] {
    KeepTwoSelected();
    ShowFactors();
  });
}

void TConvertInfoDlg::ShowGroup(bool with_derived_units) {
  chosen_rows_.clear();
  units_box_->clear();
  if (!dimension_box_->currentItem()) return;
  const std::string name = ToEngineText(dimension_box_->currentItem()->text());
  const UnitGroup group = ListGroupUnits(name);
  formula_->setText(ToQString(group.Formula));
  for (const std::string& unit : group.Names) units_box_->addItem(ToQString(unit));
  if (!with_derived_units) return;
  for (const std::string& unit : ListDerivedUnits(name)) units_box_->addItem(ToQString(unit));
}

void TConvertInfoDlg::KeepTwoSelected() {
  std::erase_if(chosen_rows_, [this](int row) { return !units_box_->item(row)->isSelected(); });
  for (const QListWidgetItem* item : units_box_->selectedItems()) {
    const int row = units_box_->row(item);
    if (std::find(chosen_rows_.begin(), chosen_rows_.end(), row) == chosen_rows_.end())
      chosen_rows_.push_back(row);
  }
  // Each of these comes back here, and takes its row off the list.
  while (chosen_rows_.size() > 2) units_box_->item(chosen_rows_.front())->setSelected(false);
}

void TConvertInfoDlg::ShowFactors() {
  factors_->clear();
  if (chosen_rows_.size() != 2) return;
  const QString first = units_box_->item(std::min(chosen_rows_[0], chosen_rows_[1]))->text();
  const QString second = units_box_->item(std::max(chosen_rows_[0], chosen_rows_[1]))->text();
  factors_->setText(FactorLine(first, second) + '\n' + FactorLine(second, first));
}

void ShowUnitConversionInfo() {
  if (g_unit_table.Units().empty()) {
    ShowMessageBox(MessageText(Msg::UnitsFileNotFound));
  } else {
    TConvertInfoDlg().ShowModal();
  }
}

}  // namespace zor
