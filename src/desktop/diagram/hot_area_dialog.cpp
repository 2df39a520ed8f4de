/*
 * Loads one entry of g_diagram.HotAreaList into the dialog's boxes and writes it back on OK. The
 * record is found by its position in the list, so the index must stay valid while the dialog is
 * open. Some of what is shown belongs to the child window's record in g_diagram.Children, reached
 * through ChildWindowNo. EditHotArea checks the index, runs the dialog and then makes the windows
 * follow the changed diagram.
 */
#include "desktop/diagram/hot_area_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "desktop/diagram/diagram_form.h"
#include "desktop/diagram/movie_dialog.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/diagram/hot_areas.h"
#include "engine/equations/problem.h"

namespace zor {
namespace {
constexpr int kHotAreaHelpTopic = 222;
}  // namespace

TModifyHotAreaDlg::TModifyHotAreaDlg(int index)
    : TDlgForm("Modify Hot Area Information"),
      index_(index),
      name_(new QLineEdit),
      accessed_from_(new QComboBox),
      enabled_(new QCheckBox("Enabled")),
      navigation_(new QCheckBox("Show navigation button")) {
  const HotAreaRec& area = g_diagram.HotAreaList[index];
  name_->setObjectName("NameBox");
  accessed_from_->setObjectName("AccessedFromBox");
  auto* form = new QFormLayout;
  form->addRow("Name:", name_);
  form->addRow("Accessed from:", accessed_from_);
  Body()->addLayout(form);
  Body()->addWidget(enabled_);
  Body()->addWidget(navigation_);
  const char* const names[] = {"LeftBox", "TopBox", "WidthBox", "HeightBox"};
  const char* const labels[] = {"Left", "Top", "Width", "Height"};
  auto* groups = new QHBoxLayout;
  QFormLayout* boxes = nullptr;
  const SmallRectRec& rect = area.Area;
  // Left, Top, Width, Height is the shared order of these numbers, the labels, PositionVar,
  // PlaceLimits and the entries in Apply; changing one means changing them all.
  const int numbers[] = {rect.Left, rect.Top, rect.Width(), rect.Height()};
  for (int i = 0; i < 4; ++i) {
    // A new group starts at i = 0 and i = 2, so Left and Top fall under "Location", Width and
    // Height under "Size".
    if (i % 2 == 0) {
      auto* group = new QGroupBox(i == 0 ? "Location" : "Size");
      boxes = new QFormLayout(group);
      groups->addWidget(group);
    }
    boxes_[i] = new QLineEdit;
    boxes_[i]->setObjectName(names[i]);
    // A bound box shows its variable.
    const VariableRec* variable = MainModule().Variables.Find(area.PositionVar[i]);
    boxes_[i]->setText(variable ? ToQString(variable->Name) : QString::number(numbers[i]));
    boxes->addRow(labels[i], boxes_[i]);
  }
  Body()->addLayout(groups);
  QPushButton* remove = Buttons()->addButton("Delete", QDialogButtonBox::DestructiveRole);
  connect(remove, &QPushButton::clicked, this, [this] { DeleteClick(); });

  name_->setText(ToQString(area.Name));
  if (area.WindowNo != 0) navigation_->setText("Show navigation buttons");
  enabled_->setChecked(area.Enabled);
  // The box is the reverse of the stored flag, which lies in the child window's record and not in
  // the hot area.
  navigation_->setChecked(!g_diagram.Children[area.ChildWindowNo].GotoDBtnHidden);
  accessed_from_->addItem("Main Diagram Window", 0);
  // Offers the child windows of the other hot areas. The area's own child window is left out, and
  // findData keeps a window that several areas open from being listed twice.
  for (const HotAreaRec& other : g_diagram.HotAreaList) {
    if (other.ChildWindowNo == area.ChildWindowNo || accessed_from_->findData(other.ChildWindowNo) >= 0)
      continue;
    accessed_from_->addItem(ToQString(other.Name), other.ChildWindowNo);
  }
  // findData gives -1 for a window that is not listed; max turns that into row 0, the main window.
  accessed_from_->setCurrentIndex(std::max(0, accessed_from_->findData(area.WindowNo)));
  SetHelpTopic(*this, kHotAreaHelpTopic);
  enabled_->setFocus();
}

bool TModifyHotAreaDlg::Apply() {
  HotAreaRec& area = g_diagram.HotAreaList[index_];
  const std::array<int, 4> limits = PlaceLimits();
  const SmallRectRec& rect = area.Area;
  const int current[] = {rect.Left, rect.Top, rect.Width(), rect.Height()};
  // Every box is read before any is applied, so that a refusal leaves the hot area as it was.
  PlaceEntry entries[4];
  for (int i = 0; i < 4; ++i) {
    const std::optional<PlaceEntry> entry = ReadPlaceBox(boxes_[i], limits[i], current[i]);
    if (!entry) return false;
    entries[i] = *entry;
  }
  area.Enabled = enabled_->isChecked();
  area.Name = ToEngineText(name_->text().trimmed());
  // A bound side keeps its present number, and the variable's number goes into PositionVar below.
  // The four sides are copied first because `rect` refers to area.Area, which is then overwritten:
  // 10, 20, 100, 50 becomes {10, 20, 110, 70}.
  const int left = entries[0].Binding ? rect.Left : entries[0].Value;
  const int top = entries[1].Binding ? rect.Top : entries[1].Value;
  const int width = entries[2].Binding ? rect.Width() : entries[2].Value;
  const int height = entries[3].Binding ? rect.Height() : entries[3].Value;
  area.Area = {left, top, left + width, top + height};
  for (int i = 0; i < 4; ++i) area.PositionVar[i] = entries[i].Binding;
  ChildDiagramRec& child = g_diagram.Children[area.ChildWindowNo];
  child.GotoDBtnHidden = !navigation_->isChecked();
  // A button that is to show must not lie at a negative place; each negative coordinate gets its
  // default, the other stays.
  if (child.GotoDBtnHidden == false) {
    if (child.GotoDBtn.Bounds.Top < 0) child.GotoDBtn.Bounds.Top = 20;
    if (child.GotoDBtn.Bounds.Left < 0) child.GotoDBtn.Bounds.Left = 10;
  }
  const int parent = accessed_from_->currentData().toInt();
  // A hot area is not made reachable from the very window that it opens; its old parent then
  // stays.
  if (parent != area.ChildWindowNo) area.WindowNo = parent;
  MarkDocumentChanged();
  return true;
}

void TModifyHotAreaDlg::DeleteClick() {
  DeleteHotAreaCascade(g_diagram, index_);
  MarkDocumentChanged();
  deleted_ = true;
  // The qualified call runs no override of accept. Apply must not run now, since index_ may name
  // another hot area or none after the deletion.
  QDialog::accept();
}

void EditHotArea(TDiagramForm& window, int index) {
  // An index outside the list opens nothing, as the dialog's constructor reads the record
  // unchecked.
  if (index < 0 || index >= std::ssize(g_diagram.HotAreaList)) return;
  TModifyHotAreaDlg dialog(index);
  if (!dialog.ShowModal()) return;
  // The child windows take their new numbers, names and buttons when they are next opened.
  const bool was_main = window.IsMain();
  // Whether `window` is the main one is asked before this call, because `window` may itself be a
  // child window.
  TDiagramForm::ReleaseChildWindows();
  if (TDiagramForm* main = MainDiagram()) {
    main->Controls().Sync();
    if (!was_main) main->BringToFront();
  }
  TDiagramForm::InvalidateAllWindows();
}

}  // namespace zor
