/*
 * Edits the scale and the look of a plot's axes, one axis at a time, through an AxisEditor that
 * knows the plot and the selected axis. SetDefaults loads the editor's AxisForm into the controls,
 * and ReadForm collects them into a form again, which goes to the editor when the axis is switched
 * or OK is pressed. The style letter, the digits and the choice between minor grids and ticks live
 * in members, since their buttons only display them. ShowKind, ShowGridMode, ShowStyle and
 * EnableLimits keep dependent controls in step and must run again after a form is loaded.
 */
#include "desktop/plotsetup/modify_axis_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include "desktop/plotsetup/plot_dialog_lists.h"
#include "desktop/plotsetup/plot_window_link.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/plot/plot_editing.h"
#include "engine/plot/plot_list.h"

namespace zor {
namespace {

constexpr int kModifyAxisHelpTopic = 67;

constexpr size_t kLongestCaptionTitle = 96;
constexpr int kMostDigits = 9;
constexpr int kMostAngle = 360;

struct StyleChoice {
  const char* Caption;
  char Letter;
};
// The style menu gets its actions in this order and is ticked by index, so an action put in before
// or between them would shift the ticks.
constexpr std::array kStyles = {StyleChoice{"Automatic", 'A'}, StyleChoice{"Fixed decimal", 'F'},
                                StyleChoice{"Exponential", 'E'}};

// Handed to SwitchTo and Accept as the question they may ask. Any answer but Yes counts as a no.
bool AskNewLimitVariable(const std::string& name, std::string_view word) {
  return ShowMessageBox(MessageText(Msg::AllocateScaleVariableQuestion, name, word),
                        MessageKind::WarningYesNo) == Answer::Yes;
}

QString DirectionCaption(PlotAxis axis) {
  return axis == kTopX || axis == kBottomX ? "right to left" : "top to bottom";
}

}  // namespace

TModAxisDlg::TModAxisDlg(AxisEditor editor) : TDlgForm("Modify Axis"), editor_(std::move(editor)) {
  SetHelpTopic(*this, kModifyAxisHelpTopic);
  // The plot is used at once, so the editor must refer to one that exists. RunModifyAxis ensures
  // this by going on only with an editor that Open returned.
  const MPRRec& plot = *PlotOf(editor_.PlotNo());
  setWindowTitle(ToQString("Modify Axis for " + plot.Title.substr(0, kLongestCaptionTitle)));
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  Body()->addLayout(columns);
  BuildAxisGroup(left);
  BuildScaleGroup(left);
  BuildDisplayGroup(right);
  axis_buttons_[kRightY]->setEnabled(editor_.Y2Exists());
  axis_buttons_[kTopX]->setEnabled(editor_.X2Exists());
  SetDefaults();
}

void TModAxisDlg::BuildAxisGroup(QVBoxLayout* column) {
  auto* group = new QGroupBox("Axis");
  auto* layout = new QGridLayout(group);
  const auto button = [&](PlotAxis axis, const char* name, const char* caption, int row, int col) {
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(name);
    layout->addWidget(radio, row, col);
    axis_buttons_[axis] = radio;
    // clicked, not toggled: SetDefaults and a refused switch set these buttons from code, which
    // must not start another switch.
    connect(radio, &QRadioButton::clicked, this, [this, axis] { SwitchAxis(axis); });
  };
  button(kBottomX, "Xaxis", "X-Axis (lower)", 0, 0);
  button(kTopX, "XAxis2", "X-axis (upper)", 1, 0);
  button(kLeftY, "YAxis1", "Y-Axis (left)", 0, 1);
  button(kRightY, "YAxis2", "Y-Axis (right)", 1, 1);
  column->addWidget(group);
}

void TModAxisDlg::BuildScaleGroup(QVBoxLayout* column) {
  auto* group = new QGroupBox("Scale");
  auto* form = new QFormLayout(group);
  const auto edit = [&](const char* name) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    return box;
  };
  min_ = edit("MinVE");
  max_ = edit("MaxVE");
  interval_ = edit("IntervalV");
  // textEdited reports typing only, so the texts that SetDefaults puts in do not count as edits.
  connect(min_, &QLineEdit::textEdited, this, [this] { min_edited_ = true; });
  connect(max_, &QLineEdit::textEdited, this, [this] { max_edited_ = true; });
  form->addRow("Minimum", min_);
  form->addRow("Maximum", max_);
  interval_label_ = new QLabel("Interval");
  form->addRow(interval_label_, interval_);

