/*
 * Lets the user edit or delete selected drawn objects of a plot or diagram through two modal
 * dialogs, one for lines and one for box-like objects such as rectangles, ellipses and pictures.
 * Each constructor takes the selection from its owner and loads the first object of a fitting kind
 * into the controls. On Apply, ReadForm turns the controls back into a form, which goes with that
 * object and the other selected ones to ApplyLineForm or ApplyBoxForm; a refused field keeps the
 * dialog open. The owner carries the shared state: selection flags, backup and repainting.
 * EditDrawnObjects picks the dialog by kind, and InstallPlotItemDialogs connects it to the plot
 * window.
 */
#include "desktop/plot/plot_object_dialogs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>

#include "desktop/plot/plot_form.h"
#include "desktop/plot/plot_text_dialog.h"
#include "desktop/toolkit/color_panel.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/drawing.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/run_state.h"
#include "engine/plot/plot_list.h"

namespace zor {
namespace {

constexpr int kLineHelpTopic = 69;
constexpr int kBoxHelpTopic = 238;
constexpr int kEllipseHelpTopic = 239;

constexpr int kMostFrame = 100000;
constexpr int kLongestArrowSize = 20;
constexpr int kLongestCornerRadius = 100;
constexpr QSize kSampleSize(64, 14);
constexpr QSize kPatchSize(28, 14);

// The line styles of the Line dialog's list, in its order, as the painter numbers them.
constexpr std::array<const char*, 8> kLineCaptions = {
    "Normal", "Thick", "Dotted", "Dashed", "ThickDotted", "ThickDashed", "DashDot", "ThickDashDot"};
// The painter's numbers differ from the stored ones. ReadForm stores the list position plus one,
// so Thick, at position 1, is line style 2 in the form but is drawn in the list as painter style
// 3. Both arrays must be reordered together.
constexpr std::array<int, 8> kLineSampleStyles = {1, 3, 2, 4, 5, 6, 7, 8};
// The Object dialog's outlines: normal, thick, dotted and none.
constexpr std::array<const char*, 4> kBoxLineCaptions = {"Normal", "Thick", "Dotted", "None"};
// Style 0 makes LineSampleIcon leave the patch blank, which stands for "None".
constexpr std::array<int, 4> kBoxLineSampleStyles = {1, 3, 2, 0};
constexpr std::array<const char*, 8> kFillCaptions = {"None",  "Solid",     "BDiagonal", "FDiagonal",
                                                      "Cross", "DiagCross", "Vertical",  "Horizontal"};

// In the default mask a 0 admits a digit without requiring one, and the part after the semicolon
// makes unused places spaces, so the field takes up to four digits and no sign. The field has no
// parent until the caller puts it in a layout.
QLineEdit* PixelEdit(const char* name, const char* mask = "0000; ") {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  edit->setInputMask(mask);
  edit->setMaximumWidth(70);
  return edit;
}

QIcon LineSampleIcon(int style) {
  QPixmap pixmap(kSampleSize);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  if (style > 0) DrawLineStyleItem(painter, style, pixmap.rect(), false);
  return QIcon(pixmap);
}

QIcon FillSampleIcon(FillPatternKind pattern, ColorRef fill) {
  QPixmap pixmap(kPatchSize);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  if (pattern != FillPatternKind::None) {
    // White hatching on the white list would not show.
    const QColor ink =
        fill == kWhite && pattern != FillPatternKind::Solid ? QColor(Qt::darkGray) : ToQColor(fill);
    // The 28 by 14 patch shrinks to 23 by 9 at (2, 2). With a one-pixel pen drawRect reaches one
    // pixel further right and down, to x 25 and y 11, so two white pixels remain on each side.
    const QRect patch = pixmap.rect().adjusted(2, 2, -3, -3);
    painter.fillRect(patch, QBrush(ink, FillBrushStyle(pattern)));
    painter.setPen(Qt::gray);
    painter.drawRect(patch);
  }
  return QIcon(pixmap);
}

QComboBox* StyleList(const char* name, QSize icon_size = kSampleSize) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->setIconSize(icon_size);
  // The list is still empty here; this policy lets its width follow the entries that the callers
  // add later.
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return box;
}

// "Time Sequence Display": the frame in which an object is shown.
QGroupBox* FrameGroup(QSpinBox*& spin, QComboBox*& combo) {
  auto* group = new QGroupBox("Time Sequence Display");
  auto* row = new QHBoxLayout(group);
  row->addWidget(new QLabel("Display if frame #"));
  combo = new QComboBox;
  combo->setObjectName("EqualGreaterCB");
  // The order matters: ShowFrame and ReadFrame take index 1 to mean "from this frame on" and index
  // 0 "in this frame".
  combo->addItems({" =", ">="});
  combo->setCurrentIndex(1);
  row->addWidget(combo);
  spin = new QSpinBox;
  spin->setObjectName("SpinFrame");
  spin->setRange(0, kMostFrame);
  row->addWidget(spin);
  row->addStretch();
  return group;
}

void ShowFrame(QSpinBox* spin, QComboBox* combo, int animation_frame) {
  const FrameChoice choice = ToFrameChoice(animation_frame);
  // QSpinBox clamps the value to its range, so a frame above kMostFrame would show as kMostFrame.
  spin->setValue(choice.Frame);
  combo->setCurrentIndex(choice.FromFrameOn ? 1 : 0);
}

FrameChoice ReadFrame(const QSpinBox* spin, const QComboBox* combo) {
  return {.Frame = spin->value(), .FromFrameOn = combo->currentIndex() == 1};
}

void Underline(QWidget* widget, bool on) {
  QFont font = widget->font();
  font.setUnderline(on);
  widget->setFont(font);
}

ScreenExtent ExtentOf(const QWidget& widget) {
  const QScreen* screen = widget.screen();
  // A widget without a screen gives a default extent, so callers must not count on a real size.
  if (!screen) return {};
  return {screen->geometry().width(), screen->geometry().height()};
}

// The vector is taken by value, so the caller's list stays as it is, and the objects pointed to
// are not touched. Apply uses this to pass the edited object and the rest of the selection
// separately.
std::vector<PlotObjectRec*> Without(std::vector<PlotObjectRec*> objects, const PlotObjectRec* one) {
  std::erase(objects, one);
  return objects;
}

// Formatted text counts as a box in diagrams but not in plots. The box dialog uses this one test
// both to find its object and to delete, so it deletes the same kinds that it can edit.
bool IsBoxKind(ObjectKind kind, bool diagram) {
  return kind == ObjectKind::Rectangle || kind == ObjectKind::Ellipse || kind == ObjectKind::Picture ||
         (diagram && kind == ObjectKind::FormattedText);
}

}  // namespace

