/*
 * Runs the Variable Information dialog, which shows one block of variables at a time in a grid.
 * Choosing a block, switching between guess and value or toggling a check box ends in FillRows,
 * which gives the model a new sheet built from the block, the options and the pending names in
 * edits_. Apply checks and commits the edits and then tells the other windows, while reject
 * cancels them. The size and the check boxes outlive the dialog in g_saved, which a successful
 * Apply writes.
 */
#include "desktop/windows/varinfo/var_info_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/results/listing_view.h"
#include "desktop/windows/varinfo/variable_grid.h"
#include "engine/analysis/variable_info/var_file.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/encoding.h"
#include "engine/solver/help_topics.h"
#include "engine/tables/arrays_table.h"
#include "engine/tables/table.h"
#include "engine/units/unit_check.h"

namespace zor {
namespace {

// In widths of a digit.
constexpr int kNarrowWidth = 88;
constexpr int kWideWidth = 118;
constexpr int kRowsInSight = 20;

constexpr const char* kSaveFilter = "Variable Info files (*.VAR);;Text files (*.TXT);;All files (*.*)";
constexpr const char* kOpenFilter = "Variable Info Files (*.VAR);;Text Files (*.TXT);;All Files (*.*)";

// A width or height of 0 means that nothing is saved yet, and the constructor then works out a
// size from the font.
struct SavedLayout {
  int Width = 0;
  int Height = 0;
  bool ShowArrays = true;
  bool ShowStrings = false;
};
SavedLayout g_saved;

// Both ends of the text range count as inside. The main program is left out, as are library
// modules.
bool HoldsCursor(const ModuleRec& module) {
  const int cursor = g_source.Selection.Start;
  return !module.IsMain() && !module.FromLibrary && cursor >= module.TextStart && cursor <= module.TextEnd;
}

// Blocks without a Module are passed over. If nothing matches, the answer is 0, the first block.
int FirstBlock(const std::vector<VariableBlock>& blocks, const ModuleRec* wanted) {
  const auto first = std::find_if(blocks.begin(), blocks.end(), [&](VariableBlock block) {
    return block.Module && (wanted ? block.Module == wanted : HoldsCursor(*block.Module));
  });
  return first == blocks.end() ? 0 : static_cast<int>(first - blocks.begin());
}

}  // namespace

TVarInfoDlg::TVarInfoDlg(VarInfoRequest request)
    : TDlgForm("Variable Information", QDialogButtonBox::NoButton),
      request_(std::move(request)),
      model_(new VariableModel(this)),
      guess_box_(new QComboBox),
      grid_(new VariableGrid(model_, guess_box_)),
      show_arrays_(new QCheckBox("Show a&rray variables")),
      show_strings_(new QCheckBox("Show &string variables")),
      block_list_(new QComboBox) {
  ClearError();
  // Its own page, also when the Residuals window opens it to mend the units of an equation.
  SetHelpTopic(*this, kHelpVariableInformation);
  guess_box_->addItems({"  Guess", "  Value"});
  Body()->addLayout(CreateTopPanel());
  Body()->addWidget(grid_, 1);
  CreateButtons();

  const int digit = fontMetrics().horizontalAdvance('0');
  wide_width_ =
      std::min(g_saved.Width > 0 ? g_saved.Width : kWideWidth * digit, screen()->availableSize().width());
  // Must be set before ChooseBlock, which uses the minimum as the fixed width of blocks other than
  // the main program.
  setMinimumWidth(kNarrowWidth * digit);
  resize(wide_width_, g_saved.Height > 0 ? g_saved.Height : kRowsInSight * (fontMetrics().height() + 6));
  ChooseBlock();
  // Replaces the cursor position that ChooseBlock has just set. An unknown or empty variable name
  // leads to the first row.
  GoTo(model_->Sheet().FindRow(request_.Variable).value_or(0), request_.Column);

  // Connected this late because filling the lists and setting the check boxes above would
  // otherwise run FillRows while the dialog is half built, with update_ still null.
  connect(block_list_, &QComboBox::currentIndexChanged, this, &TVarInfoDlg::ChooseBlock);
  connect(guess_box_, &QComboBox::currentIndexChanged, this, &TVarInfoDlg::FillRows);
  connect(show_arrays_, &QCheckBox::toggled, this, &TVarInfoDlg::FillRows);
  connect(show_strings_, &QCheckBox::toggled, this, &TVarInfoDlg::FillRows);
  // An array's new name belongs to the row that stands for all its elements.
  connect(model_, &VariableModel::dataChanged, this, [this] {
    // While the new name of a whole array is pending, the check box is locked, so the row that
    // carries the name can't be replaced by its elements.
    const bool renames_array =
        std::any_of(edits_.Names().begin(), edits_.Names().end(),
                    [](const auto& entry) { return entry.first.second.ends_with(']'); });
    show_arrays_->setEnabled(model_->Sheet().HasArrays() && !renames_array);
  });
}

QLayout* TVarInfoDlg::CreateTopPanel() {
  show_arrays_->setChecked(g_saved.ShowArrays || request_.BoundsMode);
  show_strings_->setChecked(g_saved.ShowStrings);
  for (const VariableBlock block : edits_.Blocks()) block_list_->addItem(ToQString(block.Title()));
  block_list_->setCurrentIndex(FirstBlock(edits_.Blocks(), request_.Module));

  auto* panel = new QHBoxLayout;
  panel->addWidget(show_arrays_);
  panel->addWidget(show_strings_);
  panel->addStretch();
  panel->addWidget(block_list_);
  // A hidden list still has its current entry, on which SelectedBlock depends.
  if (block_list_->count() < 2) block_list_->hide();
  const auto add_button = [&](const char* icon, const char* hint, QKeySequence::StandardKey key,
                              void (TVarInfoDlg::*click)()) {
    auto* button = new QToolButton;
    button->setIcon(Icon(icon));
    button->setText(hint);
    button->setToolTip(hint);
    button->setShortcut(key);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, click);
    panel->addWidget(button);
  };
  add_button("open", "Open Variable Info file", QKeySequence::Open, &TVarInfoDlg::OpenVarInfoFileClick);
  add_button("save", "Save Variable Info file", QKeySequence::Save, &TVarInfoDlg::SaveVarInfoFileClick);
  return panel;
}

