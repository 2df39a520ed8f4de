/*
 * Asks for the title and size of a new Lookup table, and for how clipboard data is to be pasted
 * into one. TNewLookupDlg creates the table itself in Apply, whereas TLookupTablePaste only holds
 * the choices, which the caller reads through Mode and StartColumn.
 */
#include "desktop/tables/lookup_dialogs.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "desktop/tables/controls.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/tables/new_lookup.h"

namespace zor {
namespace {

constexpr int kMaxNewRows = 9000;
constexpr int kUsualRows = 20;
constexpr int kUsualColumns = 2;

}  // namespace

TNewLookupDlg::TNewLookupDlg()
    : TDlgForm("New Lookup Table"),
      title_(new QLineEdit(ToQString(SuggestLookupName()))),
      rows_(NewSpinBox(1, kMaxNewRows, kUsualRows)),
      columns_(NewSpinBox(1, kMaxLookupColumns, kUsualColumns)) {
  auto* form = new QFormLayout;
  Body()->addLayout(form);
  form->addRow("&Title:", title_);
  form->addRow("No. of &rows:", rows_);
  form->addRow("No. of co&lumns:", columns_);
  title_->setMaxLength(255);
  title_->setMinimumWidth(26 * fontMetrics().averageCharWidth());
  title_->selectAll();
  title_->setFocus();
}

// Makes the table, or shows the error and returns false with the title selected for correction.
// The error is cleared first so that an earlier one isn't shown for this attempt, and a title with
// unstorable characters never reaches NewLookupTable.
bool TNewLookupDlg::Apply() {
  ClearError();
  const bool storable = UnstorableCharacters(title_->text()).isEmpty();
  if (!storable) Fail(Msg::BadTableName, "Lookup Table");
  if (storable && NewLookupTable(ToEngineText(title_->text()), rows_->value(), columns_->value()))
    return true;
  ShowPendingError();
  title_->setFocus();
  title_->selectAll();
  return false;
}

TLookupTablePaste::TLookupTablePaste(int column_count)
    : TDlgForm("Paste Special into Lookup Table"),
      options_(new QButtonGroup(this)),
      column_(NewSpinBox(1, column_count, 1)) {
  auto* group = new QGroupBox("Options");
  auto* choices = new QVBoxLayout(group);
  const std::pair<PasteMode, const char*> options[] = {
      {PasteMode::Data, "Paste &data starting in row 1"},
      {PasteMode::NamesAndData, "Paste column &names and data"},
      {PasteMode::NamesUnitsAndData, "Paste column names, &units, and data"}};
  for (const auto& [mode, caption] : options) {
    auto* button = new QRadioButton(caption);
    button->setChecked(mode == PasteMode::Data);
    // The button's id is the mode's own value, which lets Mode cast the checked id straight back.
    options_->addButton(button, static_cast<int>(mode));
    choices->addWidget(button);
  }
  Body()->addWidget(group);
  auto* form = new QFormLayout;
  Body()->addLayout(form);
  form->addRow("&Start paste in column", column_);
  // One button is sure to be checked, since the loop checks the one for Data.
  options_->checkedButton()->setFocus();
}

PasteMode TLookupTablePaste::Mode() const { return static_cast<PasteMode>(options_->checkedId()); }

int TLookupTablePaste::StartColumn() const { return column_->value(); }

}  // namespace zor