// The pointers lead straight into plot_.Objects. They must not be kept across a change to that
// list, which is why the dialogs drop theirs after RemoveSelected.
std::vector<PlotObjectRec*> PlotObjectsOwner::SelectedObjects() {
  std::vector<PlotObjectRec*> selected;
  for (PlotObjectRec& object : plot_.Objects)
    if (object.Selected) selected.push_back(&object);
  return selected;
}

// An object goes only if it is selected and also passes the test; selected objects of other kinds
// stay, and stay selected.
void PlotObjectsOwner::RemoveSelected(const std::function<bool(const PlotObjectRec&)>& which) {
  std::erase_if(plot_.Objects, [&](const PlotObjectRec& object) { return object.Selected && which(object); });
}

void PlotObjectsOwner::UnselectAll() {
  for (PlotObjectRec& object : plot_.Objects) object.Selected = false;
}

// ---------------------------------------------------------------------------------------------------------

ArrowSamples::ArrowSamples(std::function<void(ArrowHead)> picked) : picked_(std::move(picked)) {
  setObjectName("SolidArrowImage");
  // The height is five rows of 22 pixels. The radio buttons beside it are also 22 high with no
  // spacing, so a sample lines up with its button.
  setFixedSize(80, 110);
}

void ArrowSamples::Show(int size, bool double_arrow) {
  size_ = size;
  double_ = double_arrow;
  update();
}

void ArrowSamples::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
  painter.setRenderHint(QPainter::Antialiasing);
  // The row number doubles as the ArrowHead value in mousePressEvent, so this list has to follow
  // the order of the enum's values for a click to pick the head that is drawn there.
  constexpr std::array<ArrowHead, 5> kKinds = {ArrowHead::None, ArrowHead::Filled, ArrowHead::Open,
                                               ArrowHead::Simple, ArrowHead::Stick};
  for (int i = 0; i < 5; ++i) {
    // The lines lie at y 10, 32, 54, 76 and 98, near the middle of their rows.
    const qreal y = 10 + 22 * i;
    const QPointF left(2, y), right(width() - 4, y);
    // A simple head is drawn apart from its line.
    const qreal gap = kKinds[i] == ArrowHead::Simple ? size_ : 0;
    painter.setPen(QPen(Qt::black, 1));
    // The widget is 80 wide, so the right end is at x 76. A simple head of size 5 shortens the
    // line to end at 71, and with a double arrow it also starts at 7 instead of 2.
    painter.drawLine(left + QPointF(double_ ? gap : 0, 0), right - QPointF(gap, 0));
    if (kKinds[i] == ArrowHead::None) continue;
    DrawArrowHead(painter, left, right, size_, Qt::black, kKinds[i]);
    if (double_) DrawArrowHead(painter, right, left, size_, Qt::black, kKinds[i]);
  }
}

void ArrowSamples::mousePressEvent(QMouseEvent* event) {
  // A click at y 50 gives 50 / 22 = 2, the third row. The clamp keeps the row within the five
  // kinds even for a position outside the widget.
  const int kind = std::clamp(static_cast<int>(event->position().y()) / 22, 0, 4);
  if (picked_) picked_(static_cast<ArrowHead>(kind));
}

// ---------------------------------------------------------------------------------------------------------

