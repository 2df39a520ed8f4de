/*
 * Builds the dialogs that edit a diagram's check boxes, radio groups and push buttons.
 * Constructors fill the widgets from a record, and Apply reads them back into Result, returning
 * false as soon as an entry is refused. ControlDialog holds the shared part: place, Hide box, and
 * the name from which the position and hide variables are bound. ButtonDialog adds caption, glyph
 * and size for the push buttons. Constructors call ReadBindings before ShowCommon, which finds the
 * name again through PositionVar[0], and on the way back TakeName comes before WriteBindings.
 */
#include "desktop/diagram/control_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <cmath>

#include "desktop/diagram/diagram_controls.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/names.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "engine/plot/plot.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

// Longest entry in the Name box. With the longest suffix bound here, ".filename$" of 10
// characters, a full name comes to 30 and so just fits kMaxNameLength.
constexpr int kNameLength = 20;
constexpr int kMaxNameLength = 30;  // of a variable
// Also the largest number of columns, where each button would stand in a column of its own.
constexpr int kMaxRadioButtons = 8;
// Smallest and largest font size in points, for the Size box; the radio sizes below have the same
// form.
constexpr int kCheckBoxSizes[] = {5, 44};
constexpr int kRadioSizes[] = {8, 18};
constexpr QSize kNewPreview(457, 100);
// PreviewHeight stops here, however many rows there are.
constexpr int kMaxPreviewHeight = 203;
constexpr char kPictureFilter[] = "Bitmap files (*.bmp);;JPEG files (*.jpg)";

// Returns the number of the variable with this name and creates it when FindVariable answers 0.
// The name is cut before the search, so that search and creation work on the same text. Calling it
// can therefore add a variable to the main module, which is why the dialogs check their other
// entries first.
int BindVariable(std::string name) {
  name = name.substr(0, kMaxNameLength);
  if (const int number = FindVariable(MainModule(), name)) return number;
  return NewVariable(MainModule(), name);
}

// On a bad entry the box itself is rejected here, so callers just return false. The sign is not
// checked; TakePlace does that for its own two numbers.
std::optional<int> ReadWholeNumber(QLineEdit* edit) {
  const std::optional<int> value = StrToIntGrouped(ToEngineText(edit->text().trimmed()));
  if (!value) RejectEditValue(edit);
  return value;
}

// Without wrapping, one line in the box is one line of the statements. The box has no parent yet
// and gets one from the layout it is added to.
QPlainTextEdit* StatementsBox(const std::string& text) {
  auto* box = new QPlainTextEdit(ToQString(text));
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  box->setMinimumHeight(70);
  return box;
}

// Statements are kept as lines that end in CR LF, as the gathering reads them.
std::string StatementsOf(const QPlainTextEdit* box) {
  std::string text = ToEngineText(box->toPlainText());
  // An empty box stays empty instead of turning into a lone line end. "x=1" becomes "x=1" with CR
  // LF after it.
  if (!text.empty() && !text.ends_with("\r\n")) text += "\r\n";
  return text;
}

// The size is in points and is turned into pixels: 12 gives 16, and 10 gives 13.33, which rounds
// to 13. The lower bound of 1 is there because QFont takes no pixel size of 0.
QFont ControlFont(int size, bool bold, bool italic) {
  QFont font("Arial");
  // In pixels of the 96-to-the-inch layout, so that paper and pictures, which scale the painter, agree.
  font.setPixelSize(std::max(static_cast<int>(std::lround(size * 96.0 / 72)), 1));
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

}  // namespace

// Rebuilds the buttons from the captions. The id of a button in the group is its index in the
// captions, and callers rely on that when they look a button up or read checkedId. No button is
// checked afterwards.
void FillRadioGroup(QGroupBox& box, QButtonGroup& group, const std::vector<QString>& captions, int columns) {
  // buttons() returns a list of its own, so taking buttons out of the group does not disturb the
  // loop. Deleting a button also takes it out of the grid.
  for (QAbstractButton* button : group.buttons()) {
    group.removeButton(button);
    delete button;
  }
  // The grid is made on the first call and used again later, since a widget can have just one
  // layout.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) {
    grid = new QGridLayout(&box);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(0);
  }
  const int count = static_cast<int>(captions.size());
  columns = std::clamp(columns, 1, kMaxRadioButtons);
  // Rounds up, so that a last, partly filled column counts: 5 captions in 2 columns give (5 + 1) /
  // 2 = 3 rows.
  const int rows = std::max(1, (count + columns - 1) / columns);
  for (int i = 0; i < count; ++i) {
    auto* button = new QRadioButton(captions[i], &box);
    group.addButton(button, i);
    // Fills column by column. With 3 rows, buttons 0 to 2 stand in the first column and button 4
    // goes to row 1 of the second.
    grid->addWidget(button, i % rows, i / rows);
  }
}

// Gets an item's name back from its bound variable, as the dialogs read it from there: "knob.left"
// gives "knob". The result is empty when the variable does not exist or its name has no ".LEFT" in
// any case of letters.
QString ItemNameOf(int left_var) {
  const VariableRec* left = MainModule().Variables.Find(left_var);
  if (!left) return {};
  const size_t at = FindNoCase(left->Name, ".LEFT");
  return at == std::string::npos ? QString() : ToQString(left->Name.substr(0, at));
}

// --- What every control dialog has ---------------------------------------------------------------------

ControlDialog::ControlDialog(const QString& caption, bool new_item)
    : TDlgForm(caption),
      left_(new QLineEdit),
      top_(new QLineEdit),
      name_(new QLineEdit),
      hide_(new QCheckBox("Hide")) {
  name_->setMaxLength(kNameLength);
  name_->setObjectName("NameEdit");
  left_->setObjectName("LeftE");
  top_->setObjectName("TopE");
  hide_->setObjectName("HideB");
  connect(name_, &QLineEdit::textChanged, this, [this] { NameChanged(); });
  // A new item gets no Delete button, so delete_ has to be tested before use.
  if (!new_item) {
    delete_ = Buttons()->addButton("Delete", QDialogButtonBox::DestructiveRole);
    // Closes the dialog with kDeleteItem as its result, by which the caller can tell the request
    // from the other ways of closing.
    connect(delete_, &QPushButton::clicked, this, [this] { done(kDeleteItem); });
  }
}

// Puts the shared member widgets into a row, so a dialog calls it once, directly or through
// SizeRow. It has to run before ShowCommon, because NameChanged underlines just the labels
// registered by then.
QLayout* ControlDialog::PlaceRow() {
  auto* row = new QHBoxLayout;
  auto* location = new QGroupBox("Location");
  auto* place = new QFormLayout(location);
  auto* left_label = new QLabel("Left");
  auto* top_label = new QLabel("Top");
  place->addRow(left_label, left_);
  place->addRow(top_label, top_);
  auto* naming = new QGroupBox("Name");
  auto* name_column = new QVBoxLayout(naming);
  name_column->addWidget(name_);
  name_column->addWidget(hide_);
  row->addWidget(location);
  row->addWidget(naming);
  named_labels_.push_back(left_label);
  named_labels_.push_back(top_label);
  return row;
}