// All of one role, so that every desktop keeps them in this order.
void TVarInfoDlg::CreateButtons() {
  const auto add = [this](const char* caption, auto click) {
    QPushButton* button = Buttons()->addButton(caption, QDialogButtonBox::ActionRole);
    connect(button, &QPushButton::clicked, this, click);
    return button;
  };
  // Buttons with the action role don't accept or reject a dialog by themselves, so each one gets
  // its own click handler.
  add("&OK", [this] { accept(); })->setDefault(true);
  add("&Apply", [this] {
    if (Apply()) FillRows();
  });
  add("&Print", [this] { Print(); });
  update_ = add("&Update", [this] { UpdateGuesses(); });
  update_->setToolTip("Make the solved values the guesses");
  add("&Cancel", [this] { reject(); });
}

// The entries of the list stand in the order of edits_.Blocks(), so the index serves both. There
// must be a current entry.
VariableBlock TVarInfoDlg::SelectedBlock() const { return edits_.Blocks()[block_list_->currentIndex()]; }

void TVarInfoDlg::ChooseBlock() {
  const VariableBlock block = SelectedBlock();
  // Equal limits mean that a narrow block is on show, whose width is not worth keeping. With a
  // digit of 8 pixels, going from a main program 944 wide to a routine stores 944 and fixes the
  // width at 704. On the way back the limits are equal, so 944 survives and is restored.
  if (maximumWidth() != minimumWidth()) wide_width_ = width();
  setMaximumWidth(block.IsMain() ? QWIDGETSIZE_MAX : minimumWidth());
  resize(wide_width_, height());
  setSizeGripEnabled(block.IsMain());
  // Comes before FillRows, which reads this box to decide between guesses and values.
  if (block.Routine) guess_box_->setCurrentIndex(0);
  guess_box_->setEnabled(block.Module);
  FillRows();
  GoTo(0, block.Routine ? SheetColumn::Units : SheetColumn::Guess);
}