TPlotLineDlg::TPlotLineDlg(ObjectDialogOwner& owner)
    : TDlgForm(owner.IsDiagram() ? "Diagram Line Characteristics" : "Plot Line Characteristics"),
      owner_(owner) {
  SetHelpTopic(*this, kLineHelpTopic);
  const std::vector<PlotObjectRec*> selected = owner.SelectedObjects();
  // This counts selected objects of all kinds, so a line selected together with a rectangle
  // already makes a selection of two, which closes the end fields and hides the name.
  selected_count_ = static_cast<int>(selected.size());
  const auto first = std::find_if(selected.begin(), selected.end(), [](const PlotObjectRec* object) {
    return object->Kind == ObjectKind::Line;
  });
  line_ = first == selected.end() ? nullptr : *first;
  // The backup has to be made before the dialog can change the line, and is made only when there
  // is a line to edit.
  if (line_ && owner.IsDiagram()) owner.MakeBackup();

  auto* columns = new QHBoxLayout;
  Body()->addLayout(columns);

  auto* arrow_group = new QGroupBox("Arrow type");
  auto* arrow_layout = new QGridLayout(arrow_group);
  auto* kinds = new QVBoxLayout;
  kinds->setSpacing(0);
  constexpr std::array<const char*, 5> kKindNames = {"PlainB", "FilledB", "OpenB", "SimpleB", "StickB"};
  for (int i = 0; i < 5; ++i) {
    kinds_[i] = new QRadioButton;
    kinds_[i]->setObjectName(kKindNames[i]);
    kinds_[i]->setFixedHeight(22);
    kinds->addWidget(kinds_[i]);
  }
  samples_ = new ArrowSamples([this](ArrowHead kind) { SetArrowKind(kind); });
  arrow_layout->addLayout(kinds, 0, 0);
  arrow_layout->addWidget(samples_, 0, 1);
  arrow_layout->addWidget(new QLabel("Arrow Size"), 1, 0, 1, 2);
  size_bar_ = new QSlider(Qt::Horizontal);
  size_bar_->setObjectName("SizeBar");
  size_bar_->setRange(1, kLongestArrowSize);
  arrow_layout->addWidget(size_bar_, 2, 0, 1, 2);
  double_arrow_ = new QCheckBox("Double arrow");
  double_arrow_->setObjectName("DoubleArrowB");
  arrow_layout->addWidget(double_arrow_, 3, 0, 1, 2);
  columns->addWidget(arrow_group);

  auto* right = new QVBoxLayout;
  columns->addLayout(right);
  auto* style_group = new QGroupBox("Line");
  auto* style_form = new QFormLayout(style_group);
  line_box_ = StyleList("LineBox");
  for (int i = 0; i < 8; ++i) line_box_->addItem(LineSampleIcon(kLineSampleStyles[i]), kLineCaptions[i]);
  style_form->addRow(line_box_);
  color_ = new ColorPanel;
  color_->setObjectName("LineColorBox");
  auto* color_label = new QLabel("Color");
  style_form->addRow(color_label, color_);
  right->addWidget(style_group);

  auto* ends_row = new QHBoxLayout;
  constexpr std::array<const char*, 4> kEndNames = {"StartXE", "StartYE", "EndXE", "EndYE"};
  constexpr std::array<const char*, 4> kEndCaptions = {"X1", "Y1", "X2", "Y2"};
  for (int end = 0; end < 2; ++end) {
    auto* group = new QGroupBox(end == 0 ? "Start (pixels)" : "End (Pixels)");
    auto* form = new QFormLayout(group);
    for (int i = 2 * end; i < 2 * end + 2; ++i) {
      // The fields are stored as X1, Y1, X2, Y2. LineFormOf's Ends and the refused field in Apply
      // are matched to them by this order.
      ends_[i] = PixelEdit(kEndNames[i]);
      auto* caption = new QLabel(kEndCaptions[i]);
      caption->setBuddy(ends_[i]);
      bound_captions_.push_back(caption);
      form->addRow(caption, ends_[i]);
    }
    ends_row->addWidget(group);
  }
  bound_captions_.push_back(color_label);
  right->addLayout(ends_row);
  auto* checks = new QHBoxLayout;
  locked_ = new QCheckBox("Locked");
  locked_->setObjectName("LockedB");
  hide_ = new QCheckBox("Hide");
  hide_->setObjectName("HideB");
  checks->addWidget(locked_);
  checks->addWidget(hide_);
  checks->addStretch();
  right->addLayout(checks);

  animation_ = FrameGroup(frame_, equal_greater_);
  animation_->setObjectName("AnimationGroup");
  Body()->addWidget(animation_);
  name_group_ = new QGroupBox("Name");
  name_group_->setObjectName("ObjectNameGroup");
  auto* name_row = new QHBoxLayout(name_group_);
  name_ = new QLineEdit;
  name_->setObjectName("NameEdit");
  name_->setMaxLength(kLongestLineName);
  name_row->addWidget(name_);
  Body()->addWidget(name_group_);

  // The destructive role makes the button box neither accept nor reject on a click, so DeleteClick
  // has to close the dialog itself.
  QPushButton* delete_button = Buttons()->addButton("Delete", QDialogButtonBox::DestructiveRole);
  delete_button->setObjectName("Delete");
  connect(delete_button, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(size_bar_, &QSlider::valueChanged, this,
          [this](int size) { samples_->Show(size, double_arrow_->isChecked()); });
  connect(double_arrow_, &QCheckBox::toggled, this,
          [this](bool on) { samples_->Show(size_bar_->value(), on); });
  connect(name_, &QLineEdit::textChanged, this, [this] { NameEditChange(); });

  const bool diagram = owner.IsDiagram();
  // Visibility does more than tidy the window: ReadForm asks it which fields belong in the form.
  // The name is offered for a single object only.
  hide_->setVisible(diagram);
  animation_->setVisible(!diagram && owner.Animated());
  name_group_->setVisible(diagram && selected_count_ == 1);
  bound_captions_.push_back(hide_);
  if (!line_) return;

  const LineForm form = LineFormOf(*line_);
  size_bar_->setValue(form.ArrowSize);
  double_arrow_->setChecked(form.DoubleArrow);
  // The slider and the check box signal only when their value changes. For an arrow of size 1
  // without a second head they already hold the right values and stay silent, so the samples are
  // set directly.
  samples_->Show(form.ArrowSize, form.DoubleArrow);
  SetArrowKind(form.ArrowKind);
  locked_->setChecked(form.Locked);
  hide_->setChecked(line_->Hidden);
  color_->SetValue(form.PenColor);
  // Stored styles start at 1 and list positions at 0: style 3 selects position 2, "Dotted". A
  // stored value outside 1 to 8 is shown as the nearest style, so 0 appears as "Normal".
  line_box_->setCurrentIndex(std::clamp(form.LineStyle, 1, 8) - 1);
  for (int i = 0; i < 4; ++i) {
    ends_[i]->setText(ToQString(form.Ends[i]));
    // With several objects selected the ends are closed to editing, and ReadForm reports the same
    // condition in EndsEnabled.
    ends_[i]->setEnabled(selected_count_ <= 1);
  }
  if (!diagram) ShowFrame(frame_, equal_greater_, line_->AnimationFrame);
  // isVisibleTo is needed here because the dialog is not on screen yet, when isVisible would be
  // false for its children.
  if (name_group_->isVisibleTo(this)) name_->setText(ToQString(BoundObjectName(*line_, ".X1")));
  // An empty name sends no textChanged, so the captions are brought up to date by a direct call.
  NameEditChange();
}

TPlotLineDlg::~TPlotLineDlg() = default;

// Radio buttons with the same parent exclude one another, so checking one clears the rest. A click
// on a sample arrives here too. The kind is used as an index, so it must lie between 0 and 4.
void TPlotLineDlg::SetArrowKind(ArrowHead kind) { kinds_[static_cast<int>(kind)]->setChecked(true); }

// The line style is the list position plus one, the reverse of what the constructor does. Hidden,
// Frame and Name are filled in only where the dialog offers their controls; otherwise the form
// keeps its defaults for them.
LineForm TPlotLineDlg::ReadForm() const {
  LineForm form;
  for (int i = 0; i < 5; ++i)
    if (kinds_[i]->isChecked()) form.ArrowKind = static_cast<ArrowHead>(i);
  form.ArrowSize = size_bar_->value();
  form.DoubleArrow = double_arrow_->isChecked();
  form.LineStyle = line_box_->currentIndex() + 1;
  form.PenColor = color_->Value();
  for (int i = 0; i < 4; ++i) form.Ends[i] = ToEngineText(ends_[i]->text());
  form.EndsEnabled = selected_count_ <= 1;
  form.Locked = locked_->isChecked();
  if (owner_.IsDiagram()) form.Hidden = hide_->isChecked();
  if (animation_->isVisibleTo(this)) form.Frame = ReadFrame(frame_, equal_greater_);
  if (name_group_->isVisibleTo(this)) form.Name = ToEngineText(name_->text());
  return form;
}

bool TPlotLineDlg::Apply() {
  // With no line there is nothing to refuse, so the dialog may close.
  if (!line_) return true;
  const LineField refused =
      ApplyLineForm(ReadForm(), *line_, Without(owner_.SelectedObjects(), line_), ExtentOf(*this));
  if (refused == LineField::Name) {
    RejectEditValue(name_);
    return false;
  }
  if (refused != LineField::None) {
    // The refused field's distance from X1 is the index into ends_, so two past X1 leads to
    // ends_[2], the X2 field. This needs the four LineField values to be consecutive and in the
    // order of ends_.
    RejectEditValue(ends_[static_cast<int>(refused) - static_cast<int>(LineField::X1)]);
    return false;
  }
  // A diagram keeps its selection after the change, while a plot drops it. This must come after
  // ApplyLineForm has been given the selected objects.
  if (!owner_.IsDiagram()) owner_.UnselectAll();
  owner_.Repaint();
  MarkDocumentChanged();
  return true;
}

void TPlotLineDlg::reject() {
  if (line_) owner_.DisposeBackup();
  TDlgForm::reject();
}

void TPlotLineDlg::DeleteClick() {
  // This removes all selected lines, not just the one whose values are shown.
  owner_.RemoveSelected([](const PlotObjectRec& object) { return object.Kind == ObjectKind::Line; });
  // The line has been erased, so the pointer must not be used again; Apply and reject both test it
  // for null.
  line_ = nullptr;
  owner_.Repaint();
  MarkDocumentChanged();
  // Naming QDialog's accept closes the dialog with an accepted result and passes by any override
  // in the classes between.
  QDialog::accept();
}

// The captions of what a name binds to variables are underlined while the line has a name.
void TPlotLineDlg::NameEditChange() {
  // A name made only of blanks counts as no name.
  const bool named = name_group_->isVisibleTo(this) && !name_->text().trimmed().isEmpty();
  for (QWidget* caption : bound_captions_) Underline(caption, named);
}

// ---------------------------------------------------------------------------------------------------------

// What the object will look like: a rounded rectangle, or an ellipse of the object's proportions.
class TPlotBoxDlg::Facsimile : public QWidget {
 public:
  explicit Facsimile(const TPlotBoxDlg& dialog) : dialog_(dialog) { setObjectName("Image2"); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // The picture is drawn from the current state of the controls, not from the stored object, so
    // a control that changes needs only to ask for a repaint.
    const BoxForm form = dialog_.ReadForm();
    // These are the form's line styles, the list position plus one: 2 is thick, 3 dotted and 4
    // none. They are not the painter's numbers in kBoxLineSampleStyles.
    QPen pen(ToQColor(form.PenColor), form.LineStyle == 2 ? 2 : 1);
    if (form.LineStyle == 3) pen.setStyle(Qt::DotLine);
    if (form.LineStyle == 4) pen.setStyle(Qt::NoPen);
    painter.setPen(pen);
    painter.setBrush(QBrush(ToQColor(form.FillColor), FillBrushStyle(form.FillPattern)));
    if (dialog_.object_->Kind == ObjectKind::Ellipse) {
      // The object's proportions inside a square of 60.
      const qreal a = std::abs(dialog_.object_->Bounds.Height());
      const qreal b = std::abs(dialog_.object_->Bounds.Width());
      // The longer side gets 60 pixels and the other its share. An object 200 wide and 100 high
      // gives h = 100 / 200 * 60 = 30, drawn at x 5 and y 5 + 15 = 20 to stay centred. Equal sides
      // give a circle, and so does an object without size, because the test on a avoids dividing
      // by zero.
      int w = 60, h = 60;
      if (a < b)
        h = static_cast<int>(std::nearbyint(a / b * 60));
      else if (a > 0)
        w = static_cast<int>(std::nearbyint(b / a * 60));
      painter.setRenderHint(QPainter::Antialiasing);
      painter.drawEllipse(5 + (60 - w) / 2, 5 + (60 - h) / 2, w, h);
    } else {
      // The slider value is halved to get the radius, so 20 rounds the corners with a radius of
      // 10. The sample rectangle is 60 by 31 pixels, since both corner points belong to it.
      const qreal r = form.CornerRadius / 2.0;
      painter.drawRoundedRect(QRect(QPoint(5, 10), QPoint(64, 40)), r, r);
    }
  }

 private:
  const TPlotBoxDlg& dialog_;
};

TPlotBoxDlg::TPlotBoxDlg(ObjectDialogOwner& owner)
    : TDlgForm(owner.IsDiagram() ? "Diagram Object Characteristics" : "Plot Object Characteristics"),
      owner_(owner) {
  const bool diagram = owner.IsDiagram();
  const std::vector<PlotObjectRec*> selected = owner.SelectedObjects();
  selected_count_ = static_cast<int>(selected.size());
  const auto first = std::find_if(selected.begin(), selected.end(), [diagram](const PlotObjectRec* object) {
    return IsBoxKind(object->Kind, diagram);
  });
  object_ = first == selected.end() ? nullptr : *first;
  SetHelpTopic(*this, object_ && object_->Kind == ObjectKind::Ellipse ? kEllipseHelpTopic : kBoxHelpTopic);
  if (!object_) {
    Body()->addWidget(new QLabel("No object is selected."));
    // The controls below are not created in this case. Apply and reject therefore test object_
    // before they touch anything, and EditDrawnObjects does not show the dialog.
    return;
  }
  if (diagram) owner.MakeBackup();
  const ObjectKind kind = object_->Kind;
  const bool drawn = kind == ObjectKind::Rectangle || kind == ObjectKind::Ellipse;

  auto* style_row = new QHBoxLayout;
  Body()->addLayout(style_row);
  type_group_ = new QGroupBox("Type");
  auto* type_layout = new QVBoxLayout(type_group_);
  // The picture is created before most of the controls that its painting reads through ReadForm.
  // That works because painting waits until the dialog is shown, after the constructor has
  // finished.
  facsimile_ = new Facsimile(*this);
  facsimile_->setFixedSize(69, kind == ObjectKind::Ellipse ? 69 : 45);
  type_layout->addWidget(facsimile_, 0, Qt::AlignHCenter);
  curve_bar_ = new QSlider(Qt::Horizontal);
  curve_bar_->setObjectName("CurveBar");
  curve_bar_->setRange(0, kLongestCornerRadius);
  // A rectangle replaces this value with its own further down. For the other kinds the slider is
  // hidden and ReadForm passes on the 2.
  curve_bar_->setValue(2);
  curve_bar_->setToolTip("Rounding of the corners");
  type_layout->addWidget(curve_bar_);
  style_row->addWidget(type_group_);

  line_group_ = new QGroupBox("Line");
  auto* line_form = new QFormLayout(line_group_);
  line_box_ = StyleList("LineBox");
  for (int i = 0; i < 4; ++i)
    line_box_->addItem(LineSampleIcon(kBoxLineSampleStyles[i]), kBoxLineCaptions[i]);
  line_form->addRow(line_box_);
  line_color_ = new ColorPanel([this] { facsimile_->update(); });
  line_color_->setObjectName("LineColorBox");
  auto* line_color_label = new QLabel("Color");
  line_form->addRow(line_color_label, line_color_);
  style_row->addWidget(line_group_);

  fill_group_ = new QGroupBox("Fill");
  auto* fill_form = new QFormLayout(fill_group_);
  fill_box_ = StyleList("FillStyleBox", kPatchSize);
  for (const char* caption : kFillCaptions) fill_box_->addItem(caption);
  fill_form->addRow(fill_box_);
  fill_color_ = new ColorPanel([this] { FillColorChosen(); });
  fill_color_->setObjectName("FillColorBox");
  auto* fill_color_label = new QLabel("Color");
  fill_form->addRow(fill_color_label, fill_color_);
  transparent_ = new QCheckBox("Transparent");
  transparent_->setObjectName("TransparentCB");
  fill_form->addRow(transparent_);
  style_row->addWidget(fill_group_);

  auto* place_row = new QHBoxLayout;
  Body()->addLayout(place_row);
  constexpr std::array<const char*, 4> kPlaceNames = {"LeftE", "TopE", "WidthE", "HeightE"};
  constexpr std::array<const char*, 4> kPlaceCaptions = {"Left", "Top", "Width", "Height"};
  std::array<QLabel*, 4> place_labels = {};
  for (int i = 0; i < 4; ++i) {
    place_[i] = PixelEdit(kPlaceNames[i]);
    place_labels[i] = new QLabel(kPlaceCaptions[i]);
    place_labels[i]->setBuddy(place_[i]);
  }
  location_group_ = new QGroupBox("Location (pixels)");
  auto* location_form = new QFormLayout(location_group_);
  location_form->addRow(place_labels[0], place_[0]);
  location_form->addRow(place_labels[1], place_[1]);
  place_row->addWidget(location_group_);
  auto* size_group = new QGroupBox("Size (pixels)");
  auto* size_form = new QFormLayout(size_group);
  size_form->addRow(place_labels[2], place_[2]);
  size_form->addRow(place_labels[3], place_[3]);
  aspect_ = new QCheckBox("Fix aspect ratio");
  aspect_->setObjectName("AspectCB");
  size_form->addRow(aspect_);
  place_row->addWidget(size_group);
  angle_group_ = new QGroupBox("Angle (deg)");
  angle_group_->setObjectName("AngleGroup");
  auto* angle_layout = new QVBoxLayout(angle_group_);
  // The leading # also admits a sign, so that a negative angle can be typed.
  angle_ = PixelEdit("AngleEdit", "#0000; ");
  angle_layout->addWidget(angle_);
  angle_mark_ = new QLabel("bound to a variable");
  angle_mark_->setEnabled(false);
  angle_layout->addWidget(angle_mark_);
  angle_layout->addStretch();
  place_row->addWidget(angle_group_);

  name_group_ = new QGroupBox("Name");
  name_group_->setObjectName("ObjectNameGroup");
  auto* name_row = new QHBoxLayout(name_group_);
  name_ = new QLineEdit;
  name_->setObjectName("NameEdit");
  name_->setMaxLength(kLongestBoxName);
  name_row->addWidget(name_);
  Body()->addWidget(name_group_);

  auto* checks = new QHBoxLayout;
  locked_ = new QCheckBox("Locked");
  locked_->setObjectName("LockedB");
  hide_ = new QCheckBox("Hide");
  hide_->setObjectName("HideB");
  picture_transparent_ = new QCheckBox("Transparent");
  picture_transparent_->setObjectName("PMetaTransparent");
  fill_window_ = new QCheckBox("Set width to fill window");
  fill_window_->setObjectName("FillWindowCB");
  for (QCheckBox* box : {locked_, hide_, picture_transparent_, fill_window_}) checks->addWidget(box);
  checks->addStretch();
  Body()->addLayout(checks);
  animation_ = FrameGroup(frame_, equal_greater_);
  animation_->setObjectName("PlotAnimationGroup");
  Body()->addWidget(animation_);

  bound_captions_ = {place_labels[0], place_labels[1],  place_labels[2],
                     place_labels[3], fill_color_label, fill_group_,
                     line_group_,     line_color_label, hide_};

  QPushButton* delete_button = Buttons()->addButton("Delete", QDialogButtonBox::DestructiveRole);
  delete_button->setObjectName("Delete");
  connect(delete_button, &QPushButton::clicked, this, [this] { DeleteClick(); });

  // Which groups the kind and the owner offer.
  hide_->setVisible(diagram);
  // ReadForm looks at the visibility of the angle, name, animation, picture transparency and
  // window width controls to decide whether their values go into the form.
  angle_group_->setVisible(diagram && kind != ObjectKind::FormattedText);
  name_group_->setVisible(diagram);
  animation_->setVisible(!diagram && owner.Animated());
  type_group_->setVisible(drawn);
  line_group_->setVisible(drawn);
  fill_group_->setVisible(drawn);
  fill_window_->setVisible(kind == ObjectKind::FormattedText);
  picture_transparent_->setVisible(kind == ObjectKind::Picture);
  curve_bar_->setVisible(kind == ObjectKind::Rectangle);
  const bool one = selected_count_ <= 1;
  // With several objects selected the position, angle and name are closed, but the size fields
  // stay open.
  location_group_->setEnabled(one);
  angle_group_->setEnabled(one);
  name_group_->setEnabled(one);

  // This works on the object itself and must come before BoxFormOf, so that the fields show the
  // tidied values. In a diagram it comes after the backup.
  TidyBoxObject(*object_);
  const BoxForm form = BoxFormOf(*object_);
  for (int i = 0; i < 4; ++i) {
    const std::string* const texts[] = {&form.Left, &form.Top, &form.Width, &form.Height};
    place_[i]->setText(ToQString(*texts[i]));
  }
  // These two texts are the starting proportions for "Fix aspect ratio" until one of the size
  // fields gets the focus.
  remembered_size_ = {place_[2]->text(), place_[3]->text()};
  // An angle beyond 360 degrees either way is shown as 0: -90 appears as "-90", but 450 as "0".
  angle_->setText(std::abs(object_->Angle) <= 360 ? QString::number(object_->Angle) : "0");
  if (diagram && one) name_->setText(ToQString(BoundObjectName(*object_, ".LEFT")));
  locked_->setChecked(form.Locked);
  hide_->setChecked(object_->Hidden);
  line_color_->SetValue(form.PenColor);
  line_box_->setCurrentIndex(form.LineStyle - 1);
  fill_color_->SetValue(form.FillColor);
  // The list position is the FillPatternKind value, here as well as in ReadForm and
  // FillStyleChosen, so the captions must keep the enum's order.
  fill_box_->setCurrentIndex(static_cast<int>(form.FillPattern));
  transparent_->setChecked(form.Transparent);
  picture_transparent_->setChecked(object_->InvertPen);
  fill_window_->setChecked(object_->FillWindow);
  // A rectangle keeps its corner rounding in ArrowSize.
  if (kind == ObjectKind::Rectangle) curve_bar_->setValue(object_->ArrowSize);
  if (!diagram) ShowFrame(frame_, equal_greater_, object_->AnimationFrame);
  // Neither list nor name field is connected yet, so the patches, the picture and the underlining
  // are set up by direct calls.
  FillStyleChosen();
  NameEditChange();

  // The connections are made after the values are loaded, so that loading does not count as
  // editing. Otherwise a stored FillWindow would overwrite the width with the window's, and
  // loading a fill of "None" could turn the colour white.
  connect(curve_bar_, &QSlider::valueChanged, this, [this] { facsimile_->update(); });
  connect(line_box_, &QComboBox::currentIndexChanged, this, [this] { facsimile_->update(); });
  connect(fill_box_, &QComboBox::currentIndexChanged, this, [this] {
    // FillColorChosen switches "None" to a solid fill when the colour is not white, so choosing
    // "None" resets the colour to white to keep the two in step.
    if (fill_box_->currentIndex() == 0) fill_color_->SetValue(kWhite);
    FillStyleChosen();
  });
  connect(name_, &QLineEdit::textChanged, this, [this] { NameEditChange(); });
  connect(place_[2], &QLineEdit::textChanged, this, [this] { SizeEdited(2); });
  connect(place_[3], &QLineEdit::textChanged, this, [this] { SizeEdited(3); });
  connect(fill_window_, &QCheckBox::toggled, this, [this](bool on) {
    // Setting the text runs SizeEdited, so with the aspect ratio fixed the height follows.
    // Clearing the check box leaves the width as it is.
    if (on) place_[2]->setText(QString::number(owner_.ClientWidth()));
  });
  place_[2]->installEventFilter(this);
  place_[3]->installEventFilter(this);
}

TPlotBoxDlg::~TPlotBoxDlg() = default;

// The proportions are taken when a size field gets the focus and not at each keystroke, so the
// passing values of a half-typed number do not become the new ratio. The event is still handed on,
// as the field needs it too.
bool TPlotBoxDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && (watched == place_[2] || watched == place_[3]))
    remembered_size_ = {place_[2]->text(), place_[3]->text()};
  return TDlgForm::eventFilter(watched, event);
}