// Shows the shared values from Left, Top, Hidden and PositionVar, which the constructor must have
// set before.
void ControlDialog::ShowCommon() {
  left_->setText(QString::number(Left));
  top_->setText(QString::number(Top));
  hide_->setChecked(Hidden);
  name_->setText(ItemNameOf(PositionVar[0]));
  // textChanged does not fire when the text stays the same, as with an unnamed item whose box is
  // already empty, so the underlines are set here in any case.
  NameChanged();
}

// Underlines the labels of the values that variables of this name stand for. Blanks alone count as
// no name, just as in TakeName.
void ControlDialog::NameChanged() {
  const bool named = !name_->text().trimmed().isEmpty();
  for (QLabel* label : named_labels_) {
    QFont font = label->font();
    font.setUnderline(named);
    label->setFont(font);
  }
  QFont font = hide_->font();
  font.setUnderline(named);
  hide_->setFont(font);
}

// Left and Top are assigned after both entries have passed, so a refused one leaves the old place
// untouched. Zero is allowed, negative numbers are not.
bool ControlDialog::TakePlace() {
  const std::optional<int> left = ReadWholeNumber(left_);
  if (!left) return false;
  if (*left < 0) return RejectEditValue(left_), false;
  const std::optional<int> top = ReadWholeNumber(top_);
  if (!top) return false;
  if (*top < 0) return RejectEditValue(top_), false;
  Left = *left;
  Top = *top;
  Hidden = hide_->isChecked();
  return true;
}

// Turns the name into variable bindings: "knob" binds knob.left, knob.top and knob.hide, and with
// the suffix ".color" also knob.color. The result holds the numbers for own_suffixes in their
// order, or is empty when the name is refused. Since variables may be created, callers run it
// after their other checks.
std::optional<std::vector<int>> ControlDialog::TakeName(const std::vector<std::string>& own_suffixes) {
  const std::string name = ToEngineText(name_->text().trimmed());
  if (name.empty()) {
    // 0 stands for no variable. The own suffixes get zeros too, so a caller can index the result
    // without asking whether there was a name.
    PositionVar[0] = PositionVar[1] = HideVar = 0;
    return std::vector<int>(own_suffixes.size(), 0);
  }
  // A dot is kept out because it separates the name from the suffix, and ItemNameOf cuts the name
  // at that point. These characters are tested before CheckVariableName is asked.
  if (name.find_first_of(". \t") != name.npos || !CheckVariableName(name)) {
    // An error left by the name check is dropped, as the refusal is shown at the box instead.
    ClearError();
    RejectEditValue(name_);
    return std::nullopt;
  }
  PositionVar[0] = BindVariable(name + ".left");
  PositionVar[1] = BindVariable(name + ".top");
  HideVar = BindVariable(name + ".hide");
  // This applies to a variable that existed before as well: whatever guess it had is replaced by
  // 0.
  if (VariableRec* hide = MainModule().Variables.Find(HideVar)) hide->Guess = 0;
  std::vector<int> own;
  for (const std::string& suffix : own_suffixes) own.push_back(BindVariable(name + suffix));
  return own;
}

// --- The caption font of check boxes and radio groups --------------------------------------------------

CaptionFont::CaptionFont(int smallest, int largest, std::function<void()> color_chosen)
    : Size(new QSpinBox),
      Color(new ColorPanel(std::move(color_chosen))),
      Bold(new QCheckBox("Bold")),
      Italic(new QCheckBox("Italic")) {
  Size->setRange(smallest, largest);
}

// The layout gives the widgets their owner, so the group is built once for each CaptionFont. The
// extra widgets go to the end of the row.
QGroupBox* CaptionFont::Group(std::initializer_list<QWidget*> more) const {
  auto* font = new QGroupBox("Font");
  auto* row = new QHBoxLayout(font);
  row->addWidget(Size);
  row->addWidget(new QLabel("Text color"));
  row->addWidget(Color);
  row->addWidget(Bold);
  row->addWidget(Italic);
  for (QWidget* widget : more) row->addWidget(widget);
  return font;
}

QFont CaptionFont::Font() const { return ControlFont(Size->value(), Bold->isChecked(), Italic->isChecked()); }

// --- Check boxes ---------------------------------------------------------------------------------------

QSize SizeCheckBox(const CheckBoxRec& box) {
  // FontStyle is a set of bits: 1 is bold and 2 is italic, so 3 is both.
  const QFontMetrics metrics(ControlFont(box.FontSize, box.FontStyle & 1, box.FontStyle & 2));
  const QString caption = ToQString(box.Caption);
  // The width is the caption's plus a part that grows with the font: at size 12 it is 2 * 12 + 25
  // = 49 pixels more than the text.
  return {metrics.horizontalAdvance(caption) + 2 * box.FontSize + 25, metrics.height()};
}

// A null box means a new item, which starts with an empty caption in bold 12 point at 10, 10 and
// has no Delete button.
TCheckBoxDlg::TCheckBoxDlg(const CheckBoxRec* box)
    : ControlDialog("Check Box Characteristics", box == nullptr),
      caption_(new QLineEdit),
      font_(kCheckBoxSizes[0], kCheckBoxSizes[1]),
      execute_(new QCheckBox("Execute ZOR commands when check status is changed")),
      unchecked_(StatementsBox(box ? box->UncheckedStatements : "")),
      checked_(StatementsBox(box ? box->CheckedStatements : "")) {
  if (box) {
    Result = *box;
  } else {
    Result.FontSize = 12;
    Result.FontStyle = 1;
  }
  caption_->setObjectName("myCaption");

  auto* caption_row = new QFormLayout;
  caption_row->addRow("Caption:", caption_);
  Body()->addLayout(caption_row);
  Body()->addWidget(font_.Group());
  Body()->addLayout(PlaceRow());
  Body()->addWidget(execute_);
  Body()->addWidget(new QLabel("Include the following ZOR statements when unchecked"));
  Body()->addWidget(unchecked_);
  Body()->addWidget(new QLabel("Include the following ZOR statements when checked"));
  Body()->addWidget(checked_);

  Left = box ? Result.Bounds.Left : 10;
  Top = box ? Result.Bounds.Top : 10;
  // Has to come before ShowCommon, which takes the name from the bindings.
  ReadBindings(Result);
  caption_->setText(ToQString(Result.Caption));
  font_.Show(Result);
  execute_->setChecked(Result.ExecuteOnChange);
  ShowCommon();
}

