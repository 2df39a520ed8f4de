/*
 * Lists the constants in a grid whose row n shows constants_[n], so a row number also serves as an
 * index into the copy. A click on a header reorders the copy and refills the grid, and Add appends
 * to it and puts Store in the place of Paste. The program's own list changes when Paste or Store
 * calls ReplaceConstants; leaving by Done or Cancel drops the copy.
 */
#include "desktop/units/constants_dialog.h"
#include "desktop/toolkit/plain_text_labels.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <array>

#include "desktop/toolkit/clipboard.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/units/new_constant_dialog.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"

namespace zor {
namespace {

constexpr int kConstantsHelpTopic = 306;

// As the user last left the dialog. The units column takes the remaining width.
struct RememberedSizes {
  // Starts out invalid, which tells RestoreSizes that nothing has been remembered yet.
  QSize Dialog;
  std::array<int, 3> Columns = {};
};
RememberedSizes g_sizes;

// The user's constants go to their own folder, which the program reads after its own file.
bool CanStoreConstants() { return !g_mode.DistributableMode; }

// The cells stand in the order of the header labels. A string constant keeps its text in
// SIValueText and leaves the units cell empty.
QStringList RowOf(const ConstantRec& constant) {
  const ConstantValue value = GetConstantValue(constant);
  return {ToQString(constant.Name), ToQString(constant.Description),
          ToQString(constant.IsString() ? constant.SIValueText : FormatNumber(value.Value)),
          constant.IsString() ? QString() : ToQString(value.Units)};
}

}  // namespace

TConstantDlg::TConstantDlg()
    : TDlgForm("Constants", QDialogButtonBox::NoButton),
      constants_(g_constants.ConstantList),
      grid_(new QTreeWidget),
      paste_(Buttons()->addButton("&Paste", QDialogButtonBox::ActionRole)),
      store_(Buttons()->addButton("&Store", QDialogButtonBox::ActionRole)),
      done_(Buttons()->addButton("Done", QDialogButtonBox::RejectRole)) {
  QPushButton* add = Buttons()->addButton("&Add", QDialogButtonBox::ActionRole);
  add->setToolTip("Include variable in table");
  add->setEnabled(CanStoreConstants());
  // There is nothing to store until Add has succeeded.
  store_->hide();
  paste_->setDefault(true);
  SetHelpTopic(*this, kConstantsHelpTopic);

  grid_->setHeaderLabels({"Name", "Description", "Value", "Units"});
  grid_->setRootIsDecorated(false);
  grid_->setAlternatingRowColors(true);
  grid_->header()->setSectionsClickable(true);
  grid_->header()->setSectionsMovable(false);
  grid_->header()->setSortIndicatorShown(true);
  Body()->addWidget(grid_);
  Fill(0);
  RestoreSizes();
  grid_->setFocus();

  connect(grid_->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortBy(column); });
  connect(grid_, &QTreeWidget::itemDoubleClicked, this, [this] { Paste(); });
  connect(paste_, &QPushButton::clicked, this, [this] { Paste(); });
  connect(store_, &QPushButton::clicked, this, [this] { Store(); });
  connect(add, &QPushButton::clicked, this, [this] { Add(); });
}

// Runs however the dialog was closed. The grid can still be asked for its widths, because child
// widgets are deleted later, by the base class destructor.
TConstantDlg::~TConstantDlg() {
  g_sizes = {size(), {grid_->columnWidth(0), grid_->columnWidth(1), grid_->columnWidth(2)}};
}

void TConstantDlg::RestoreSizes() {
  const int em = fontMetrics().horizontalAdvance('m');
  // With an 'm' 8 pixels wide, the first dialog is 496 by 320 and its columns are 72, 224 and 72
  // wide.
  if (!g_sizes.Dialog.isValid()) g_sizes = {{62 * em, 40 * em}, {9 * em, 28 * em, 9 * em}};
  setMinimumSize(350, 200);
  resize(g_sizes.Dialog);
  for (int column = 0; column < std::ssize(g_sizes.Columns); ++column) {
    grid_->setColumnWidth(column, g_sizes.Columns[column]);
  }
}

void TConstantDlg::Fill(int current_row) {
  grid_->clear();
  for (const ConstantRec& constant : constants_) {
    auto* item = new QTreeWidgetItem(grid_, RowOf(constant));
    item->setToolTip(static_cast<int>(ConstantColumn::Description),
                     PlainToolTip(ToQString(constant.Description)));
  }
  // An empty list has no item at row 0; the current item is then null, and Paste does nothing.
  grid_->setCurrentItem(grid_->topLevelItem(current_row));
  grid_->header()->setSortIndicator(static_cast<int>(sorted_by_),
                                    ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TConstantDlg::SortBy(int column) {
  const auto chosen = static_cast<ConstantColumn>(column);
  // Another column starts ascending and the same one flips: from Description ascending, a click on
  // Description gives descending, and a click on Name then gives ascending. This must come before
  // sorted_by_ changes, as it compares with the old column.
  ascending_ = chosen != sorted_by_ || !ascending_;
  sorted_by_ = chosen;
  SortConstants(constants_, sorted_by_, ascending_);
  Fill(0);
}

void TConstantDlg::Add() {
  TNewConstDlg dialog(constants_);
  if (!dialog.ShowModal()) return;
  constants_.push_back(dialog.Constant());
  // The grid still has its old rows when they are counted, so the count is the index of the new
  // constant: after 40 rows it is row 40. It stays last until a header is clicked.
  Fill(grid_->topLevelItemCount());
  paste_->hide();
  store_->show();
  store_->setDefault(true);
  done_->setText("Cancel");
}

void TConstantDlg::Paste() {
  const int row = grid_->indexOfTopLevelItem(grid_->currentItem());
  if (row < 0) return;
  // The name travels by the clipboard: the equations window, if there is one, pastes it once the
  // dialog has been accepted. Without that window it just stays on the clipboard.
  PutTextOnClipboard(constants_[row].Name);
  ReplaceConstants(constants_);
  accept();
  if (TGForm* equations = FindChild(ChildWindowTag::Equations)) equations->Perform(EditOperation::Paste);
}

void TConstantDlg::Store() {
  // StoreConstants is given a folder but no list, so the new list has to be in place first.
  ReplaceConstants(constants_);
  StoreConstants(SettingsFolder());
  accept();
}

}  // namespace zor