  linear_ = new QRadioButton("Linear");
  linear_->setObjectName("LinearBox");
  log_ = new QRadioButton("Log");
  log_->setObjectName("LogBox");
  auto* kind = new QHBoxLayout;
  kind->addWidget(linear_);
  kind->addWidget(log_);
  form->addRow(kind);
  // Linear and Log exclude each other, so watching one of them catches a change either way.
  connect(linear_, &QRadioButton::toggled, this, [this] { ShowKind(); });
  // Only a click on Log resets the style to automatic. Loading a log axis keeps the style that its
  // form names.
  connect(log_, &QRadioButton::clicked, this, [this] { ShowStyle('A'); });
  log_ticks_ = new QCheckBox("Show ticks at 2,3..9");
  log_ticks_->setObjectName("LogTicks");
  form->addRow(log_ticks_);

  grid_ = new QCheckBox("Grid lines");
  grid_->setObjectName("GridBox");
  connect(grid_, &QCheckBox::toggled, this, [this] {
    // Minor grid lines go with the main ones, so without a grid the count below means ticks again.
    if (!grid_->isChecked()) minor_grids_ = false;
    ShowGridMode();
  });
  form->addRow(grid_);
  // A flat button stands where the label of the count would be: it names what the number means,
  // and a click switches between grids and ticks.
  grids_or_ticks_ = new QPushButton;
  grids_or_ticks_->setObjectName("GridsorTicksC");
  grids_or_ticks_->setFlat(true);
  connect(grids_or_ticks_, &QPushButton::clicked, this, [this] {
    minor_grids_ = !minor_grids_;
    ShowGridMode();
  });
  minor_ = edit("MinorTicksV");
  form->addRow(grids_or_ticks_, minor_);
  zero_ = new QCheckBox("Zero line");
  zero_->setObjectName("ZeroBox");
  form->addRow(zero_);
  column->addWidget(group);
  column->addStretch();
}

