/*
 * Runs the dialog that makes, changes or deletes one diagram text item, or changes the look of
 * several selected ones. The constructor takes a backup for Undo and a copy of the text list for
 * Cancel, then settles the mode. The kind, the variable and the font size go into the item while
 * the dialog is open, and the rest is written by ApplyItem, so reject puts the whole list back.
 * Items live in a vector that grows and is reordered, so the dialog keeps the id and looks the
 * item up through Current.
 */
#include "desktop/diagram/text_dialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include "desktop/diagram/diagram_form.h"
#include "desktop/toolkit/allowed_strings_dialog.h"
#include "desktop/toolkit/color_panel.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/dialog.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/rich_text_document.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/number_format.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/sentinels.h"
#include "engine/core/string_table.h"
#include "engine/diagram/selection.h"
#include "engine/diagram/text_item.h"
#include "engine/diagram/text_lists.h"
#include "engine/documents/rich_text.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/names.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr int kDiagramTextHelpTopic = 245;

// Stands in the data of a list row where the other rows hold a variable number. ListBox1Click
// compares against it to ask for a new name.
constexpr int kNewStringEntry = -999;
constexpr int kMinFontSize = 6;
constexpr int kMaxFontSize = 99;
// A name's position is what an item stores as its FontIndex, so a change of order would change the
// font of existing items.
const char* const kFontNames[] = {"Default",           "Arial",        "Times New Roman",
                                  "Courier New",       "Symbol",       "Century SchoolBk",
                                  "Bookman Old Style", "MS Sans Serif"};
const QString kNewStringVariable = "*** New String Variable ***";

// The Symbol-font letters of the three grids, in the order of their cells.
constexpr std::string_view kGreekLetters = "abgdezhqiklmnxoprstufcyw";
constexpr unsigned char kUsefulSymbols[] = {177, 165, 213, 229, 242, 168, 176, 182, 183, 185, 187,
                                            163, 171, 172, 173, 174, 175, 179, 219, 222, 208};
// The one cell of the third grid whose character is inserted bare, without the "\s" code around
// it.
constexpr int kDegreeCell = 6;
// Must equal the number of entries in kUsefulSymbols. With the three accents it fills the 24 cells
// that ShowSymbolGrid lays out.
constexpr int kAccentCells = 21;  // the last three cells give a dot, a bar and a hat

// In the order of the bindings array in BindName, which pairs the two by index.
const char* const kSuffixes[] = {".left", ".top", ".color", ".hide"};

VariableRec* MainVariable(int number) { return MainModule().Variables.Find(number); }

// FindVariable gives 0 for an unknown name, and only then is a variable made. Two items given the
// same name therefore share their variables.
int BindVariable(const std::string& name) {
  if (const int number = FindVariable(MainModule(), name)) return number;
  return NewVariable(MainModule(), name);
}

// The part of the ".left" variable's name before the suffix: the item's name.
QString ItemName(const DiagramTextRec& item) {
  // An item bound to "Pump.left" gives "Pump". Without a variable, or without the suffix in its
  // name, the result is empty.
  const VariableRec* left = MainVariable(item.LeftVar);
  if (!left) return {};
  const size_t at = FindNoCase(left->Name, ".LEFT");
  return at == std::string::npos ? QString() : ToQString(left->Name.substr(0, at));
}

// "12" and "12.0" pass, while "12.5" and "40000" are refused. The limit is the largest signed
// 16-bit number, and a NaN is refused because it differs from its own truncation.
std::optional<int> ReadInteger(QLineEdit* edit) {
  const std::optional<Real> value = TextToNumber(ToEngineText(edit->text()));
  if (!value || *value != std::trunc(*value) || std::abs(*value) > 32767) return std::nullopt;
  return static_cast<int>(*value);
}

}  // namespace

TDiagTextDlg::TDiagTextDlg(TDiagramForm& window, DiagramItemId item)
    : TDlgForm("Diagram Text Item", QDialogButtonBox::Ok | QDialogButtonBox::Cancel),
      window_(window),
      current_(item) {
  SetHelpTopic(*this, kDiagramTextHelpTopic);
  // Taken before any item is added or changed, so that Undo goes back to the diagram as it was
  // before the dialog.
  MakeBackup(g_diagram, window.WindowNo(), window.ClientSize().width(), window.ClientSize().height());
  BuildControls();
  list_copy_ = g_diagram.TextList;

  const auto selected = std::count_if(
      g_diagram.TextList.begin(), g_diagram.TextList.end(),
      [&](const DiagramTextRec& text) { return text.Selected && text.WindowNo == window.WindowNo(); });
  // One selected item is not enough for this mode: the dialog then works on the item it was given.
  several_ = selected >= 2;
  if (several_) {
    setWindowTitle("Change Selected Diagram Text Items");
    const auto first = std::find_if(
        g_diagram.TextList.begin(), g_diagram.TextList.end(),
        [&](const DiagramTextRec& text) { return text.Selected && text.WindowNo == window.WindowNo(); });
    current_ = first->Id;
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             type_group_, position_group_, apply_button_, delete_button_, edit_button_, draw_subs_,
             text_edit_, variable_group_, tab_edit_, tab_label_, name_group_, format_group_})
      hidden->hide();
    horizontal_->setEnabled(false);
    vertical_->setEnabled(false);
    // The first selected item fills the controls and is kept as the reference: ApplyToSelected
    // passes on only what differs from it.
    opening_ = *first;
    LoadFromItem(*first);
    return;
  }
  // An id that is not in the list asks for a new item.
  new_item_ = !FindText(g_diagram, current_);
  if (new_item_) {
    // The placeholder joins the diagram at once, so that the handlers have an item to work on
    // before anything is applied.
    current_ = NewDiagramText(g_diagram, kNewTextPlaceholder, TextItemKind::Static, window.WindowNo()).Id;
    delete_button_->hide();
    apply_button_->setText("New");
    formatted_rb_->setEnabled(true);
    // The copy for Cancel must not hold the placeholder. Dropping the last entry relies on the new
    // item being at the end of the list.
    list_copy_ = g_diagram.TextList;
    list_copy_.pop_back();
  } else {
    setWindowTitle("Modify Diagram Text Item");
    apply_button_->hide();
  }
  opening_ = *Current();
  // Without a variable there is nothing to put out. An input stays possible, as its list can make
  // a new string variable.
  output_rb_->setEnabled(MainModule().VariableCount() > 0);
  FillList();
  LoadFromItem(*Current());
}