void TPlotBoxDlg::SizeEdited(int changed) {
  // Writing the partner field below raises its own textChanged and leads back here. Without the
  // flag that call would rewrite the number the user is still typing.
  if (updating_size_ || !aspect_->isChecked()) return;
  // The fields are place_[2] for the width and place_[3] for the height, while remembered_size_
  // starts at 0, hence the "- 2". With 200 and 100 remembered, typing 300 as the width hands
  // KeepAspect "300", "200" and "100".
  const int other = changed == 2 ? 3 : 2;
  const std::optional<int> partner =
      KeepAspect(ToEngineText(place_[changed]->text()), ToEngineText(remembered_size_[changed - 2]),
                 ToEngineText(remembered_size_[other - 2]));
  // Without a result the other field keeps its text.
  if (!partner) return;
  updating_size_ = true;
  place_[other]->setText(QString::number(*partner));
  updating_size_ = false;
}

// The list's patches take the fill colour; a colour other than white needs a fill to show.
void TPlotBoxDlg::FillColorChosen() {
  if (fill_color_->Value() != kWhite && fill_box_->currentIndex() == 0) fill_box_->setCurrentIndex(1);
  // This call is needed even when the list has just moved: if the position stays the same there is
  // no signal, yet the patches must take the new colour.
  FillStyleChosen();
}