void TModAxisDlg::BuildDisplayGroup(QVBoxLayout* column) {
  show_scale_ = new QCheckBox("Show scale");
  show_scale_->setObjectName("ShowScaleBox");
  connect(show_scale_, &QCheckBox::clicked, this, [this](bool checked) {
    // display_ is created further down, which is in time because this runs only on a later click.
    display_->setVisible(checked);
    if (checked) ShowStyle('F');
  });
  column->addWidget(show_scale_);

  display_ = new QGroupBox("Display");
  display_->setObjectName("DisplayBox");
  auto* form = new QFormLayout(display_);
  style_ = new QToolButton;
  style_->setObjectName("Stylebox");
  style_->setPopupMode(QToolButton::InstantPopup);
  auto* styles = new QMenu(style_);
  for (const StyleChoice& choice : kStyles) {
    QAction* action =
        styles->addAction(choice.Caption, this, [this, letter = choice.Letter] { ShowStyle(letter); });
    action->setCheckable(true);
  }
  // A checkable action flips its own tick when chosen, so the ticks are set anew from
  // style_letter_ each time the menu opens.
  connect(styles, &QMenu::aboutToShow, this, [this, styles] {
    for (size_t i = 0; i < kStyles.size(); ++i)
      styles->actions()[i]->setChecked(kStyles[i].Letter == style_letter_);
  });
  style_->setMenu(styles);
  digits_box_ = new QToolButton;
  digits_box_->setObjectName("DigitBox");
  digits_box_->setPopupMode(QToolButton::InstantPopup);
  auto* digits = new QMenu(digits_box_);
  for (int digit = 0; digit <= kMostDigits; ++digit) {
    QAction* action = digits->addAction(QString::number(digit), this, [this, digit] {
      digits_ = digit;
      digits_box_->setText(QString::number(digit));
    });
    action->setCheckable(true);
  }
  connect(digits, &QMenu::aboutToShow, this, [this, digits] {
    // The actions were added from 0 upwards, so the index of an action is its digit.
    for (int digit = 0; digit <= kMostDigits; ++digit) digits->actions()[digit]->setChecked(digit == digits_);
  });
  digits_box_->setMenu(digits);
  // An instant pop-up draws its arrow over the text unless the button is widened for it.
  const int arrow = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this);
  for (QToolButton* button : {style_, digits_box_}) {
    // The buttons are still empty here, so a sample letter stands in for the text while the width
    // is measured. SetDefaults puts in the real captions.
    button->setText("E");
    button->setMinimumWidth(button->sizeHint().width() + arrow);
  }
  auto* format = new QHBoxLayout;
  format->addWidget(style_);
  format->addWidget(digits_box_);
  format->addStretch();
  form->addRow("Style", format);

  font_ = new QComboBox;
  font_->setObjectName("SFontBox");
  font_->addItems(PlotFontNames());
  form->addRow("Font", font_);
  size_ = new QLineEdit;
  size_->setObjectName("SizeV");
  form->addRow("Size", size_);
  bold_ = new QCheckBox("Bold");
  bold_->setObjectName("BoldBox");
  italic_ = new QCheckBox("Italic");
  italic_->setObjectName("ItalicBox");
  auto* look = new QHBoxLayout;
  look->addWidget(bold_);
  look->addWidget(italic_);
  form->addRow(look);
  color_ = new QComboBox;
  color_->setObjectName("ColorBox");
  FillColorBox(color_);
  form->addRow("Color", color_);
  angle_ = new QSpinBox;
  angle_->setObjectName("OrientationEdit");
  angle_->setRange(-kMostAngle, kMostAngle);
  form->addRow("Angle", angle_);
  column->addWidget(display_);

  same_font_ = new QCheckBox("Same font for all axes");
  same_font_->setObjectName("SameFontCB");
  reverse_ = new QCheckBox;
  reverse_->setObjectName("ReverseCB");
  auto_scale_ = new QCheckBox("Automatic scaling");
  auto_scale_->setObjectName("AutoRescaleCB");
  connect(auto_scale_, &QCheckBox::toggled, this, [this] { EnableLimits(); });
  // Letting go of automatic scaling offers the whole format again, the digits under "A" too, until a style
  // is chosen from the menu.
  connect(auto_scale_, &QCheckBox::clicked, this, [this](bool checked) {
    // One click sends toggled before clicked, so EnableLimits has already disabled the digits
    // under "A" when this enables them again.
    if (!checked) digits_box_->setEnabled(true);
  });
  column->addWidget(same_font_);
  column->addWidget(reverse_);
  column->addWidget(auto_scale_);
  column->addStretch();
}