bool TCheckBoxDlg::Apply() {
  MarkDocumentChanged();
  if (!TakePlace()) return false;
  if (caption_->text().isEmpty()) return RejectEditValue(caption_), false;
  // Comes last among the checks, so that a refused place or an empty caption creates no variables.
  if (!TakeName()) return false;
  Result.Caption = ToEngineText(caption_->text());
  font_.Take(Result);
  Result.ExecuteOnChange = execute_->isChecked();
  WriteBindings(Result);
  Result.UncheckedStatements = StatementsOf(unchecked_);
  Result.CheckedStatements = StatementsOf(checked_);
  // Measured after caption and font have gone into Result, as SizeCheckBox works from the record.
  // The user sets no size for a check box; it follows from these two.
  const QSize size = SizeCheckBox(Result);
  Result.Bounds = {Left, Top, Left + size.width(), Top + size.height()};
  return true;
}

// --- Radio groups --------------------------------------------------------------------------------------

int TRadioDlg::PreviewHeight(int buttons, int columns, int font_size) {
  // columns is kept at 1 or more so that the division holds. 3 buttons in 1 column count as (3 +
  // 1) / 1 = 4 rows.
  const int rows = (buttons + 1) / std::max(columns, 1);
  // At font size 10 a row takes 5 + 18 = 23 pixels, so 4 rows give 4 * 23 + 20 = 112. With 8
  // buttons in one column it would be 227, which is cut to 203.
  return std::min(rows * (font_size / 2 + 18) + 20, kMaxPreviewHeight);
}