void TPlotBoxDlg::FillStyleChosen() {
  const ColorRef fill = fill_color_->Value();
  // The loop starts at 1 because "None" has no patch.
  for (int i = 1; i < fill_box_->count(); ++i)
    fill_box_->setItemIcon(i, FillSampleIcon(static_cast<FillPatternKind>(i), fill));
  // A solid fill in white is listed as "Opaque"; with another colour the entry goes back to
  // "Solid".
  fill_box_->setItemText(1, fill == kWhite ? "Opaque" : kFillCaptions[1]);
  facsimile_->update();
}

BoxForm TPlotBoxDlg::ReadForm() const {
  BoxForm form;
  form.CornerRadius = curve_bar_->value();
  form.LineStyle = line_box_->currentIndex() + 1;
  form.PenColor = line_color_->Value();
  // A list without a current entry reports -1, which is read as no fill.
  form.FillPattern = static_cast<FillPatternKind>(std::max(fill_box_->currentIndex(), 0));
  form.FillColor = fill_color_->Value();
  form.Transparent = transparent_->isChecked();
  std::string* const texts[] = {&form.Left, &form.Top, &form.Width, &form.Height};
  for (int i = 0; i < 4; ++i) *texts[i] = ToEngineText(place_[i]->text());
  const bool one = selected_count_ <= 1;
  // Angle and name go into the form only when their group is offered and a single object is
  // selected; otherwise the form keeps its defaults for them.
  if (angle_group_->isVisibleTo(this) && one) form.Angle = ToEngineText(angle_->text());
  if (name_group_->isVisibleTo(this) && one) form.Name = ToEngineText(name_->text());
  form.Locked = locked_->isChecked();
  if (owner_.IsDiagram()) form.Hidden = hide_->isChecked();
  if (picture_transparent_->isVisibleTo(this)) form.PictureTransparent = picture_transparent_->isChecked();
  if (fill_window_->isVisibleTo(this)) form.FillWindow = fill_window_->isChecked();
  if (animation_->isVisibleTo(this)) form.Frame = ReadFrame(frame_, equal_greater_);
  return form;
}