TDiagTextDlg::~TDiagTextDlg() {
  // What the dialog left above or left of the window comes back into sight.
  for (DiagramTextRec& item : g_diagram.TextList) {
    // Right and Bottom move first, since they need the old Left and Top. Left -20 with Right 80
    // becomes 5 and 80 + 25 = 105, so the width stays 100. An unmeasured side is a mark, not a
    // coordinate, and is left alone.
    if (item.WindowNo != window_.WindowNo()) continue;
    if (item.Bounds.Left < 0) {
      if (item.Bounds.Right != kUnmeasuredDiagramText) item.Bounds.Right += 5 - item.Bounds.Left;
      item.Bounds.Left = 5;
    }
    if (item.Bounds.Top < 0) {
      if (item.Bounds.Bottom != kUnmeasuredDiagramText) item.Bounds.Bottom += 5 - item.Bounds.Top;
      item.Bounds.Top = 5;
    }
  }
  // Drawn objects and controls too: what was selected before the dialog opened is done with.
  DiagramSelection none;
  UnselectAll(g_diagram, none, window_.WindowNo());
  window_.UnselectAll();
}

// The pointer holds only until the list grows, shrinks or is reordered, so fetch it again after
// such a step.
DiagramTextRec* TDiagTextDlg::Current() const { return FindText(g_diagram, current_); }

// Formatted text has no kind of its own here and gives Static, so ApplyItem looks at its radio
// button first.
TextItemKind TDiagTextDlg::Kind() const {
  if (input_rb_->isChecked()) return TextItemKind::Input;
  if (output_rb_->isChecked()) return TextItemKind::Output;
  return TextItemKind::Static;
}

const VariableRec* TDiagTextDlg::ChosenVariable() const {
  const QListWidgetItem* entry = list_box_->currentItem();
  return entry ? MainVariable(entry->data(Qt::UserRole).toInt()) : nullptr;
}