TRadioDlg::TRadioDlg(const RadioGroupRec* group)
    : ControlDialog("Radio Button Characteristics", group == nullptr),
      caption_(new QLineEdit),
      buttons_(new QSpinBox),
      columns_(new QSpinBox),
      font_(kRadioSizes[0], kRadioSizes[1], [this] { UpdatePreview(); }),
      back_color_(new ColorPanel([this] { UpdatePreview(); })),
      execute_(new QCheckBox("Execute ZOR commands when check status is changed")),
      width_(new QLineEdit),
      height_(new QLineEdit),
      preview_(new QGroupBox),
      preview_buttons_(new QButtonGroup(this)),
      button_group_(new QGroupBox("Radio Button 1")),
      button_caption_(new QLineEdit),
      statements_(new QPlainTextEdit) {
  if (group) {
    Result = *group;
  } else {
    // A new group starts with three buttons in one column, white and bold, with its corner at 10,
    // 10.
    Result.FontSize = 10;
    Result.FontStyle = 1;
    Result.Columns = 1;
    Result.BackColor = kWhite;
    for (int i = 1; i <= 3; ++i) Result.Buttons.push_back({.Caption = "Button " + std::to_string(i)});
    Result.Bounds = {10, 10, 10 + kNewPreview.width(), 10 + kNewPreview.height()};
  }
  // The dialog edits this copy, and Apply puts it into Result. Until then the buttons in Result
  // stay as they were.
  rows_ = Result.Buttons;
  caption_->setObjectName("GroupCaption");
  buttons_->setObjectName("SpinButtons");
  columns_->setObjectName("SpinColumns");
  buttons_->setRange(2, kMaxRadioButtons);
  columns_->setRange(1, kMaxRadioButtons);
  preview_->setObjectName("RadioGroup1");
  button_caption_->setObjectName("ButtonCaption");
  statements_->setObjectName("Memo1");
  statements_->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* top_rows = new QFormLayout;
  top_rows->addRow("Caption:", caption_);
  top_rows->addRow("Number of Radio Buttons", buttons_);
  top_rows->addRow("Number of Columns", columns_);
  Body()->addLayout(top_rows);
  auto* color_label = new QLabel("Color");
  // The group's colour can be bound to a variable of its name, so its label is underlined together
  // with Left and Top.
  UnderlineWhenNamed(color_label);
  Body()->addWidget(font_.Group({color_label, back_color_}));
  Body()->addLayout(PlaceRow());
  auto* size_row = new QFormLayout;
  size_row->addRow("Width", width_);
  size_row->addRow("Height", height_);
  Body()->addLayout(size_row);
  Body()->addWidget(preview_);
  auto* button_box = new QFormLayout(button_group_);
  button_box->addRow("Caption:", button_caption_);
  button_box->addRow(statements_);
  Body()->addWidget(button_group_);
  Body()->addWidget(execute_);

  Left = Result.Bounds.Left;
  Top = Result.Bounds.Top;
  ReadBindings(Result);
  caption_->setText(ToQString(Result.Caption));
  font_.Show(Result);
  back_color_->SetValue(Result.BackColor);
  execute_->setChecked(Result.ExecuteOnChange);
  columns_->setValue(std::clamp(Result.Columns, 1, kMaxRadioButtons));
  {
    const QSignalBlocker quiet(buttons_);
    buttons_->setValue(std::clamp(static_cast<int>(rows_.size()), 2, kMaxRadioButtons));
  }
  // Brings rows_ to the number in the spin box, so a stored group with fewer than 2 or more than 8
  // buttons is filled up or cut here. It also builds the preview buttons that ChooseButton needs.
  SetButtonCount();
  // Comes after SetButtonCount and before the connections below, so the stored size is shown and
  // not one worked out from the number of buttons.
  width_->setText(QString::number(Result.Bounds.Width()));
  height_->setText(QString::number(Result.Bounds.Height()));
  ShowCommon();
  UpdatePreview();
  // Whatever button the group has chosen, the dialog opens on the first one's statements.
  ChooseButton(0);

  // The signals are connected after the fields are filled. Otherwise the filling would run these
  // handlers, and the one for the number of buttons would overwrite the stored height.
  connect(caption_, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
  connect(width_, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
  connect(height_, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
  connect(font_.Size, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
  connect(font_.Bold, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
  connect(font_.Italic, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
  // A new number of buttons or columns replaces the height, even one the user has typed. The
  // preview follows through the textChanged of the height box.
  connect(buttons_, &QSpinBox::valueChanged, this, [this] {
    SetButtonCount();
    height_->setText(
        QString::number(PreviewHeight(buttons_->value(), columns_->value(), font_.Size->value())));
  });
  connect(columns_, &QSpinBox::valueChanged, this, [this] {
    SetButtonCount();
    height_->setText(
        QString::number(PreviewHeight(buttons_->value(), columns_->value(), font_.Size->value())));
  });
  // idClicked comes from the user's clicks alone, so the setChecked in ChooseButton does not lead
  // back here.
  connect(preview_buttons_, &QButtonGroup::idClicked, this, [this](int index) { ChooseButton(index); });
  // textEdited fires for typing but not for setText, so showing another button's caption in
  // ChooseButton does not count as an edit.
  connect(button_caption_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (shown_ < 0) return;
    rows_[shown_].Caption = ToEngineText(text);
    if (QAbstractButton* button = preview_buttons_->button(shown_)) button->setText(text);
  });
}

// Fits rows_ to the number in the spin box and rebuilds the preview. Buttons are dropped from the
// end together with their statements; raising the number again brings fresh ones with default
// captions.
void TRadioDlg::SetButtonCount() {
  // Done before the rows change, while shown_ still refers to the button whose text is in the box.
  StoreShownStatements();
  const int count = buttons_->value();
  while (std::ssize(rows_) > count) rows_.pop_back();
  while (std::ssize(rows_) < count)
    rows_.push_back({.Caption = "Button " + std::to_string(rows_.size() + 1)});
  std::vector<QString> captions;
  for (const RadioButtonRec& row : rows_) captions.push_back(ToQString(row.Caption));
  FillRadioGroup(*preview_, *preview_buttons_, captions, columns_->value());
  UpdatePreview();
  // Rebuilding left no button checked, so one is chosen again. If button 4 was shown (index 3) and
  // 3 buttons remain, index 2 is shown now.
  ChooseButton(std::clamp(shown_, 0, count - 1));
}

void TRadioDlg::StoreShownStatements() {
  // Nothing is stored when no button is shown or when the shown one has just been dropped by
  // SetButtonCount; otherwise the text of a dropped button would be written beyond the end of
  // rows_.
  if (shown_ < 0 || shown_ >= std::ssize(rows_)) return;
  const QString text = statements_->toPlainText();
  // The hint that ChooseButton puts into an empty box is known by its beginning and is stored as
  // no statements.
  rows_[shown_].Statements = text.startsWith("{add ZOR commands") ? std::string() : StatementsOf(statements_);
}

// Switches the lower part of the dialog to another button. The index must lie within rows_, as it
// is used there unchecked.
void TRadioDlg::ChooseButton(int index) {
  // The box still holds the text of the button shown before, so it is saved before shown_ moves
  // on. In the other order it would land in the new button.
  StoreShownStatements();
  shown_ = index;
  if (QAbstractButton* button = preview_buttons_->button(index)) button->setChecked(true);
  button_group_->setTitle(QString("Radio Button %1").arg(index + 1));
  button_caption_->setText(ToQString(rows_[index].Caption));
  statements_->setPlainText(
      rows_[index].Statements.empty()
          ? QString("{add ZOR commands that will be executed when button %1 is clicked}").arg(index + 1)
          : ToQString(rows_[index].Statements));
}

void TRadioDlg::UpdatePreview() {
  preview_->setTitle(caption_->text());
  preview_->setFont(font_.Font());
  QPalette palette = preview_->palette();
  palette.setColor(QPalette::Window, ToQColor(back_color_->Value()));
  palette.setColor(QPalette::WindowText, ToQColor(font_.Color->Value()));
  preview_->setPalette(palette);
  // Without this the group box would not paint the Window colour of its palette, and the chosen
  // background would not show.
  preview_->setAutoFillBackground(true);
  // Read without RejectEditValue, because this also runs while a number is half typed.
  const std::optional<int> width = StrToIntGrouped(ToEngineText(width_->text()));
  const std::optional<int> height = StrToIntGrouped(ToEngineText(height_->text()));
  // Until both numbers are positive the preview keeps its last size.
  if (width && *width > 0 && height && *height > 0) preview_->setFixedSize(*width, *height);
}

bool TRadioDlg::Apply() {
  MarkDocumentChanged();
  if (!TakePlace()) return false;
  const std::optional<int> width = ReadWholeNumber(width_);
  if (!width) return false;
  const std::optional<int> height = ReadWholeNumber(height_);
  if (!height) return false;
  // Takes in the statements still in the box, which otherwise reach rows_ when another button is
  // chosen or the number of buttons or columns changes.
  StoreShownStatements();
  // Runs once the numbers have passed, as it may create variables. The single suffix makes the
  // colour variable element 0 of the result.
  const std::optional<std::vector<int>> own = TakeName({".color"});
  if (!own) return false;
  Result.Caption = ToEngineText(caption_->text());
  Result.Buttons = rows_;
  // The button last chosen in the preview, even if just to edit its statements, becomes the chosen
  // one of the group.
  Result.ChosenIndex = preview_buttons_->checkedId();
  Result.Columns = columns_->value();
  font_.Take(Result);
  Result.BackColor = back_color_->Value();
  Result.ExecuteOnChange = execute_->isChecked();
  WriteBindings(Result);
  // 0 for a group without a name.
  Result.ColorVar = (*own)[0];
  Result.Bounds = {Left, Top, Left + *width, Top + *height};
  return true;
}

// --- Push buttons --------------------------------------------------------------------------------------

GlyphChoice GlyphOf(const PlotButtonRec& button) {
  // The order decides: transparent wins even when a picture file is set, and a file wins over the
  // plain and standard styles. A picture style without a file ends up as a standard icon.
  if (button.GlyphStyle == ButtonGlyph::Transparent) return GlyphChoice::Transparent;
  if (!button.PictureFile.empty()) return GlyphChoice::Picture;
  return button.GlyphStyle == ButtonGlyph::Plain ? GlyphChoice::Plain : GlyphChoice::StandardIcon;
}

ButtonDialog::ButtonDialog(const QString& caption, const PlotButtonRec& button, bool new_button,
                           bool transparent_choice)
    : ControlDialog(caption, new_button),
      Result(button),
      caption_label_(new QLabel("Caption:")),
      caption_(new QLineEdit),
      glyph_(new QComboBox),
      width_(new QLineEdit),
      height_(new QLineEdit) {
  caption_->setObjectName("Edit1");
  glyph_->setObjectName("GlyphIndB");
  width_->setObjectName("WidthE");
  height_->setObjectName("HeightE");
  // The items stand in the order of GlyphChoice, because Glyph() casts the index straight to it
  // and the constructor casts the other way.
  glyph_->addItems({"Plain button (no icon)", "Button with standard icon", "Button with picture"});
  if (transparent_choice) glyph_->addItem("Transparent button");
  auto* row = new QHBoxLayout;
  row->addWidget(caption_label_);
  row->addWidget(caption_, 1);
  Body()->addLayout(row);
  Body()->addWidget(glyph_);

  Left = button.Bounds.Left;
  Top = button.Bounds.Top;
  ReadBindings(button);
  last_glyph_ = GlyphOf(button);
  glyph_->setCurrentIndex(static_cast<int>(last_glyph_));
  // The one box serves both purposes: it shows the file name for a picture and the caption
  // otherwise.
  caption_->setText(ToQString(last_glyph_ == GlyphChoice::Picture ? button.PictureFile : button.Caption));
  width_->setText(QString::number(button.Bounds.Width()));
  height_->setText(QString::number(button.Bounds.Height()));
  FixCaption();
  // activated fires when the user picks an item, not on setCurrentIndex, so opening a dialog with
  // a picture button does not bring up the file choice.
  connect(glyph_, &QComboBox::activated, this, [this] { GlyphChanged(); });
  caption_->installEventFilter(this);
  // Place and size take up to four digits, as nothing else could be taken.
  auto* digits = new QRegularExpressionValidator(QRegularExpression("\\d{0,4}"), this);
  for (QLineEdit* box : {left_, top_, width_, height_}) box->setValidator(digits);
}

// With a picture, the caption box works as a button: clicking it or tabbing into it opens the file
// choice instead of letting the user type.
bool ButtonDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == caption_ && Glyph() == GlyphChoice::Picture) {
    // The focus that the dialog gives as it opens is not the user's entering the box.
    const bool entered = event->type() == QEvent::MouseButtonPress ||
                         (event->type() == QEvent::FocusIn &&
                          (static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason ||
                           static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason));
    if (entered) {
      ChoosePicture();
      // The click is used up here. A focus event is passed on, since the box must still see that
      // it has the focus.
      return event->type() == QEvent::MouseButtonPress;
    }
  }
  return ControlDialog::eventFilter(watched, event);
}

// Contains PlaceRow, so a dialog that uses it must not add PlaceRow as well.
QLayout* ButtonDialog::SizeRow() {
  auto* size = new QGroupBox("Size");
  auto* form = new QFormLayout(size);
  form->addRow("Width", width_);
  form->addRow("Height", height_);
  auto* row = new QHBoxLayout;
  row->addLayout(PlaceRow());
  row->addWidget(size);
  return row;
}

GlyphChoice ButtonDialog::Glyph() const { return static_cast<GlyphChoice>(glyph_->currentIndex()); }

void ButtonDialog::FixCaption() {
  const bool picture = Glyph() == GlyphChoice::Picture;
  caption_label_->setText(picture ? "Picture:" : "Caption:");
  // The box shows the file that will be taken, so that a cancelled choice leaves no caption posing as one.
  if (picture) caption_->setText(ToQString(Result.PictureFile));
}

// last_glyph_ still holds the former choice here, which tells whether the box showed a file name
// or a caption.
void ButtonDialog::GlyphChanged() {
  FixCaption();
  if (Glyph() == GlyphChoice::Picture) {
    ChoosePicture();
  } else if (last_glyph_ == GlyphChoice::Picture) {
    // Leaving the picture would otherwise keep its path as the button's caption. A change between
    // the other styles keeps the caption.
    caption_->clear();
  }
  last_glyph_ = Glyph();
}

void ButtonDialog::ChoosePicture() {
  const std::optional<Path> file =
      ChooseFileToOpen("Select the picture that will appear on the button", kPictureFilter);
  // After a cancel, Result.PictureFile and the size boxes stay as they were.
  if (!file) return;
  Result.PictureFile = TextFromPath(*file);
  const QImage picture(ToQString(Result.PictureFile));
  // The button takes on the picture's own size in pixels; the user can still change it in the
  // boxes.
  width_->setText(QString::number(picture.width()));
  height_->setText(QString::number(picture.height()));
  caption_->setText(ToQString(Result.PictureFile));
}

// The part of Apply that the push buttons share. Result is written after the entries have passed;
// the caller then adds the fields of its own kind.
bool ButtonDialog::TakeButton(bool width_height_bindings) {
  if (!TakePlace()) return false;
  const std::optional<int> width = ReadWholeNumber(width_);
  if (!width) return false;
  const std::optional<int> height = ReadWholeNumber(height_);
  if (!height) return false;
  if (!TakeName()) return false;
  // TakeName sets just the first two entries of PositionVar. For callers that ask for it, a named
  // button has the other two cleared here, before WriteBindings.
  if (width_height_bindings && !name_->text().trimmed().isEmpty()) PositionVar[2] = PositionVar[3] = 0;
  const bool picture = Glyph() == GlyphChoice::Picture;
  Result.Caption = picture ? std::string() : ToEngineText(caption_->text());
  // Caption and picture exclude each other. A file name left behind would make GlyphOf report a
  // picture the next time, whatever GlyphStyle says.
  if (!picture) Result.PictureFile.clear();
  switch (Glyph()) {
    case GlyphChoice::Plain:
      Result.GlyphStyle = ButtonGlyph::Plain;
      break;
    case GlyphChoice::StandardIcon:
      Result.GlyphStyle = ButtonGlyph::StandardIcon;
      break;
    case GlyphChoice::Picture:
      Result.GlyphStyle = ButtonGlyph::Picture;
      break;
    case GlyphChoice::Transparent:
      Result.GlyphStyle = ButtonGlyph::Transparent;
      break;
  }
  Result.Bounds = {Left, Top, Left + *width, Top + *height};
  WriteBindings(Result);
  return true;
}

// --- Show-plot buttons and plot pictures --------------------------------------------------------------

TDiagPlotButtonDlg::TDiagPlotButtonDlg(const PlotButtonRec& button, bool new_item, bool picture,
                                       bool maintain_aspect)
    : ButtonDialog("Show Plot Window Button", button, new_item, false),
      plots_(new QComboBox),
      as_button_(new QRadioButton("Add button to link to Plot window")),
      as_picture_(new QRadioButton("Show plot in Diagram window")),
      maintain_aspect_(new QCheckBox("Maintain aspect ratio of plot rectangle")),
      picture_group_(new QGroupBox) {
  plots_->setObjectName("PlotNameList");
  as_button_->setObjectName("doLinkRB");
  as_picture_->setObjectName("showPlotRB");
  maintain_aspect_->setObjectName("MaintainAspectCB");
  auto* choose = new QFormLayout;
  choose->addRow("Select Plot", plots_);
  // Inserted at the top, above the caption and glyph rows that ButtonDialog has already added.
  Body()->insertLayout(0, choose);
  Body()->insertWidget(1, as_button_);
  Body()->insertWidget(2, as_picture_);
  auto* picture_options = new QVBoxLayout(picture_group_);
  picture_options->addWidget(maintain_aspect_);
  Body()->addWidget(picture_group_);
  Body()->addLayout(SizeRow());

  for (int n = 1; n <= std::ssize(g_plots.PlotList); ++n)
    plots_->addItem(QString("%1. %2").arg(n).arg(ToQString(g_plots.PlotList[n - 1].Title)));
  // Tag holds the plot's number from 1, so it is one more than the index in the list.
  const bool known = button.Tag >= 1 && button.Tag <= plots_->count();
  plots_->setCurrentIndex(known ? button.Tag - 1 : 0);
  // A button whose plot has gone is offered to another plot, as a new one is.
  if (!known) {
    caption_->setText("Show plot");
    if (delete_) delete_->hide();
  }
  (picture ? as_picture_ : as_button_)->setChecked(true);
  maintain_aspect_->setChecked(maintain_aspect);
  // The choice between button and picture is open just for a new item; an existing one keeps its
  // kind.
  as_button_->setEnabled(new_item);
  as_picture_->setEnabled(new_item);
  // Height divided by width: 400 by 200 gives 0.5. A width of 0 is left out because of the
  // division.
  if (button.Bounds.Width() > 0) ratio_ = double(button.Bounds.Height()) / button.Bounds.Width();
  ShowCommon();
  // Called directly, as toggled is connected below and the setChecked above has therefore not led
  // here.
  ModeChanged();
  // The two radio buttons exclude each other, so this one signal reports a change in either
  // direction.
  connect(as_button_, &QRadioButton::toggled, this, [this] {
    if (as_button_->isChecked()) {
      // A link button gets a size of its own, as that of a plot frame would not suit it.
      width_->setText("75");
      height_->setText("25");
    } else {
      TakeFrameSize();
    }
    ModeChanged();
  });
  connect(plots_, &QComboBox::activated, this, [this] {
    if (!AsButton()) TakeFrameSize();
  });
  // Reacts when an entry is finished, not at each digit, so a half-typed width does not alter the
  // height. The setText in KeepRatio does not fire this signal, so the two boxes do not call each
  // other.
  connect(width_, &QLineEdit::editingFinished, this, [this] { KeepRatio(true); });
  connect(height_, &QLineEdit::editingFinished, this, [this] { KeepRatio(false); });
}

bool TDiagPlotButtonDlg::AsButton() const { return as_button_->isChecked(); }
bool TDiagPlotButtonDlg::MaintainAspect() const { return maintain_aspect_->isChecked(); }

void TDiagPlotButtonDlg::ModeChanged() {
  picture_group_->setVisible(!AsButton());
  glyph_->setVisible(AsButton());
  caption_label_->setVisible(AsButton());
  caption_->setVisible(AsButton());
}

// Takes over size and ratio from the chosen plot's frame, which replaces numbers typed before.
void TDiagPlotButtonDlg::TakeFrameSize() {
  const int plot = plots_->currentIndex();
  if (plot < 0 || plot >= std::ssize(g_plots.PlotList)) return;
  const SmallRectRec& frame = g_plots.PlotList[plot].Settings.Frame;
  width_->setText(QString::number(frame.Width()));
  height_->setText(QString::number(frame.Height()));
  if (frame.Width() > 0) ratio_ = double(frame.Height()) / frame.Width();
}

// Works out the other side from the one just edited: with a ratio of 0.5, a width of 300 gives a
// height of 150, and a height of 100 gives a width of 200. A ratio that is not positive is turned
// away first, as one branch divides by it.
void TDiagPlotButtonDlg::KeepRatio(bool width_changed) {
  if (AsButton() || !MaintainAspect() || ratio_ <= 0) return;
  const std::optional<int> width = StrToIntGrouped(ToEngineText(width_->text()));
  const std::optional<int> height = StrToIntGrouped(ToEngineText(height_->text()));
  if (width_changed && width) height_->setText(QString::number(std::lround(*width * ratio_)));
  if (!width_changed && height) width_->setText(QString::number(std::lround(*height / ratio_)));
}

bool TDiagPlotButtonDlg::Apply() {
  if (!TakeButton(false)) return false;
  // With no plot in the list the index is -1 and Tag becomes 0, which the constructor treats as an
  // unknown plot.
  Result.Tag = plots_->currentIndex() + 1;
  MarkDocumentChanged();
  return true;
}

// --- Calculate buttons ---------------------------------------------------------------------------------

namespace {

// Solve Table, Min/Max Table and Uncert.Table, by their place in the dialog.
bool SolvesATable(int action) { return action == 1 || action == 3 || action == 5; }

}  // namespace

// Item 0 stands for all tables and item n for the n-th one, which is the numbering stored as
// TableNo. Without any table there is a single item.
void FillParametricTableChoices(QComboBox& box, int stored_choice, bool table_action) {
  const TableList& tables = TablesOf(TableKind::Parametric);
  if (tables.Tables.IsEmpty()) {
    box.addItem("No Parametric Table");
  } else {
    box.addItem("All Parametric Tables");
    for (const TableRec& table : tables.Tables) box.addItem(ToQString(table.TableName));
    box.setCurrentIndex(tables.CurrentTable);
  }
  // With one table the list has two items that mean the same, so a choice is offered from two
  // tables on.
  box.setEnabled(box.count() > 2);
  // The stored choice counts for an action on tables alone; for the others the current table stays
  // selected. A number beyond the list, as after tables were deleted, falls back to item 0.
  if (table_action)
    box.setCurrentIndex(stored_choice >= 0 && stored_choice < box.count() ? stored_choice : 0);
}

TCalcButtonDlg::TCalcButtonDlg(const PlotButtonRec& button, bool new_button)
    : ButtonDialog("Calculate Button Characteristics", button, new_button, false),
      action_(new QButtonGroup(this)),
      tables_(new QComboBox),
      skip_(new QCheckBox("Skip confirmations")) {
  tables_->setObjectName("TableIDBox");
  skip_->setObjectName("SkipConfirmsCB");
  auto* actions = new QGroupBox("Action");
  auto* grid = new QGridLayout(actions);
  // The place in this list is the button's id, is stored as Tag and is what SolvesATable tests, so
  // the order must not change.
  const char* const names[] = {"Solve",         "Solve Table", "Min/Max",
                               "Min/Max Table", "Uncertainty", "Uncert.Table"};
  for (int i = 0; i < 6; ++i) {
    auto* choice = new QRadioButton(names[i]);
    action_->addButton(choice, i);
    grid->addWidget(choice, i, 0);
  }
  grid->addWidget(tables_, 1, 1);
  Body()->addWidget(actions);
  Body()->addWidget(skip_);
  Body()->addLayout(SizeRow());

  // Keeps a Tag outside 0 to 5 from asking for a radio button that does not exist: -1 becomes 0,
  // Solve.
  const int action = std::clamp(button.Tag, 0, 5);
  FillParametricTableChoices(*tables_, button.TableNo, SolvesATable(action));
  action_->button(action)->setChecked(true);
  skip_->setChecked(button.SkipConfirmations);
  ShowCommon();
  ActionChanged();
  connect(action_, &QButtonGroup::idClicked, this, [this] { ActionChanged(); });
  // When Delete is pressed, caption and action in Result go back to those of a plain Solve button.
  connect(Buttons(), &QDialogButtonBox::clicked, this, [this](QAbstractButton* pressed) {
    if (Buttons()->buttonRole(pressed) != QDialogButtonBox::DestructiveRole) return;
    Result.Caption = "Calculate";
    Result.Tag = 0;
  });
}

// Shows the table list beside the chosen action and hides it for actions without a table. The
// constructor calls it as well, because setChecked does not fire idClicked.
void TCalcButtonDlg::ActionChanged() {
  const int action = action_->checkedId();
  const bool table = SolvesATable(action);
  tables_->setVisible(table);
  if (table) {
    // The cast holds because the list lives in the Action box, whose layout is the grid made in
    // the constructor.
    auto* grid = static_cast<QGridLayout*>(tables_->parentWidget()->layout());
    // Taken out of its old cell first, so that the grid holds the list just once.
    grid->removeWidget(tables_);
    grid->addWidget(tables_, action, 1);
  }
  skip_->setEnabled(action <= 3);
  // The two uncertainty actions, 4 and 5, cannot skip confirmations. Clearing the box as well
  // makes Apply store false for them.
  if (action > 3) skip_->setChecked(false);
}

bool TCalcButtonDlg::Apply() {
  // True asks for the third and fourth entries of PositionVar to be cleared when the button has a
  // name.
  if (!TakeButton(true)) return false;
  Result.Tag = action_->checkedId();
  Result.TableNo = tables_->currentIndex();
  Result.SkipConfirmations = skip_->isChecked();
  MarkDocumentChanged();
  return true;
}

// --- Print buttons -------------------------------------------------------------------------------------

TPrintButtonDlg::TPrintButtonDlg(const PlotButtonRec& button, bool new_button)
    : ButtonDialog("Print Button Characteristics", button, new_button, false),
      at_once_(new QRadioButton("Print Diagram Window with no confirmation")) {
  auto* action = new QGroupBox("Action");
  auto* column = new QVBoxLayout(action);
  auto* dialog = new QRadioButton("Bring up Print Dialog Window");
  column->addWidget(at_once_);
  column->addWidget(dialog);
  (button.ActionOption == 0 ? at_once_ : dialog)->setChecked(true);
  Body()->addWidget(action);
  Body()->addLayout(SizeRow());
  ShowCommon();
  // Delete puts the caption and the option in Result back to their defaults.
  connect(Buttons(), &QDialogButtonBox::clicked, this, [this](QAbstractButton* pressed) {
    if (Buttons()->buttonRole(pressed) != QDialogButtonBox::DestructiveRole) return;
    Result.Caption = "Print";
    Result.ActionOption = 0;
  });
}

bool TPrintButtonDlg::Apply() {
  if (!TakeButton(false)) return false;
  // 0 prints at once and 1 brings up the dialog, the same coding the constructor reads.
  Result.ActionOption = at_once_->isChecked() ? 0 : 1;
  MarkDocumentChanged();
  return true;
}

// --- Help buttons --------------------------------------------------------------------------------------

THelpButtonInfoDlg::THelpButtonInfoDlg(const PlotButtonRec& button, bool new_button)
    : ButtonDialog("Help Button Information", button, new_button, false), help_file_(new QLineEdit) {
  help_file_->setObjectName("Edit2");
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Help File Name:"));
  row->addWidget(help_file_, 1);
  auto* browse = new QPushButton("Browse");
  row->addWidget(browse);
  Body()->addLayout(row);
  Body()->addLayout(SizeRow());
  help_file_->setText(ToQString(button.Target));
  // OK is held back while the file name is empty. It is also called once by hand below, for the
  // text set before the connection.
  const auto enable_ok = [this] {
    Buttons()->button(QDialogButtonBox::Ok)->setEnabled(!help_file_->text().isEmpty());
  };
  connect(help_file_, &QLineEdit::textChanged, this, enable_ok);
  enable_ok();
  connect(browse, &QPushButton::clicked, this, [this] {
    const std::optional<Path> file =
        ChooseFileToOpen("Browse for help file",
                         "Help files (*.hlp);;Text files (*.txt);;HTML files (*.htm);;All files (*.*)");
    if (!file) return;
    // The folder of the chosen file joins the search directories.
    AddSearchDirectory(file->parent_path());
    help_file_->setText(ToQString(TextFromPath(*file)));
  });
  ShowCommon();
}

bool THelpButtonInfoDlg::Apply() {
  if (!TakeButton(true)) return false;
  const std::string file(Trim(ToEngineText(help_file_->text())));
  // Blanks alone leave OK enabled but are trimmed to nothing here; the former target then stays.
  if (!file.empty()) Result.Target = file;
  MarkDocumentChanged();
  return true;
}

// --- Save and load buttons -----------------------------------------------------------------------------

TLoadSaveButtonInfoDlg::TLoadSaveButtonInfoDlg(const PlotButtonRec& button, bool new_button)
    : ButtonDialog(
          button.Action == ButtonAction::SaveInputs ? "Save Button Information" : "Load Button Information",
          button, new_button, false) {
  auto* row = new QHBoxLayout;
  auto* label = new QLabel("FileName$");
  auto* file = new QLineEdit(ToQString(button.Target));
  file->setObjectName("FileName");
  // The file name is shown but not edited here. Naming the button binds a string variable instead,
  // which is why the label is underlined once there is a name.
  file->setEnabled(false);
  row->addWidget(label);
  row->addWidget(file, 1);
  Body()->addLayout(row);
  Body()->addLayout(SizeRow());
  UnderlineWhenNamed(label);
  ShowCommon();
}

bool TLoadSaveButtonInfoDlg::Apply() {
  if (!TakeButton(true)) return false;
  const std::string name = ToEngineText(name_->text().trimmed());
  // For these buttons ActionOption holds a variable number: the name "store" binds
  // store.filename$, and 0 means no variable.
  Result.ActionOption = name.empty() ? 0 : BindVariable(name + ".filename$");
  MarkDocumentChanged();
  return true;
}

// --- Link buttons --------------------------------------------------------------------------------------

TDiagLinkButtonDlg::TDiagLinkButtonDlg(const PlotButtonRec& button, bool new_button)
    : ButtonDialog("Link Button Properties", button, new_button, true),
      kinds_(new QButtonGroup(this)),
      external_(new QLineEdit),
      document_(new QLineEdit),
      variant_(new QSpinBox),
      child_(new QComboBox),
      macro_(new QLineEdit),
      lookup_(new QComboBox),
      icon_(new QComboBox) {
  document_->setPlaceholderText("*.ZOR");
  macro_->setPlaceholderText("*.EMF : Par1, Par2, ....");
  variant_->setRange(1, 100);
  icon_->setObjectName("ImageBox");
  icon_->setIconSize(QSize(24, 24));
  for (int index = 0; index < kDiagramImageCount; ++index) icon_->addItem(DiagramImage(index), QString());
  lookup_->addItems({"Prompt for *.LKT files", "Prompt for *.TXT files", "Prompt for *.CSV files",
                     "Prompt for any file (*.*)"});
  // Item 0 is the main window, so the hot area at index i in the list is item i + 1.
  child_->addItem("Main Diagram Window");
  for (const HotAreaRec& area : g_diagram.HotAreaList) child_->addItem(ToQString(area.Name));

  auto* links = new QGroupBox("Link");
  auto* grid = new QGridLayout(links);
  const char* const names[] = {"Start External Program", "Open ZOR File",        "Open Distributable File",
                               "Open Child Window",      "Play Macro (adapted)", "Open Lookup File"};
  // In the order of the kinds 1 to 6, like the names above; KindChosen has the same list, and the
  // two must agree.
  QWidget* operands[] = {external_, document_, variant_, child_, macro_, lookup_};
  for (int kind = 1; kind <= 6; ++kind) {
    auto* choice = new QRadioButton(names[kind - 1]);
    kinds_->addButton(choice, kind);
    grid->addWidget(choice, kind - 1, 0);
    grid->addWidget(operands[kind - 1], kind - 1, 1);
  }
  for (const int kind : kBrowsedKinds) {
    auto* browse = new QPushButton("Browse");
    browse->setObjectName(kind == 1 ? "BrowseExt" : kind == 2 ? "BrowseZOR" : "BrowseEMF");
    connect(browse, &QPushButton::clicked, this, [this, kind] { Browse(kind); });
    grid->addWidget(browse, kind - 1, 2);
    browse_[kind] = browse;
  }
  // Without hot areas there is no child window to open, so this kind cannot be picked.
  if (g_diagram.HotAreaList.empty()) kinds_->button(4)->setEnabled(false);
  Body()->addWidget(links);
  icon_row_ = new QFormLayout;
  icon_row_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);  // as wide as an image
  icon_row_->addRow("Icon", icon_);
  Body()->addLayout(icon_row_);
  Body()->addLayout(SizeRow());

  int kind = static_cast<int>(button.ActionOption);
  // A new button, or one with a kind outside 1 to 6, starts as a link to an external program.
  if (new_button || kind < 1 || kind > 6) {
    kind = 1;
    if (new_button) caption_->setText("Link");
  }
  const QString target = ToQString(button.Target);
  switch (kind) {
    case 1:
      external_->setText(target);
      break;
    case 2:
      document_->setText(target);
      break;
    case 3:
      // Text that is no number reads as 0, which the range of the spin box lifts to 1.
      variant_->setValue(target.toInt());
      break;
    case 4:
      // The stored number may lie beyond the list when there are fewer hot areas than before, and
      // is then brought to the last item.
      child_->setCurrentIndex(std::clamp(target.toInt(), 0, child_->count() - 1));
      break;
    case 5:
      macro_->setText(target);
      break;
    case 6: {
      const QStringList masks = {"*.LKT", "*.TXT", "*.CSV", "*.*"};
      lookup_->setCurrentIndex(std::max<int>(0, masks.indexOf(target.toUpper())));
      // A mask that is not in the list gives -1 and is shown as the first item.
      break;
    }
  }
  // Pictures are stored with the icon index -1, which is shown here as the first image.
  icon_->setCurrentIndex(button.IconIndex >= 0 && button.IconIndex < kDiagramImageCount ? button.IconIndex
                                                                                        : 0);
  kinds_->button(kind)->setChecked(true);
  // Called by hand, because setChecked does not fire idClicked.
  KindChosen(kind);
  ShowCommon();
  ShowGlyphOptions();
  connect(kinds_, &QButtonGroup::idClicked, this, [this](int chosen) { KindChosen(chosen); });
  connect(lookup_, &QComboBox::activated, this, [this] {
    kinds_->button(6)->setChecked(true);
    KindChosen(6);
  });
  connect(glyph_, &QComboBox::activated, this, [this] {
    // Hide follows the glyph: choosing the transparent button checks it, and any other choice by
    // the user unchecks it, even if it was checked before.
    hide_->setChecked(Glyph() == GlyphChoice::Transparent);
    ShowGlyphOptions();
  });
}

// A picture has no standard image, and a transparent button is always hidden in run mode.
void TDiagLinkButtonDlg::ShowGlyphOptions() {
  hide_->setVisible(Glyph() != GlyphChoice::Transparent);
  icon_row_->setRowVisible(icon_, Glyph() != GlyphChoice::Picture);
}

// Leaves just the chosen kind's operand and Browse button enabled. The other operands keep their
// contents, so switching back loses nothing.
void TDiagLinkButtonDlg::KindChosen(int kind) {
  QWidget* operands[] = {external_, document_, variant_, child_, macro_, lookup_};
  for (int i = 1; i <= 6; ++i) operands[i - 1]->setEnabled(i == kind);
  for (const int browsed : kBrowsedKinds) browse_[browsed]->setEnabled(browsed == kind);
}

void TDiagLinkButtonDlg::Browse(int kind) {
  const QString filter = kind == 1   ? "Applications (*.EXE);;All files (*.*)"
                         : kind == 2 ? "ZOR files (*.ZOR)"
                                     : "ZOR Macro files (*.EMF)";
  const std::optional<Path> file = ChooseFileToOpen("Browse", filter);
  if (!file) return;
  AddSearchDirectory(file->parent_path());
  QLineEdit* box = kind == 1 ? external_ : kind == 2 ? document_ : macro_;
  box->setText(ToQString(TextFromPath(*file)));
}

bool TDiagLinkButtonDlg::Apply() {
  if (!TakeButton(false)) return false;
  const int kind = kinds_->checkedId();
  // The kind is stored as its number from 1 to 6, and Target is text whose meaning depends on it.
  Result.ActionOption = kind;
  switch (kind) {
    case 1:
      Result.Target = ToEngineText(external_->text());
      break;
    case 2:
      Result.Target = ToEngineText(document_->text());
      break;
    case 3:
      Result.Target = std::to_string(variant_->value());
      break;
    case 4:
      // Stored as the index in the list: "0" is the main window and "2" the second hot area. It is
      // a position, not a name, so it depends on the order of the areas.
      Result.Target = std::to_string(child_->currentIndex());
      break;
    case 5:
      Result.Target = ToEngineText(macro_->text());
      break;
    case 6:
      // The masks stand in the order of the items in lookup_, and the constructor looks them up in
      // the same order.
      Result.Target = std::array{"*.LKT", "*.TXT", "*.CSV", "*.*"}[lookup_->currentIndex()];
      break;
  }
  // -1 marks a picture, which has no standard image. The chosen icon is kept for the standard
  // style alone; plain and transparent buttons store 0.
  Result.IconIndex = Glyph() == GlyphChoice::Picture        ? -1
                     : Glyph() == GlyphChoice::StandardIcon ? icon_->currentIndex()
                                                            : 0;
  Result.Tag = -1;
  MarkDocumentChanged();
  return true;
}

}  // namespace zor