bool TPlotBoxDlg::Apply() {
  // Without an object the controls were not created, or the object has been deleted, so there is
  // nothing to read.
  if (!object_) return true;
  const BoxField refused = ApplyBoxForm(ReadForm(), *object_, Without(owner_.SelectedObjects(), object_));
  switch (refused) {
    case BoxField::None:
      break;
    case BoxField::Angle:
      RejectEditValue(angle_);
      return false;
    case BoxField::Name:
      RejectEditValue(name_);
      return false;
    default:
      // What remains is one of the four place fields, found by its distance from Left: Width, two
      // further on, gives place_[2]. The BoxField values must follow the order of place_ for this.
      RejectEditValue(place_[static_cast<int>(refused) - static_cast<int>(BoxField::Left)]);
      return false;
  }
  // Unlike the line dialog, this one clears the selection in diagrams as well as in plots.
  owner_.UnselectAll();
  owner_.Repaint();
  MarkDocumentChanged();
  return true;
}

void TPlotBoxDlg::reject() {
  if (object_) owner_.DisposeBackup();
  TDlgForm::reject();
}

void TPlotBoxDlg::DeleteClick() {
  const bool diagram = owner_.IsDiagram();
  // With a rectangle, a picture and a line selected, the first two are removed and the line stays.
  owner_.RemoveSelected([diagram](const PlotObjectRec& object) { return IsBoxKind(object.Kind, diagram); });
  // The object has been erased, so the pointer is cleared before anything can follow it.
  object_ = nullptr;
  owner_.Repaint();
  MarkDocumentChanged();
  QDialog::accept();
}