void TVarInfoDlg::FillRows() {
  // The model still holds the old sheet here, so text in an open editor goes to the row in which
  // it was typed.
  grid_->EndEditing();
  const QModelIndex cursor = grid_->currentIndex();
  const int row = cursor.row();
  const SheetColumn column = cursor.isValid() ? ColumnOf(cursor) : SheetColumn::Guess;
  const VariableBlock block = SelectedBlock();
  const SheetOptions options = {show_arrays_->isChecked(), show_strings_->isChecked(),
                                guess_box_->currentIndex() == 1};
  // The limit to certain variables applies to the requested module. Other blocks get an empty
  // list.
  model_->SetSheet({block, options, edits_.Names(),
                    block.Module == request_.Module ? request_.UnitsOf : std::vector<int>()},
                   /*allow_renaming=*/!FromUnitCheck());
  grid_->SetColumnWidths();
  // Keeps the cursor near its old place: row 12 becomes row 4 if just 5 rows are left, and an
  // empty sheet gives row 0.
  grid_->setCurrentIndex(model_->Cell(std::clamp(row, 0, std::max(model_->rowCount() - 1, 0)), column));
  show_arrays_->setEnabled(model_->Sheet().HasArrays());
  show_strings_->setEnabled(model_->Sheet().HasStrings());
  update_->setEnabled(CanUpdateGuesses(block));
  model_->Refresh();
}

void TVarInfoDlg::GoTo(int row, SheetColumn column) {
  const QModelIndex cell = model_->Cell(row, column);
  grid_->setCurrentIndex(cell);
  grid_->scrollTo(cell, QAbstractItemView::PositionAtTop);
  grid_->setFocus();
}

void TVarInfoDlg::Print() {
  // If the edits can't be applied, nothing is printed and the dialog stays open.
  if (!Apply()) return;
  RunPrintJob([this](PrintJob& job) { PrintListing(job, model_->Sheet().Printout()); });
  done(Accepted);
}

void TVarInfoDlg::UpdateGuesses() {
  grid_->EndEditing();
  // Needs a block with a Module. FillRows sets the state of the button by CanUpdateGuesses.
  CopyValuesToGuesses(*SelectedBlock().Module);
  model_->Refresh();
}

void TVarInfoDlg::OpenVarInfoFileClick() {
  // An editor left open would write its text over what the file brings in.
  grid_->EndEditing();
  const std::optional<Path> file = ChooseFileToOpen("Open Variable Information", kOpenFilter);
  if (!file) return;
  AddSearchDirectory(file->parent_path());
  ReadVarInfoFile(TextFromPath(*file), SelectedBlock());
  ClearError();
  model_->Refresh();
}

void TVarInfoDlg::SaveVarInfoFileClick() {
  grid_->EndEditing();
  const std::optional<Path> file = ChooseFileToSave("Save Variable Information", kSaveFilter);
  // From the main program the file receives all blocks, from another block just that one.
  if (file) SaveVarInfoFile(*file, SelectedBlock().IsMain() ? edits_.Blocks() : std::vector{SelectedBlock()});
}

bool TVarInfoDlg::Apply() {
  grid_->EndEditing();
  // Ending the edit can itself leave a bad link, so the test follows it. The cursor then goes to
  // that cell and nothing is committed.
  if (const QModelIndex bad = model_->BadLink(); bad.isValid()) {
    PlaySignal(Signal::ErrorSound);
    GoTo(bad.row(), ColumnOf(bad));
    return false;
  }
  if (!edits_.Commit()) return false;
  if (!FromUnitCheck()) {
    HideChild(ChildWindowTag::Solution);
    HideChild(ChildWindowTag::Residuals);
  }
  ShowEditedVariables(/*rebuild_arrays=*/!request_.BoundsMode);
  // On a narrow block width() is the fixed narrow width, so the remembered wide one is saved in
  // its place.
  g_saved = {SelectedBlock().IsMain() ? width() : wide_width_, height(), show_arrays_->isChecked(),
             show_strings_->isChecked()};
  return true;
}

void TVarInfoDlg::reject() {
  // The text of an open editor joins the edits first, so that Cancel covers it too.
  grid_->EndEditing();
  edits_.Cancel();
  TDlgForm::reject();
}

void ShowEditedVariables(bool rebuild_arrays) {
  // The earlier units check no longer fits the changed units. The windows are told last, when the
  // Arrays table is already rebuilt.
  ClearUnitsCheck();
  if (rebuild_arrays && CurrentTable(TableKind::Arrays)) BuildArraysTable(/*show=*/false);
  NotifyWindows(ProblemEvent::SettingsChanged);
}

void ForgetVarInfoLayout() { g_saved = {}; }

}  // namespace zor
