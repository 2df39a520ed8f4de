/*
 * Builds one ConstantRec from the entries, either a string or a value in SI and English units. OK
 * runs Apply, which checks the texts and the name and then takes the string or goes on to
 * ApplyConvert. The Convert button runs ApplyConvert alone and writes both values back for the
 * user to see. Either way CompleteConstantValues works on constant_, and a refusal leaves the
 * dialog's entries as typed.
 */
#include "desktop/units/new_constant_dialog.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/units/new_constant.h"

namespace zor {
namespace {

// Limits the name entry as well.
constexpr int kMaxDescription = 255;

QLineEdit* NewEdit(const char* name, int max_length) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  edit->setMaxLength(max_length);
  return edit;
}

// An entry of nothing but blanks counts as empty.
std::string TrimmedText(const QLineEdit* edit) { return ToEngineText(edit->text().trimmed()); }

// Shows the pending error, and leaves the user at the entry to correct. Returns false.
bool Refuse(QLineEdit* edit) {
  // The text has to be fetched before ClearError discards the error.
  ShowMessageBox(PendingErrorText(), MessageKind::Warning);
  ClearError();
  edit->setFocus();
  edit->selectAll();
  return false;
}

}  // namespace

TNewConstDlg::TNewConstDlg(const std::vector<ConstantRec>& existing)
    : TDlgForm("Add New Constant"),
      existing_(existing),
      name_(NewEdit("Name", kMaxDescription)),
      description_(NewEdit("Description", kMaxDescription)),
      is_string_(new QRadioButton("&String")),
      si_value_(NewEdit("SIValue", kMaxConstantText)),
      si_units_(NewEdit("SIUnits", kMaxConstantText)),
      english_value_(NewEdit("EngValue", kMaxConstantText)),
      english_units_(NewEdit("EngUnits", kMaxConstantText)),
      string_(NewEdit("String", kMaxConstantText)),
      convert_(Buttons()->addButton("Con&vert", QDialogButtonBox::ActionRole)) {
  auto* is_value = new QRadioButton("V&alue");
  // The stack below starts on its first page, the value box, which matches this choice.
  is_value->setChecked(true);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(is_value);
  kinds->addWidget(is_string_);
  kinds->addStretch();

  auto* form = new QFormLayout;
  form->addRow("&Name", name_);
  form->addRow("&Description", description_);
  form->addRow("", kinds);
  auto* boxes = new QStackedWidget;
  // The order matters: the toggled handler shows page 0 for a value and page 1 for a string.
  boxes->addWidget(MakeValueBox());
  boxes->addWidget(MakeStringBox());
  Body()->addLayout(form);
  Body()->addWidget(boxes);
  setMinimumWidth(55 * fontMetrics().averageCharWidth());
  name_->setFocus();

  connect(is_string_, &QRadioButton::toggled, this, [this, boxes](bool is_string) {
    boxes->setCurrentIndex(is_string ? 1 : 0);
    convert_->setVisible(!is_string);
  });
  connect(si_value_, &QLineEdit::textChanged, this, [this] { EnableConvert(); });
  connect(english_value_, &QLineEdit::textChanged, this, [this] { EnableConvert(); });
  connect(convert_, &QPushButton::clicked, this, [this] {
    // After a refusal the entries stay as typed. After success both values are filled in, and the
    // textChanged signals this sends bring the state of the Convert button up to date.
    if (!ApplyConvert()) return;
    si_value_->setText(ToQString(constant_.SIValueText));
    english_value_->setText(ToQString(constant_.EnglishValueText));
  });
  EnableConvert();
}

QWidget* TNewConstDlg::MakeValueBox() {
  auto* box = new QGroupBox;
  auto* grid = new QGridLayout(box);
  grid->addWidget(new QLabel("Value"), 0, 1);
  grid->addWidget(new QLabel("Units"), 0, 2);
  grid->addWidget(new QLabel("SI"), 1, 0);
  grid->addWidget(si_value_, 1, 1);
  grid->addWidget(si_units_, 1, 2);
  grid->addWidget(new QLabel("Eng"), 2, 0);
  grid->addWidget(english_value_, 2, 1);
  grid->addWidget(english_units_, 2, 2);
  return box;
}

QWidget* TNewConstDlg::MakeStringBox() {
  auto* box = new QGroupBox;
  auto* column = new QVBoxLayout(box);
  column->addWidget(new QLabel("Enter a string constant"));
  column->addWidget(string_);
  column->addStretch();
  return box;
}

void TNewConstDlg::EnableConvert() {
  // Exactly one value must be given: 9.81 in SI with English blank enables the button, while two
  // blanks or two values disable it.
  convert_->setEnabled(TrimmedText(si_value_).empty() != TrimmedText(english_value_).empty());
}

bool TNewConstDlg::ApplyConvert() {
  // Read afresh on each call, so results of an earlier conversion give way to what the entries say
  // now.
  constant_.SIValueText = TrimmedText(si_value_);
  constant_.SIUnits = TrimmedText(si_units_);
  constant_.EnglishValueText = TrimmedText(english_value_);
  constant_.EnglishUnits = TrimmedText(english_units_);
  ClearError();
  switch (CompleteConstantValues(constant_)) {
    case ConstantEntry::BadSIValue:
      return Refuse(si_value_);
    case ConstantEntry::BadEnglishValue:
      return Refuse(english_value_);
    case ConstantEntry::BadUnits:
      // The error does not tell which units are meant, so the cursor goes to the SI units if they
      // are blank and to the English ones otherwise.
      return Refuse(constant_.SIUnits.empty() ? si_units_ : english_units_);
    case ConstantEntry::Inconsistent:
      // The user may keep two values that disagree; any answer but Yes returns to the dialog.
      return ShowMessageBox(MessageText(Msg::ConstantValuesInconsistent), MessageKind::InformationYesNo) ==
             Answer::Yes;
    case ConstantEntry::Complete:
      break;
  }
  return true;
}

bool TNewConstDlg::Apply() {
  for (QLineEdit* edit : {name_, description_, string_}) {
    if (UnstorableCharacters(edit->text()).isEmpty()) continue;
    RejectEditValue(edit);
    return false;
  }
  // Replaces the whole record, so that no value or unit from an earlier Convert or a refused OK is
  // left in it.
  constant_ = {.Name = TypedConstantName(ToEngineText(name_->text())),
               .Description = ToEngineText(description_->text())};
  if (constant_.Name.empty()) {
    name_->setFocus();
    return false;
  }
  // The name is checked as typed and turned into its stored form only after it has passed.
  if (!CheckNewConstantName(constant_.Name, is_string_->isChecked(), existing_)) return Refuse(name_);
  constant_.Name = StoredConstantName(constant_.Name);
  // The record holds just a name and a description here, so IsString goes by these and not by the
  // radio button, whose state the name check was given.
  if (!constant_.IsString()) return ApplyConvert();
  // Unlike the values, a string keeps its leading and trailing blanks.
  constant_.SIValueText = ToEngineText(string_->text());
  return true;
}

}  // namespace zor