// Loads the form of the editor's current axis, at the start and after each switch. Setting the
// controls fires their toggled handlers halfway through, when some still show the former axis, so
// the functions called at the end bring everything into line.
void TModAxisDlg::SetDefaults() {
  const PlotAxis axis = editor_.Axis();
  axis_buttons_[axis]->setChecked(true);
  reverse_->setText(DirectionCaption(axis));
  // Stored before any control is set, because ShowKind and EnableLimits look at it. Without a form
  // the controls stay as they are, and Apply refuses.
  shown_ = editor_.Defaults();
  if (!shown_) {
    PlaySignal(Signal::UnexpectedSound);
    return;
  }
  const AxisForm& form = *shown_;
  min_->setText(ToQString(form.Min));
  max_->setText(ToQString(form.Max));
  interval_->setText(ToQString(form.Interval));
  // Reset for each axis, so that typing done for the former one does not mark these limits as
  // edited.
  min_edited_ = max_edited_ = false;
  (form.Log ? log_ : linear_)->setChecked(true);
  log_ticks_->setChecked(form.LogTicks);
  grid_->setChecked(form.Grid);
  // Must follow the grid box: unticking that clears minor_grids_ in its handler, which would wipe
  // out a value set earlier.
  minor_grids_ = form.MinorGrids;
  minor_->setText(ToQString(form.MinorCount));
  zero_->setChecked(form.ZeroLine);
  show_scale_->setChecked(form.ShowScale);
  display_->setVisible(form.ShowScale);
  digits_ = form.Digits;
  digits_box_->setText(QString::number(form.Digits));
  // The automatic box still shows its former state here, so whether the digits can be used is
  // settled only by EnableLimits below. With automatic scaling that call also puts "A" in place of
  // the letter: a form with "F" and AutoScale ends up showing "A".
  ShowStyle(form.StyleLetter);
  font_->setCurrentIndex(std::clamp(form.FontIndex, 0, static_cast<int>(font_->count()) - 1));
  size_->setText(ToQString(form.Size));
  bold_->setChecked(form.Bold);
  italic_->setChecked(form.Italic);
  color_->setCurrentIndex(std::max(color_->findData(form.Color), 0));
  angle_->setValue(form.Angle);
  reverse_->setChecked(form.Reverse);
  auto_scale_->setChecked(form.AutoScale);
  auto_scale_->setEnabled(!form.LimitsBound);
  for (QWidget* widget :
       {static_cast<QWidget*>(linear_), static_cast<QWidget*>(log_), static_cast<QWidget*>(grid_),
        static_cast<QWidget*>(zero_), static_cast<QWidget*>(grids_or_ticks_), static_cast<QWidget*>(minor_)})
    widget->setVisible(!form.BandPlot);
  // Called directly as well, since no signal comes when the new axis has the same kind as the
  // last. It has to follow the loop above, which shows controls such as the zero line without
  // regard to linear or log.
  ShowKind();
  ShowGridMode();
  EnableLimits();
}

// A linear scale has an interval, a zero line and a count of minor ticks or grids; a log scale has
// the tick box instead. On a band plot the zero line and the minor count stay hidden for either
// kind.
void TModAxisDlg::ShowKind() {
  const bool linear = linear_->isChecked();
  const bool band = shown_ && shown_->BandPlot;
  interval_label_->setVisible(linear);
  interval_->setVisible(linear);
  zero_->setVisible(linear && !band);
  grids_or_ticks_->setVisible(linear && !band);
  minor_->setVisible(linear && !band);
  log_ticks_->setVisible(!linear);
}

void TModAxisDlg::ShowGridMode() {
  grids_or_ticks_->setEnabled(grid_->isChecked());
  grids_or_ticks_->setText(minor_grids_ ? "# Grids/Division" : "# Ticks/Division");
}

// Choosing "A" disables the digits but leaves digits_ alone, so the number is still there when
// another style is picked.
void TModAxisDlg::ShowStyle(char letter) {
  style_letter_ = letter;
  style_->setText(QString(QChar(letter)));
  digits_box_->setEnabled(letter != 'A' && !auto_scale_->isChecked());
}

void TModAxisDlg::EnableLimits() {
  const bool automatic = auto_scale_->isChecked();
  for (QLineEdit* edit : {min_, max_, interval_}) edit->setEnabled(!automatic);
  // Automatic scaling brings the automatic style with it. Switching it off does not bring the
  // former letter back: the style stays "A" until another is chosen.
  if (automatic && shown_) ShowStyle('A');
  style_->setEnabled(!automatic);
  digits_box_->setEnabled(!automatic && style_letter_ != 'A');
}

AxisForm TModAxisDlg::ReadForm() const {
  // Starts from the loaded form, so that fields without a control here, such as BandPlot and
  // LimitsBound, go back to the editor unchanged.
  AxisForm form = shown_.value_or(AxisForm{});
  form.Min = ToEngineText(min_->text());
  form.Max = ToEngineText(max_->text());
  form.Interval = ToEngineText(interval_->text());
  // The flags tell a limit that was typed from one that only shows what the form held.
  form.MinEdited = min_edited_;
  form.MaxEdited = max_edited_;
  form.Log = log_->isChecked();
  form.LogTicks = log_ticks_->isChecked();
  form.Grid = grid_->isChecked();
  form.MinorGrids = minor_grids_;
  form.MinorCount = ToEngineText(minor_->text());
  form.ZeroLine = zero_->isChecked();
  form.ShowScale = show_scale_->isChecked();
  form.StyleLetter = style_letter_;
  form.Digits = digits_;
  form.FontIndex = font_->currentIndex();
  form.Size = ToEngineText(size_->text());
  form.Bold = bold_->isChecked();
  form.Italic = italic_->isChecked();
  form.Color = color_->currentData().toInt();
  form.Angle = angle_->value();
  // SetDefaults does not touch this box, so a tick stays on when another axis is loaded.
  form.SameFont = same_font_->isChecked();
  form.Reverse = reverse_->isChecked();
  form.AutoScale = auto_scale_->isChecked();
  return form;
}