void TPlotBoxDlg::NameEditChange() {
  const bool named = name_group_->isVisibleTo(this) && !name_->text().trimmed().isEmpty();
  // A group's title is underlined, not its contents, which keep fonts of their own.
  for (QWidget* caption : bound_captions_) {
    if (!qobject_cast<QGroupBox*>(caption)) continue;
    Underline(caption, named);
    // A group's font passes down to children without one of their own, so the underline is
    // switched off on each direct child explicitly.
    for (QWidget* child : caption->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      Underline(child, false);
  }
  // The plain captions need a second pass. The colour labels are children of the groups, so the
  // first pass has just cleared their underline, and in a single loop a group listed after its
  // label would undo it.
  for (QWidget* caption : bound_captions_)
    if (!qobject_cast<QGroupBox*>(caption)) Underline(caption, named);
  angle_mark_->setVisible(named);
}

// ---------------------------------------------------------------------------------------------------------

bool EditDrawnObjects(ObjectDialogOwner& owner, ObjectKind kind) {
  if (kind == ObjectKind::Line) {
    TPlotLineDlg dialog(owner);
    // The dialog is shown only if its constructor found a line among the selected objects;
    // otherwise the result is false and nothing changes.
    return dialog.HasLine() && dialog.ShowModal();
  }
  TPlotBoxDlg dialog(owner);
  return dialog.HasObject() && dialog.ShowModal();
}

void InstallPlotItemDialogs() {
  PlotDialogs().EditObject = [](int index) {
    MPRRec* plot = ShownPlotRec();
    // A missing plot or an index outside its objects ends the call before anything is selected.
    if (!plot || index < 0 || index >= std::ssize(plot->Objects)) return false;
    // The dialogs work from the selection, so the object asked for has to join it. Objects
    // selected earlier stay selected and are edited along with it.
    plot->Objects[index].Selected = true;
    PlotObjectsOwner owner(*plot, [] { RefreshPlotWindow(); });
    // The kind is read and passed by value before the dialog opens, so it stays valid even if the
    // dialog deletes the object. The owner is a local that outlives the modal dialog.
    return EditDrawnObjects(owner, plot->Objects[index].Kind);
  };
  PlotDialogs().EditText = [](int index) {
    const MPRRec* plot = ShownPlotRec();
    if (!plot) return false;
    // A negative index asks for a new text instead of an existing one.
    if (index < 0) return AddPlotText(g_plots.ShownPlot);
    std::vector<int> selected;
    for (int i = 0; i < std::ssize(plot->Texts); ++i)
      if (plot->Texts[i].Selected) selected.push_back(i);
    // The item double-clicked is the one edited, unless several are selected.
    if (selected.size() <= 1) selected = {index};
    // With text 2 selected and 5 double-clicked the list becomes just 5; with 2 and 3 selected it
    // stays 2 and 3, while 5 is still passed as the index.
    return EditPlotText(g_plots.ShownPlot, index, selected);
  };
}

}  // namespace zor
