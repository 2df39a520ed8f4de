/*
 * Builds two groups of radio buttons, one for each direction, and turns the checked buttons into
 * two `Alignment` values. The number of selected items decides which choices are enabled. The enum
 * value serves as button id throughout, so the constructor can preselect by it and `Apply` can
 * cast it back.
 */
#include "desktop/toolkit/alignment_dialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

#include "desktop/toolkit/help_window.h"

namespace zor {
namespace {

constexpr int kAlignmentHelpTopic = 240;

// `Code` becomes the button's id in its group.
struct Choice {
  const char* Caption;
  Alignment Code;
};

constexpr Choice kHorizontal[] = {
    {"&No change", Alignment::NoChange},         {"&Left sides", Alignment::LeadingSides},
    {"&Right sides", Alignment::TrailingSides},  {"&Centers", Alignment::Centers},
    {"&Space Equally", Alignment::SpaceEqually}, {"Center wrt &X-axis", Alignment::AxisCenter},
};
// Both groups share one dialog, so the access keys here differ from those above: "N&o change" uses
// O because N is taken.
constexpr Choice kVertical[] = {
    {"N&o change", Alignment::NoChange},         {"&Tops", Alignment::LeadingSides},
    {"&Bottoms", Alignment::TrailingSides},      {"C&enters", Alignment::Centers},
    {"Space E&qually", Alignment::SpaceEqually}, {"Center wrt &Y-axis", Alignment::AxisCenter},
};

// Aligning needs two items, spacing three; a single item can only be centred on an axis.
bool Allowed(Alignment code, int count) {
  switch (code) {
    case Alignment::NoChange:
    case Alignment::AxisCenter:
      return true;
    case Alignment::SpaceEqually:
      return count >= 3;
    default:
      return count != 1;
  }
}

QButtonGroup* AddGroup(QBoxLayout* row, const char* title, std::span<const Choice> choices, int count,
                       QWidget* parent) {
  auto* box = new QGroupBox(title);
  auto* column = new QVBoxLayout(box);
  // The group draws nothing and belongs to `parent`, not to the box.
  auto* group = new QButtonGroup(parent);
  for (const Choice& choice : choices) {
    auto* button = new QRadioButton(choice.Caption);
    // With two items, sides and centers are enabled but equal spacing is not, as it needs three.
    button->setEnabled(Allowed(choice.Code, count));
    group->addButton(button, static_cast<int>(choice.Code));
    column->addWidget(button);
  }
  // One button is checked from the start and the group is exclusive, so `checkedId` always finds a
  // valid choice.
  group->button(static_cast<int>(Alignment::NoChange))->setChecked(true);
  row->addWidget(box);
  return group;
}

}  // namespace

TAllignDlg::TAllignDlg(const Selection& selection) : TDlgForm("Alignment") {
  SetHelpTopic(*this, kAlignmentHelpTopic);
  auto* row = new QHBoxLayout;
  horizontal_group_ = AddGroup(row, "Horizontal", kHorizontal, selection.Count, this);
  vertical_group_ = AddGroup(row, "Vertical", kVertical, selection.Count, this);
  Body()->addLayout(row);
  // A single item lying along an axis starts with centering on it already chosen; if both flags
  // are set, the horizontal choice wins.
  if (selection.Count == 1 && selection.AlongXAxis) {
    horizontal_group_->button(static_cast<int>(Alignment::AxisCenter))->setChecked(true);
  } else if (selection.Count == 1 && selection.AlongYAxis) {
    vertical_group_->button(static_cast<int>(Alignment::AxisCenter))->setChecked(true);
  }
}

// The accessors report `NoChange` until this has run.
bool TAllignDlg::Apply() {
  horizontal_ = static_cast<Alignment>(horizontal_group_->checkedId());
  vertical_ = static_cast<Alignment>(vertical_group_->checkedId());
  return true;
}

}  // namespace zor