// Sends the user to the box at fault, or only sounds an error when the field has no box or the box
// is out of view, as the interval is on a log axis. The result is always false, so that Apply can
// return it directly.
bool TModAxisDlg::Refuse(AxisField field) {
  QLineEdit* edit = nullptr;
  switch (field) {
    case AxisField::Min:
      edit = min_;
      break;
    case AxisField::Max:
      edit = max_;
      break;
    case AxisField::Interval:
      edit = interval_;
      break;
    case AxisField::MinorTicks:
      edit = minor_;
      break;
    case AxisField::Size:
      edit = size_;
      break;
    default:
      break;
  }
  if (edit && edit->isVisible()) {
    RejectEditValue(edit);
  } else {
    PlaySignal(Signal::ErrorSound);
  }
  return false;
}

void TModAxisDlg::SwitchAxis(PlotAxis axis) {
  if (axis == editor_.Axis()) return;
  // Only OK records a macro line, for the axis selected then.
  const bool recording = g_mode.MacroRecording;
  g_mode.MacroRecording = false;
  // The controls still hold the entries for the axis being left, so a switch hands these over
  // before the new axis is loaded.
  const AxisField refused = editor_.SwitchTo(axis, ReadForm(), AskNewLimitVariable);
  // Restored before the result is looked at, so that a refused switch does not leave recording
  // off.
  g_mode.MacroRecording = recording;
  if (refused != AxisField::None) {
    // The click has already moved the mark, so it is put back on the axis the editor is on. The
    // entries stay as typed, ready to be corrected.
    axis_buttons_[editor_.Axis()]->setChecked(true);
    Refuse(refused);
    return;
  }
  ShowCommittedPlot(editor_.PlotNo());
  SetDefaults();
}

bool TModAxisDlg::Apply() {
  // Comes first because without a loaded form ReadForm would build on an empty one.
  if (!shown_) return Refuse(AxisField::Axis);
  const AxisField refused = editor_.Accept(ReadForm(), AskNewLimitVariable);
  if (refused != AxisField::None) return Refuse(refused);
  ShowCommittedPlot(editor_.PlotNo());
  return true;
}

void TModAxisDlg::reject() {
  editor_.Cancel();
  // Drops the undo step that RunModifyAxis prepared, since after a cancel there is no change for
  // it to take back.
  ClearUndo(*PlotOf(editor_.PlotNo()));
  // Earlier axis switches were already drawn, so the plot window has to be drawn again after the
  // cancel.
  ShowCommittedPlot(editor_.PlotNo());
  TDlgForm::reject();
}

// True only when the dialog ended with OK; false also when no editor opens for the shown plot and
// this axis.
bool RunModifyAxis(PlotAxis axis) {
  std::optional<AxisEditor> editor = AxisEditor::Open(g_plots.ShownPlot, axis);
  if (!editor) return false;
  // Once OK has applied it, Edit > Undo in the Plot window takes the whole change back.
  MPRRec& plot = *PlotOf(editor->PlotNo());
  ClearUndo(plot);
  // Taken before the dialog opens, because switching axes already changes the plot while it is up.
  // One step thus covers the changes to all axes visited.
  MakeUndo(plot, PlotUndo::kTexts | PlotUndo::kObjects | PlotUndo::kSettings);
  TModAxisDlg dialog(std::move(*editor));
  return dialog.ShowModal();
}

}  // namespace zor