// Radio buttons and check boxes are connected through clicked, which setChecked does not emit.
// Filling the controls from an item thus runs no handler, and LoadFromItem has to call ChooseKind
// and SetStringList itself. The name box uses textChanged, which setText does emit, so the
// captions that NameEditChange underlines must exist by then.
void TDiagTextDlg::BuildControls() {
  text_rb_ = new QRadioButton("&Text");
  input_rb_ = new QRadioButton("&Input variable");
  output_rb_ = new QRadioButton("&Output variable");
  formatted_rb_ = new QRadioButton("&Formatted text");
  formatted_rb_->setEnabled(false);
  rich_edit_ = new QTextEdit;
  rich_edit_->hide();
  type_group_ = new QGroupBox("Type");
  auto* types = new QHBoxLayout(type_group_);
  for (QRadioButton* button : {text_rb_, input_rb_, output_rb_, formatted_rb_}) types->addWidget(button);
  connect(formatted_rb_, &QRadioButton::clicked, this, [this] { ChooseFormattedText(); });
  connect(text_rb_, &QRadioButton::clicked, this, [this] { ChooseKind(TextItemKind::Static); });
  connect(input_rb_, &QRadioButton::clicked, this, [this] { ChooseKind(TextItemKind::Input); });
  connect(output_rb_, &QRadioButton::clicked, this, [this] { ChooseKind(TextItemKind::Output); });

  text_edit_ = new QLineEdit("New Text");
  format_group_ = new QGroupBox;
  auto* formats = new QHBoxLayout(format_group_);
  formats->setContentsMargins(0, 0, 0, 0);
  const auto add_format = [&](const QString& caption, std::function<void()> run) {
    auto* button = new QToolButton;
    button->setText(caption);
    connect(button, &QToolButton::clicked, this, std::move(run));
    formats->addWidget(button);
    return button;
  };
  // Wraps the selected part of the text: "2" becomes "\d2\".
  add_format("Subscript", [this] { InsertCode("\\d", "\\"); });
  add_format("Superscript", [this] { InsertCode("\\u", "\\"); });
  add_format(QString::fromUtf16(u"\u03b4 \u03c9 \u03b8"), [this] { ShowSymbolGrid(0); });
  add_format(QString::fromUtf16(u"\u0394 \u03a9 \u0398"), [this] { ShowSymbolGrid(1); });
  add_format(SymbolToUnicode("\xA5 \xB6 \xAB"), [this] { ShowSymbolGrid(2); });
  formats->addStretch();

  variable_group_ = new QGroupBox("Select input variable");
  list_box_ = new QListWidget;
  hide_arrays_ = new QCheckBox("Hide array variables");
  show_name_ = new QCheckBox("Include variable name");
  show_units_ = new QCheckBox("Include units");
  edit_button_ = new QPushButton("Edit");
  draw_subs_ = new QCheckBox("Format display");
  tab_label_ = new QLabel("Tab order");
  tab_edit_ = new QSpinBox;
  auto* variables = new QGridLayout(variable_group_);
  variables->addWidget(list_box_, 0, 0, 6, 1);
  variables->addWidget(hide_arrays_, 6, 0);
  variables->addWidget(show_name_, 0, 1, 1, 2);
  variables->addWidget(show_units_, 1, 1);
  variables->addWidget(edit_button_, 1, 2);
  variables->addWidget(draw_subs_, 2, 1, 1, 2);
  variables->addWidget(tab_label_, 3, 1);
  variables->addWidget(tab_edit_, 3, 2);
  connect(list_box_, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  connect(hide_arrays_, &QCheckBox::clicked, this, [this] { FillList(); });
  connect(show_units_, &QCheckBox::clicked, this, [this] { SetStringList(); });
  connect(edit_button_, &QPushButton::clicked, this, [this] { EditStrings(); });

  font_box_ = new QComboBox;
  for (const char* name : kFontNames) font_box_->addItem(name);
  size_edit_ = new QLineEdit("10");
  size_edit_->setMaximumWidth(50);
  // The size goes straight into the item, because ApplyTo does not read this box. A new size makes
  // the measured extent wrong, so Right and Bottom get the unmeasured mark.
  connect(size_edit_, &QLineEdit::editingFinished, this, [this] {
    DiagramTextRec* item = Current();
    const std::optional<int> size = ReadInteger(size_edit_);
    if (!size || *size < kMinFontSize || *size > kMaxFontSize) return RejectEditValue(size_edit_);
    if (item) {
      item->FontSize = *size;
      item->Bounds.Right = item->Bounds.Bottom = kUnmeasuredDiagramText;
    }
  });
  bold_ = new QCheckBox("Bold");
  italic_ = new QCheckBox("Italic");
  underline_ = new QCheckBox("Underline");
  opaque_ = new QCheckBox("Background");
  frame_ = new QCheckBox("Frame text");
  hide_ = new QCheckBox("Hide");
  horizontal_ = new QRadioButton("Horizontal");
  vertical_ = new QRadioButton("Vertical");
  // The panel's callback ticks Background, as a fill colour has no use without it. Unticking
  // Background in turn sets the fill back to white.
  fill_color_ = new ColorPanel([this] { opaque_->setChecked(true); });
  fill_color_->setObjectName("FillColorBox");
  text_color_ = new ColorPanel;
  text_color_->setObjectName("TextColorBox");
  color_label_ = new QLabel("Color");
  color_label_->setBuddy(text_color_);
  auto* fill_label = new QLabel("Fill");
  fill_label->setBuddy(fill_color_);
  auto* colors = new QHBoxLayout;
  colors->addWidget(color_label_);
  colors->addWidget(text_color_);
  colors->addWidget(fill_label);
  colors->addWidget(fill_color_);
  connect(opaque_, &QCheckBox::clicked, this, [this](bool on) {
    if (!on) fill_color_->SetValue(kWhite);
  });

  auto* look = look_group_ = new QGroupBox("Appearance");
  auto* looks = new QGridLayout(look);
  looks->addWidget(font_box_, 0, 0, 1, 2);
  looks->addWidget(new QLabel("Size"), 0, 2);
  looks->addWidget(size_edit_, 0, 3);
  looks->addWidget(bold_, 1, 0);
  looks->addWidget(italic_, 1, 1);
  looks->addWidget(underline_, 1, 2);
  looks->addWidget(opaque_, 2, 0);
  looks->addWidget(frame_, 2, 1);
  looks->addWidget(hide_, 2, 2);
  looks->addWidget(horizontal_, 3, 0);
  looks->addWidget(vertical_, 3, 1);
  looks->addLayout(colors, 4, 0, 1, 4);

  position_group_ = new QGroupBox("Location (pixels)");
  left_edit_ = new QLineEdit;
  top_edit_ = new QLineEdit;
  auto* positions = new QHBoxLayout(position_group_);
  left_label_ = new QLabel("Left");
  top_label_ = new QLabel("Top");
  positions->addWidget(left_label_);
  positions->addWidget(left_edit_);
  positions->addWidget(top_label_);
  positions->addWidget(top_edit_);

  name_group_ = new QGroupBox("Name");
  name_edit_ = new QLineEdit;
  // The names of the controls that a caller or a test reaches for.
  text_edit_->setObjectName("TextEdit");
  size_edit_->setObjectName("SizeV");
  name_edit_->setObjectName("NameEdit");
  left_edit_->setObjectName("LeftEdit");
  top_edit_->setObjectName("TopEdit");
  (new QHBoxLayout(name_group_))->addWidget(name_edit_);
  connect(name_edit_, &QLineEdit::textChanged, this, [this] { NameEditChange(); });

  auto* lower = new QHBoxLayout;
  lower->addWidget(position_group_);
  lower->addWidget(name_group_);

  Body()->addWidget(type_group_);
  Body()->addWidget(text_edit_);
  Body()->addWidget(format_group_);
  Body()->addWidget(variable_group_);
  Body()->addWidget(rich_edit_, 1);
  Body()->addWidget(look);
  Body()->addLayout(lower);

  apply_button_ = Buttons()->addButton("Apply", QDialogButtonBox::ActionRole);
  delete_button_ = Buttons()->addButton("Delete", QDialogButtonBox::DestructiveRole);
  // Without this, Enter could press these buttons while they have the focus instead of the
  // dialog's default button.
  apply_button_->setAutoDefault(false);
  delete_button_->setAutoDefault(false);
  connect(apply_button_, &QPushButton::clicked, this, [this] { ApplyClick(); });
  connect(delete_button_, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
}

// Fills the controls from an item. The shared look comes first; with several items selected it
// stops there, because the controls for text, kind and variable are hidden.
void TDiagTextDlg::LoadFromItem(const DiagramTextRec& item) {
  left_edit_->setText(QString::number(item.Bounds.Left));
  top_edit_->setText(QString::number(item.Bounds.Top));
  if (!new_item_) name_edit_->setText(ItemName(item));
  text_color_->SetValue(item.TextColor);
  fill_color_->SetValue(item.FillColor);
  size_edit_->setText(QString::number(item.FontSize));
  // A stored index outside the list of names falls to its nearest end instead of leaving the box
  // without a choice.
  font_box_->setCurrentIndex(std::clamp(item.FontIndex, 0, font_box_->count() - 1));
  const FontStyle style = UnpackFontStyle(item.FontStyle);
  bold_->setChecked(style.Bold);
  italic_->setChecked(style.Italic);
  underline_->setChecked(style.Underline);
  opaque_->setChecked(item.Opaque);
  frame_->setChecked(item.Framed);
  hide_->setChecked(item.Hidden && !new_item_);
  show_units_->setChecked(item.ShowUnits);
  show_name_->setChecked(item.ShowName);
  if (several_) return;
  if (item.Kind == TextItemKind::Static) {
    text_rb_->setChecked(true);
    if (!new_item_) text_edit_->setText(ToQString(item.Text));
    (item.Orientation == TextOrientation::Vertical ? vertical_ : horizontal_)->setChecked(true);
    ChooseKind(TextItemKind::Static);
    return;
  }
  (item.Kind == TextItemKind::Input ? input_rb_ : output_rb_)->setChecked(true);
  // Fills the variable list, so it must run before the search for the item's row. Selecting a row
  // in code does not write to the item, as the list is connected through itemClicked.
  ChooseKind(item.Kind);
  for (int row = 0; row < list_box_->count(); ++row) {
    if (list_box_->item(row)->data(Qt::UserRole).toInt() == item.VarNo) list_box_->setCurrentRow(row);
  }
  show_units_->setChecked(item.ShowUnits);
  show_name_->setChecked(item.ShowName);
  // Runs again because what it shows depends on the selected row and on the units box, both set
  // just above.
  SetStringList();
  // SetTabPosition compares with this and leaves the order alone when the user did not change it.
  if (item.Kind == TextItemKind::Input) tab_at_opening_ = TabPosition();
}

// Shows the controls of a kind and writes the kind into the item at once. The write must come
// before TabPosition, which finds the item by counting the inputs in the list. Cancel takes it
// back with the rest of the list.
void TDiagTextDlg::ChooseKind(TextItemKind kind) {
  const bool is_text = kind == TextItemKind::Static;
  text_edit_->setVisible(is_text);
  format_group_->setVisible(is_text);
  horizontal_->setEnabled(is_text);
  vertical_->setEnabled(is_text);
  variable_group_->setVisible(!is_text);
  tab_edit_->setVisible(kind == TextItemKind::Input);
  tab_label_->setVisible(kind == TextItemKind::Input);
  if (DiagramTextRec* item = Current()) item->Kind = kind;
  FitToShownControls();
  if (is_text) return;
  // An item that shows a variable is horizontal, and ApplyTo sets the same.
  horizontal_->setChecked(true);
  variable_group_->setTitle(kind == TextItemKind::Input ? "Select input variable" : "Select output variable");
  const int previous = list_box_->currentItem() ? list_box_->currentItem()->data(Qt::UserRole).toInt() : 0;
  FillList();
  for (int row = 0; row < list_box_->count(); ++row) {
    if (list_box_->item(row)->data(Qt::UserRole).toInt() == previous) list_box_->setCurrentRow(row);
  }
  // The one entry of an input's list asks for a new string variable; an output has only variables.
  const int fewest = kind == TextItemKind::Input ? 2 : 1;
  if (!list_box_->currentItem() && list_box_->count() >= fewest) list_box_->setCurrentRow(0);
  // An input's list always ends with the request for a new string variable, so a single row means
  // that there is no variable to choose. The name is then asked for straight away.
  if (kind == TextItemKind::Input && list_box_->count() == 1) {
    list_box_->setCurrentRow(0);
    ListBox1Click();
  }
  if (kind == TextItemKind::Input) {
    tab_edit_->setValue(TabPosition());
  }
  SetStringList();
}

// Rebuilds the list for the current kind and keeps the chosen variable selected if it is still
// listed. It reads the kind from the radio buttons, so they must be set before the call.
void TDiagTextDlg::FillList() {
  const int chosen = list_box_->currentItem() ? list_box_->currentItem()->data(Qt::UserRole).toInt() : 0;
  list_box_->clear();
  std::vector<int> numbers = ListedVariables(hide_arrays_->isChecked());
  // A variable that has a drop-down list somewhere in the diagram is listed even if
  // ListedVariables leaves it out. The search keeps it from appearing twice.
  for (const DiagramTextRec& item : g_diagram.TextList) {
    if (item.DropDown && MainVariable(item.VarNo) &&
        std::find(numbers.begin(), numbers.end(), item.VarNo) == numbers.end())
      numbers.push_back(item.VarNo);
  }
  // When hiding arrays leaves nothing, the box is unticked and locked and the list is filled once
  // more. The second run cannot come back here, because the box is no longer ticked.
  if (numbers.empty() && hide_arrays_->isChecked()) {
    hide_arrays_->setChecked(false);
    hide_arrays_->setEnabled(false);
    return FillList();
  }
  for (const int number : numbers) {
    auto* entry = new QListWidgetItem(ToQString(MainModule().Variables[number].Name), list_box_);
    entry->setData(Qt::UserRole, number);
    if (number == chosen) list_box_->setCurrentItem(entry);
  }
  if (Kind() != TextItemKind::Output) {
    auto* entry = new QListWidgetItem(kNewStringVariable, list_box_);
    entry->setData(Qt::UserRole, kNewStringEntry);
  }
}

// The units box has two meanings: for a string input it says "Use string list", and otherwise
// "Include units". A string output has neither, so the box is hidden for it. Edit appears only for
// a string input with the box ticked.
void TDiagTextDlg::SetStringList() {
  const VariableRec* variable = ChosenVariable();
  const bool is_string = variable && variable->IsString;
  const TextItemKind kind = Kind();
  show_units_->setText(kind == TextItemKind::Input && is_string ? "Use string list" : "Include units");
  show_units_->setVisible(kind == TextItemKind::Input || (kind == TextItemKind::Output && !is_string));
  edit_button_->setVisible(kind == TextItemKind::Input && is_string && show_units_->isChecked());
  draw_subs_->setVisible(edit_button_->isVisible());
  if (const DiagramTextRec* item = Current()) draw_subs_->setChecked(item->FormatEntries > 0);
}

// A click writes the variable into the item at once. When a new string variable is asked for but
// not made, the item keeps the one it had.
void TDiagTextDlg::ListBox1Click() {
  QListWidgetItem* entry = list_box_->currentItem();
  if (!entry) return;
  DiagramTextRec* item = Current();
  if (entry->data(Qt::UserRole).toInt() == kNewStringEntry) {
    if (!NewStringVariable()) return;
  } else if (item) {
    item->VarNo = entry->data(Qt::UserRole).toInt();
  }
  SetStringList();
}

// The name is asked for, cut so that the "$" still fits, and must be new.
bool TDiagTextDlg::NewStringVariable() {
  // A cancelled question and a blank name both end as an empty string, and nothing is made.
  QString name =
      AskForText(this, "New String Variable", "Enter string variable name").value_or(QString()).trimmed();
  if (name.isEmpty()) return false;
  std::string text = ToEngineText(name);
  // "fluid" and "fluid$" both end as "fluid$". A lone "$" leaves nothing before the sign and is
  // refused.
  if (text.ends_with('$')) text.pop_back();
  if (text.empty()) return false;
  // Cut so that the "$" still fits: a cut "$" would make it numeric.
  text = text.substr(0, kMaxNameLength - 1) + "$";
  if (FindVariable(MainModule(), text)) {
    ShowMessageBox("Variable " + text + " is already in use", MessageKind::Error);
    return false;
  }
  const int number = NewVariable(MainModule(), text);
  MainModule().Variables[number].IsString = true;
  // The row that asked for a new variable becomes the row of the one just made; the request comes
  // back when FillList next runs. This needs a current row, which ListBox1Click has checked.
  QListWidgetItem* entry = list_box_->currentItem();
  entry->setText(ToQString(text));
  entry->setData(Qt::UserRole, number);
  if (DiagramTextRec* item = Current()) {
    item->VarNo = number;
    item->FormatEntries = 1;
  }
  // A new string variable starts with its string list in use, so SetStringList then offers the
  // Edit button.
  show_units_->setChecked(true);
  return true;
}

// Lets the user edit the strings of the item's drop-down list. ApplyTo calls it too when a string
// list is wanted but still empty. A cancelled dialog leaves the entries as they were, so the
// caller must still check that there are some.
void TDiagTextDlg::EditStrings() {
  DiagramTextRec* item = Current();
  const VariableRec* variable = ChosenVariable();
  if (!item || !variable) return;
  if (!item->DropDown) item->DropDown.emplace();
  DropDownRec& list = *item->DropDown;
  // A list file that cannot be found is reported and its name dropped, so the next attempt opens
  // the dialog without a file.
  if (!list.ListFile.empty() && !LocateFile(list.ListFile)) {
    ShowMessageBox(MessageText(Msg::FileNotFound, list.ListFile), MessageKind::Error);
    list.ListFile.clear();
    return;
  }
  TGetDiagramStrings dialog(variable->Name, list.Entries, list.ListFile);
  if (!dialog.ShowModal()) return;
  list.Entries = dialog.Strings();
  list.ListFile = dialog.FileName();
  list.ListFileDate = list.ListFile.empty() ? 0 : GetFileDateTime(PathFromText(list.ListFile));
  // A shorter list may no longer have the chosen entry, so the first is taken. With no entries the
  // index is also 0, which points at nothing.
  if (list.DropIndex < 0 || list.DropIndex >= std::ssize(list.Entries)) list.DropIndex = 0;
}

// The tab order is the order of this window's inputs in the text list, counted from 1. For inputs
// A, B and C with C current it gives 3. If the current item is not an input, the last position is
// given. It also sets the range of the spin box, so call it before setting the box's value.
int TDiagTextDlg::TabPosition() {
  const DiagramTextRec* current = Current();
  int count = 0;
  int position = 0;
  for (const DiagramTextRec& item : g_diagram.TextList) {
    if (item.Kind != TextItemKind::Input || item.WindowNo != window_.WindowNo()) continue;
    ++count;
    if (&item == current) position = count;
  }
  if (position == 0) position = std::max(count, 1);
  tab_edit_->setRange(1, std::max(count, 1));
  return position;
}

// Moves the current item to the list index of the input that now holds the wanted position. In A,
// B, C, moving C to 1 gives C, A, B, and moving A to 3 erases it and inserts it at index 2, which
// gives B, C, A. Afterwards references into the list may name other items.
void TDiagTextDlg::SetTabPosition() {
  const int wanted = tab_edit_->value();
  if (wanted == tab_at_opening_) return;
  std::vector<DiagramTextRec>& list = g_diagram.TextList;
  DiagramTextRec* current = Current();
  if (!current) return;
  int count = 0;
  for (size_t index = 0; index < list.size(); ++index) {
    if (list[index].Kind != TextItemKind::Input || list[index].WindowNo != window_.WindowNo()) continue;
    if (++count != wanted) continue;
    const auto from = list.begin() + (current - list.data());
    DiagramTextRec moved = std::move(*from);
    list.erase(from);
    // Erasing shortens the list by one, so the old index is held to the new end; an index beyond
    // it would be no valid place to insert.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), std::move(moved));
    return;
  }
}

// Does nothing without a selection. QLineEdit's insert replaces the selected text, so that text is
// read first and put back between the codes.
void TDiagTextDlg::InsertCode(const QString& before, const QString& after) {
  if (!text_edit_->hasSelectedText()) return;
  const QString chosen = text_edit_->selectedText();
  text_edit_->insert(before + chosen + after);
}

// Shows 24 buttons, six to a row, in a popup menu: grid 0 has small Greek letters, 1 capital ones,
// and 2 symbols and accents. The first cell of grid 0 inserts "\sa\" and that of grid 1 "\sA\".
// The code goes in at the cursor and replaces a selection.
void TDiagTextDlg::ShowSymbolGrid(int grid) {
  QMenu menu(this);
  auto* panel = new QWidget;
  auto* cells = new QGridLayout(panel);
  cells->setSpacing(1);
  const QFont symbol = IndexFont(kSymbolFontIndex, 14);
  for (int cell = 0; cell < 24; ++cell) {
    std::string code;
    QString shown;
    if (grid < 2) {
      const char letter = kGreekLetters[cell];
      const char c = grid == 0 ? letter : ToUpper(letter);
      code = std::string("\\s") + c + "\\";
      shown = SymbolToUnicode(std::string(1, c));
    } else if (cell < kAccentCells) {
      const char c = static_cast<char>(kUsefulSymbols[cell]);
      code = cell == kDegreeCell ? std::string(1, c) : std::string("\\s") + c + "\\";
      shown = SymbolToUnicode(std::string(1, c));
    } else {
      // Cell 21 is the first accent and inserts "\."; only the code goes in, while the X on the
      // button just carries the mark.
      const char* const accents[] = {"\\.", "\\_", "\\^"};
      const char16_t* const marks[] = {u"X\u0307", u"X\u0304", u"X\u0302"};
      code = accents[cell - kAccentCells];
      shown = QString::fromUtf16(marks[cell - kAccentCells]);
    }
    auto* button = new QToolButton;
    button->setText(shown);
    button->setFont(symbol);
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    // The code is captured by value, as it changes with each cell. The menu can be captured by
    // reference because exec keeps it alive until it closes.
    connect(button, &QToolButton::clicked, this, [this, code, &menu] {
      text_edit_->insert(ToQString(code));
      menu.close();
    });
    cells->addWidget(button, cell / 6, cell % 6);
  }
  auto* action = new QWidgetAction(&menu);
  // The action takes ownership of the panel and its buttons, so they go with the menu.
  action->setDefaultWidget(panel);
  menu.addAction(action);
  menu.exec(QCursor::pos());
}

// --- Applying
// ------------------------------------------------------------------------------------------------

bool TDiagTextDlg::BindName(DiagramTextRec& item) {
  item.HideVar = 0;
  const std::string name = ToEngineText(name_edit_->text().trimmed());
  // An empty name unbinds the item: number 0 stands for no variable in all four places.
  if (name.empty()) {
    item.LeftVar = item.TopVar = item.ColorVar = 0;
    return true;
  }
  // A dot is refused because the suffixes bring their own. The error state is cleared since the
  // refusal is shown at the box instead.
  if (Contains(name, '.') || !CheckVariableName(name)) {
    ClearError();
    RejectEditValue(name_edit_);
    return false;
  }
  int* bindings[] = {&item.LeftVar, &item.TopVar, &item.ColorVar, &item.HideVar};
  // "Pump" binds Pump.left, Pump.top, Pump.color and Pump.hide, making those that do not exist
  // yet.
  for (size_t i = 0; i < std::size(kSuffixes); ++i) *bindings[i] = BindVariable(name + kSuffixes[i]);
  return true;
}

// Writes the controls into one item. The position, the variable and the name are checked first,
// and a refusal returns false, which keeps the dialog open. The font size is not read here, as its
// box has its own handler.
bool TDiagTextDlg::ApplyTo(DiagramTextRec& item) {
  const std::optional<int> left = ReadInteger(left_edit_);
  if (!left) return RejectEditValue(left_edit_), false;
  const std::optional<int> top = ReadInteger(top_edit_);
  if (!top) return RejectEditValue(top_edit_), false;
  const TextItemKind kind = Kind();
  const VariableRec* variable = ChosenVariable();
  if (kind != TextItemKind::Static) {
    if (!list_box_->currentItem()) {
      ShowMessageBox("Please select a variable from the list.", MessageKind::Error);
      return false;
    }
    // A row is selected but it stands for no variable.
    if (!variable) {
      PlaySignal(Signal::UnexpectedSound);
      return false;
    }
  }
  if (!BindName(item)) return false;

  item.Hidden = hide_->isChecked();
  item.TextColor = text_color_->Value();
  item.Opaque = opaque_->isChecked();
  item.Framed = frame_->isChecked();
  // Without a background the stored fill is white, whatever the panel shows.
  item.FillColor = opaque_->isChecked() ? fill_color_->Value() : kWhite;
  item.FontIndex = font_box_->currentIndex();
  item.FontStyle = PackFontStyle({bold_->isChecked(), italic_->isChecked(), underline_->isChecked()});
  if (*left != item.Bounds.Left || *top != item.Bounds.Top) {
    item.Bounds = {*left, *top, kUnmeasuredDiagramText, kUnmeasuredDiagramText};
  }
  item.Kind = kind;
  if (kind == TextItemKind::Static) {
    item.Text = ReplaceStaticTextWords(ToEngineText(text_edit_->text()));
    item.Orientation = vertical_->isChecked() ? TextOrientation::Vertical : TextOrientation::Horizontal;
    // Plain text lets go of a variable and of a string list that the item may have had under
    // another kind.
    item.VarNo = 0;
    item.DropDown.reset();
    item.Bounds.Right = item.Bounds.Bottom = kUnmeasuredDiagramText;
    return true;
  }

  item.VarNo = list_box_->currentItem()->data(Qt::UserRole).toInt();
  item.ShowUnits = show_units_->isChecked();
  item.ShowName = show_name_->isChecked();
  item.Orientation = TextOrientation::Horizontal;
  VariableRec& bound = MainModule().Variables[item.VarNo];
  // The value of a string variable is its number in the string table. One past the end of the
  // table names no string, so it is set to 1.
  if (bound.IsString && bound.Value > StringTableSize()) bound.Value = item.Value = 1;
  // For a string input ShowUnits holds the tick of "Use string list".
  const bool string_list = kind == TextItemKind::Input && bound.IsString && item.ShowUnits;
  if (string_list) {
    item.FormatEntries = draw_subs_->isChecked() ? 1 : 0;
    // An empty list opens the editor by itself. If it is still empty afterwards, the variable
    // keeps its value.
    if (!item.DropDown || item.DropDown->Entries.empty()) EditStrings();
    if (item.DropDown && !item.DropDown->Entries.empty()) {
      const DropDownRec& list = *item.DropDown;
      // The chosen string's number goes to both the variable and the item, so that the two agree.
      // The clamp keeps an index from outside the list on an entry.
      bound.Value = item.Value =
          FindOrAddName(list.Entries[std::clamp(list.DropIndex, 0, int(list.Entries.size()) - 1)]);
    }
  } else {
    item.DropDown.reset();
    item.FormatEntries = 0;
  }
  // A variable that no compile has given a value yet holds one of the marks, not a number.
  const Real shown = bound.Value == kNotSet || bound.Value == kNoValue ? bound.Guess : bound.Value;
  item.Text = bound.IsString ? NameByValue(shown) : FormatNumber(bound.Format, shown);
  if (!bound.IsString) item.Value = shown;
  // The value that an input shows is the one that the next compile takes, as when it is typed.
  if (kind == TextItemKind::Input && !bound.IsString) bound.Value = shown;
  // The text or its look may have changed, so the old extent no longer fits and the item must be
  // measured again.
  item.Bounds.Right = item.Bounds.Bottom = kUnmeasuredDiagramText;
  // Must stay last: it can move the item within the vector, after which this reference may name
  // another item.
  if (kind == TextItemKind::Input) SetTabPosition();
  return true;
}

// Passes on only the settings that differ from opening_, the look of the first selected item. If
// that one is in Arial and another in Symbol, ticking Bold leaves both fonts alone. Bold, italic
// and underline are packed into one number, so changing one of them gives all items the same
// three.
bool TDiagTextDlg::ApplyToSelected() {
  const int font = font_box_->currentIndex();
  // A size that the box refused leaves every item its own.
  const std::optional<int> typed = ReadInteger(size_edit_);
  const int size = typed && *typed >= kMinFontSize && *typed <= kMaxFontSize ? *typed : opening_.FontSize;
  const int style = PackFontStyle({bold_->isChecked(), italic_->isChecked(), underline_->isChecked()});
  for (DiagramTextRec& item : g_diagram.TextList) {
    if (!item.Selected || item.WindowNo != window_.WindowNo()) continue;
    if (font != opening_.FontIndex) item.FontIndex = font;
    if (size != opening_.FontSize) item.FontSize = size;
    if (text_color_->Value() != opening_.TextColor) item.TextColor = text_color_->Value();
    // A new fill colour also turns the background on. The test further down then sets the
    // background only where the tick itself was changed.
    if (opaque_->isChecked() && fill_color_->Value() != opening_.FillColor) {
      item.FillColor = fill_color_->Value();
      item.Opaque = true;
    }
    if (style != opening_.FontStyle) item.FontStyle = style;
    if (opaque_->isChecked() != opening_.Opaque) item.Opaque = opaque_->isChecked();
    if (frame_->isChecked() != opening_.Framed) item.Framed = frame_->isChecked();
    item.Bounds.Right = item.Bounds.Bottom = kUnmeasuredDiagramText;
  }
  return true;
}

// Leaves only the rich text editor and the type buttons to work with. The item's kind is not
// changed, as AddFormattedText removes the placeholder in the end.
void TDiagTextDlg::ChooseFormattedText() {
  for (QWidget* hidden :
       std::initializer_list<QWidget*>{text_edit_, format_group_, variable_group_, look_group_,
                                       position_group_, name_group_, apply_button_})
    hidden->hide();
  rich_edit_->show();
  rich_edit_->setFocus();
  FitToShownControls();
}

// The type decides which groups show; the dialog takes the height of what is left rather than stretching it.
void TDiagTextDlg::FitToShownControls() {
  // Waits for the event loop, so that the layout has taken in what was just shown or hidden. With
  // the dialog as context, the call is dropped if the dialog goes first.
  QTimer::singleShot(0, this, [this] { adjustSize(); });
}

// A formatted text is an object of its own; the placeholder text item goes.
void TDiagTextDlg::AddFormattedText() {
  const QSize client = window_.ClientSize();
  DiagramObject& object = g_diagram.ObjectList.emplace_back();
  object.Object.Kind = ObjectKind::FormattedText;
  object.Object.DiagramWindow = window_.WindowNo();
  // Spans the window with margins and ends at 200 at the lowest: a client area of 800 by 600 gives
  // 10, 20, 780, 200, and one 220 high ends at 180.
  object.Object.Bounds = {10, 20, client.width() - 20, std::min(200, client.height() - 40)};
  object.Object.PictureScale = 1;
  object.RichText = WriteRichText(RichTextOf(*rich_edit_->document()));
  std::erase_if(g_diagram.TextList,
                [this](const DiagramTextRec& text) { return DiagramItemId(text.Id) == current_; });
  // The text item is gone, so the dialog must not keep its id.
  current_ = 0;
}

// The comparison ignores case, so typing the placeholder's own words counts as untouched too.
bool TDiagTextDlg::IsUntouchedNewText() const {
  return new_item_ && Kind() == TextItemKind::Static &&
         EqualsNoCase(ToEngineText(text_edit_->text()), kNewTextPlaceholder);
}

// After New, OK drops the waiting item unless it was filled in since.
bool TDiagTextDlg::IsWaitingNewItem() const {
  // Before the first New this is false, so OK then applies even an untouched text. Later a
  // variable item counts as waiting while its row is still the one carried over from the item just
  // made.
  if (!applied_) return false;
  if (Kind() == TextItemKind::Static) return IsUntouchedNewText();
  return new_item_ && ChosenVarNo() == carried_var_;
}

// Gives the data of the chosen row, and 0 when no row is chosen.
int TDiagTextDlg::ChosenVarNo() const {
  const QListWidgetItem* chosen = list_box_->currentItem();
  return chosen ? chosen->data(Qt::UserRole).toInt() : 0;
}

bool TDiagTextDlg::Apply() { return ApplyItem(true); }

// Shared by OK, which passes true, and by the Apply or New button, which passes false. The flag
// matters only for the item that waits after New: OK drops it instead of applying it.
bool TDiagTextDlg::ApplyItem(bool closing) {
  // While the box still has the focus its value may not have reached the item, so the handler is
  // run by hand before the item is used.
  if (size_edit_->hasFocus()) emit size_edit_->editingFinished();
  DiagramTextRec* item = Current();
  bool done = true;
  // Must be tested first, because Kind reports a formatted text as plain text and ApplyTo would
  // then write the placeholder.
  if (formatted_rb_->isChecked()) {
    AddFormattedText();
  } else if (several_) {
    done = ApplyToSelected();
  } else if (closing && IsWaitingNewItem()) {
    // After New, OK only closes, unless the next item was filled in too.
    std::erase_if(g_diagram.TextList,
                  [this](const DiagramTextRec& text) { return DiagramItemId(text.Id) == current_; });
  } else if (item) {
    done = ApplyTo(*item);
  }
  // A refusal leaves the dialog open and does not mark the document as changed.
  if (!done) return false;
  // The backup taken when the dialog opened stays: Undo takes back what the dialog did.
  MarkDocumentChanged();
  window_.Canvas()->update();
  return true;
}

// Applies the item and, for a new one, appends the next placeholder and makes it current. The
// other controls keep their values, so the next item starts with the same look and the same left
// edge, and only the text and the top are set afresh.
void TDiagTextDlg::ApplyClick() {
  // The next item waits for its text.
  if (applied_ && IsUntouchedNewText()) return PlaySignal(Signal::ErrorSound);
  if (!ApplyItem(false)) return;
  if (!new_item_) return;
  // Fetched again because applying may have reordered the list. Its kind is read before the next
  // item is added, since a growing list would leave the pointer dangling.
  const DiagramTextRec* made = Current();
  const TextItemKind kind = made ? made->Kind : TextItemKind::Static;
  DiagramTextRec& next = NewDiagramText(g_diagram, kNewTextPlaceholder, kind, window_.WindowNo());
  current_ = next.Id;
  text_edit_->setText(ToQString(kNewTextPlaceholder));
  top_edit_->setText(QString::number(next.Bounds.Top));
  // The next input takes its place after the one just made, unless its tab order is changed.
  if (kind == TextItemKind::Input) {
    // TabPosition sets the range of the box first; otherwise the new, higher position would be cut
    // to the old maximum.
    tab_at_opening_ = TabPosition();
    tab_edit_->setValue(tab_at_opening_);
  }
  // Remembered so that IsWaitingNewItem can tell whether the user has chosen another variable
  // since.
  carried_var_ = ChosenVarNo();
  applied_ = true;
  window_.Canvas()->update();
}

// Removes the current item and closes through QDialog::accept directly, past the dialog class's
// own accept, as there is no item left to apply.
void TDiagTextDlg::DeleteBtnClick() {
  std::erase_if(g_diagram.TextList,
                [this](const DiagramTextRec& text) { return DiagramItemId(text.Id) == current_; });
  MarkDocumentChanged();
  window_.Canvas()->update();
  QDialog::accept();
}

void TDiagTextDlg::reject() {
  // Putting the whole list back undoes kinds, variables and sizes that were written while the
  // dialog was open, and the items added with New. The backup is dropped, since nothing remains to
  // be undone.
  g_diagram.TextList = list_copy_;
  DisposeBackup(g_diagram);
  window_.Canvas()->update();
  TDlgForm::reject();
}

// Underlines the captions of the four properties that a name binds to variables, and takes the
// underline away when the name is empty.
void TDiagTextDlg::NameEditChange() {
  const bool named = !name_edit_->text().trimmed().isEmpty();
  for (QWidget* caption : std::initializer_list<QWidget*>{left_label_, top_label_, color_label_, hide_}) {
    QFont font = caption->font();
    font.setUnderline(named);
    caption->setFont(font);
  }
}

}  // namespace zor
