/*
 * Runs the dialog that creates, formats and deletes text items of a plot. The item being edited
 * already sits in the plot's Texts: a new one is appended when the dialog opens, and some controls
 * write to it at once, so reject has to remove the new items or put saved_item_ back. Activate
 * fills the controls from the item, the handlers keep text, codes and preview in step, and Commit
 * writes the controls back, for several selected items only what was changed. Items are found by
 * index through Item(), because adding or erasing items can move them in memory. After Apply an
 * extra item waits at the end of the list, marked by pending_item_, and is dropped on OK if the
 * user entered nothing for it.
 */
#include "desktop/plot/plot_text_dialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "desktop/plot/plot_form.h"
#include "desktop/plot/plot_style.h"
#include "desktop/plot/plot_text.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/drawing.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/plot/curve_title.h"
#include "engine/plot/hot_wire.h"
#include "engine/plot/plot_list.h"
#include "engine/plotsetup/text_item_codes.h"

namespace zor {
namespace {

constexpr int kPlotTextHelpTopic = 73;

constexpr int kColorCount = 16;
constexpr int kMostFrame = 100000;
constexpr int kMostPointIndex = 9999999;
constexpr int kPickerColumns = 6;
constexpr int kPickerRows = 4;
// Cells are counted from 1 here and in PickSymbol, row by row.
constexpr int kDegreeCell = 7;
// The last three cells of the third table are tools that put a mark over selected text, not
// letters to insert.
constexpr int kFirstAccentCell = 22;
constexpr QSize kLegendSampleSize(60, 16);

constexpr std::array<const char*, 8> kFaces = {"Default",           "Arial",        "Times New Roman",
                                               "Courier New",       "Symbol",       "Century SchoolBk",
                                               "Bookman Old Style", "MS Sans Serif"};

// The letters of the three picker tables, as codes of the Symbol face.
const std::array<std::string, 3> kPickerTables = {
    "abgdezhqiklmnxoprstufcyw",
    "ABGDEZHQIKLMNXOPRSTUFCYW",
    "\xB1\xA5\xD5\xE5\xF2\xA8\xB0\xB6\xB7\xB9\xBB\xA3\xAB\xAC\xAD\xAE\xAF\xB3\xDB\xDE\xD0"
    "CCC",
};
constexpr std::array<const char*, 3> kPickerHints = {"lowercase Greek letters", "uppercase Greek letters",
                                                     "useful symbols"};
// In the order of the accent cells 22, 23 and 24, and of the Accent values that PickSymbol casts
// to; the three must change together.
constexpr std::array<const char*, 3> kAccentWords = {"dot", "bar", "hat"};

// A one pixel white margin is left around the colour.
QIcon ColorPatch(int index) {
  QPixmap pixmap(28, 14);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.fillRect(pixmap.rect().adjusted(1, 1, -1, -1), GetRGBOfIndex(index));
  return QIcon(pixmap);
}

QIcon LegendSample(const MPRRec& plot, const PlotRec& curve) {
  QPixmap pixmap(kLegendSampleSize);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  PlotCanvas canvas{.Painter = painter};
  painter.setPen(GetRGBOfIndex(curve.ColorIndex));
  DrawLineStyleItem(painter, curve.LineStyle, pixmap.rect(), false);
  if (curve.SymbolKind > 0) {
    const QRect inner = pixmap.rect().adjusted(4, 2, -4, -2);
    // The count of 0 makes a bar symbol fill `inner` instead of taking its width from a number of
    // points.
    DrawPlotSymbol(canvas, inner.center(), curve.SymbolKind, curve.ColorIndex, curve.SymbolSize, 0, inner,
                   inner.bottom());
  }
  (void)plot;
  return QIcon(pixmap);
}

// Created without a parent; the layout it is added to gives it one.
QSpinBox* Spin(const char* name, int min, int max) {
  auto* spin = new QSpinBox;
  spin->setObjectName(name);
  spin->setRange(min, max);
  return spin;
}

QToolButton* CodeButton(const QString& caption, const char* hint, std::function<void()> click) {
  auto* button = new QToolButton;
  button->setText(caption);
  button->setToolTip(hint);
  button->setAccessibleName(hint);
  // The button is also the context of the connection, so the handler goes when the button does.
  QObject::connect(button, &QToolButton::clicked, button, std::move(click));
  return button;
}

}  // namespace

// What the item will look like, drawn as the plot draws it.
class TPlotTextDlg::Preview : public QWidget {
 public:
  explicit Preview(TPlotTextDlg& dialog) : dialog_(dialog) {
    setObjectName("PaintText");
    setMinimumSize(300, 70);
    // A click here takes the focus away from the size edit, and its FocusOut makes SizeVExit read
    // the size.
    setFocusPolicy(Qt::ClickFocus);
  }
  PlotTextRec Sample() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  TPlotTextDlg& dialog_;
};

// Builds a throwaway item from the controls, so the preview shows choices that Commit has not
// written yet. For variables and integrals the text itself comes from the item, where the handlers
// have already put it.
PlotTextRec TPlotTextDlg::Preview::Sample() const {
  const TPlotTextDlg& d = dialog_;
  PlotTextRec sample;
  const PlotTextRec* item = d.Item();
  // Plain text carries bold, italic and underline as codes in the edit, so no style bits are set
  // for it.
  if (d.text_rb_->isChecked() || !item) {
    sample.Text = ToEngineText(d.text_edit_->text());
  } else {
    sample.Text = item->Text;
    sample.FontStyle = PackFontStyle({d.item_bold_, d.item_italic_, d.item_underline_});
    sample.AutoUpdate = d.auto_update_->isChecked();
    if (d.integral_rb_->isChecked()) {
      // Integrals are stored as negative numbers: entry 0 is -1, entry 1 is -2. Zero is left for
      // plain text.
      sample.VariableNo = -(d.variable_box_->currentIndex() + 1);
      sample.ShowName = sample.ShowUnits = false;
    } else {
      sample.VariableNo = d.variable_box_->currentData().toInt();
      sample.ShowName = d.show_name_->isChecked();
      sample.ShowUnits = d.show_units_->isChecked();
    }
  }
  sample.ColorIndex = std::max(d.color_->currentIndex(), 0);
  sample.FontSize = ReadTextSize(ToEngineText(d.size_->text()), false).value_or(12);
  // An unreadable size, or one below 5, is previewed at 12; the edit itself is not touched.
  if (sample.FontSize < 5) sample.FontSize = 12;
  sample.FontIndex = std::max(d.font_->currentIndex(), 0);
  // For an item linked to a point LegendLine names the linked curve, so no legend sample is shown.
  sample.LegendLine = item && item->PointIndex > 0 ? 0 : std::max(d.legend_->currentIndex(), 0);
  sample.Opaque = d.opaque_->isChecked();
  sample.Boxed = d.frame_->isChecked();
  return sample;
}

void TPlotTextDlg::Preview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  const MPRRec* plot = dialog_.Plot();
  if (!plot) return;
  PlotCanvas canvas{.Painter = painter};
  PlotTextRec sample = Sample();
  // Measured once at the origin to find the centred position, then again there for the final
  // bounds. Text larger than the preview starts near the top left and is cut at the far edges.
  const SmallRectRec size = MeasurePlotText(canvas, sample, {0, 0, 0, 0});
  const int left = std::max(5, (width() - size.Width()) / 2);
  const int top = std::max(5, (height() - size.Height()) / 2);
  sample.Bounds = {left + 2, top + 2, kUnmeasuredPlotText, kUnmeasuredPlotText};
  DrawPlotTextItem(canvas, *plot, sample, MeasurePlotText(canvas, sample, sample.Bounds));
}

// A grid of 24 letters that follows a press on a symbol button until the release.
class TPlotTextDlg::SymbolPicker : public QWidget {
 public:
  explicit SymbolPicker(TPlotTextDlg& dialog) : QWidget(&dialog, Qt::Popup), dialog_(dialog) {
    setObjectName("Grid1");
    setMouseTracking(true);
  }

  void Open(int table, QWidget* under) {
    table_ = table;
    cell_ = -1;
    // Tells whether the pointer has been over a cell, or a button pressed in the picker, since it
    // opened; a release outside closes the picker only after that.
    entered_ = false;
    const int a = CellSize();
    setFixedSize(kPickerColumns * a, kPickerRows * a);
    move(under->mapToGlobal(QPoint(0, under->height())));
    show();
    // The mouse button went down on the tool button, which would otherwise go on receiving the
    // moves and the release.
    grabMouse();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const int a = CellSize();
    QFont font = MakeFont("Times New Roman", a * 2 / 3);
    painter.setFont(font);
    // table_ counts from 1, the array from 0.
    const std::string& letters = kPickerTables[table_ - 1];
    for (int i = 0; i < kPickerColumns * kPickerRows; ++i) {
      const QRect cell((i % kPickerColumns) * a, (i / kPickerColumns) * a, a, a);
      painter.setPen(palette().color(QPalette::ButtonText));
      painter.drawText(cell, Qt::AlignCenter, SymbolToUnicode(std::string_view(&letters[i], 1)));
      if (table_ == 3 && i + 1 >= kFirstAccentCell) {
        // The accent tools show their mark over the letter.
        const int mid = cell.center().x();
        const int top = cell.top() + a / 6;
        if (i + 1 == kFirstAccentCell)
          painter.setBrush(painter.pen().color()), painter.drawEllipse(QPoint(mid, top), 2, 2);
        if (i + 1 == kFirstAccentCell + 1) painter.drawLine(mid - a / 4, top, mid + a / 4, top);
        if (i + 1 == kFirstAccentCell + 2)
          painter.drawPolyline(QPolygon({{mid - a / 5, top + 3}, {mid, top}, {mid + a / 5, top + 3}}));
      }
      if (i == cell_) {
        painter.setPen(palette().color(QPalette::Highlight));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
      }
    }
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const int cell = CellAt(event->position().toPoint());
    if (cell >= 0) entered_ = true;
    if (cell != cell_) {
      cell_ = cell;
      update();
    }
  }
  // Serves two gestures: press, drag and release on a letter, or click the button and then click a
  // letter.
  void mouseReleaseEvent(QMouseEvent* event) override {
    const int cell = CellAt(event->position().toPoint());
    // The release of the press that opened the picker, outside it, leaves it open for a click.
    if (cell < 0 && !entered_) return;
    // The grab must be released before PickSymbol, which may open a message box that needs the
    // mouse.
    Close();
    // A release outside the grid passes cell -1 + 1 = 0, which PickSymbol ignores, so the picker
    // closes without a choice.
    dialog_.PickSymbol(table_, cell + 1);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (CellAt(event->position().toPoint()) < 0) Close();
    // After a press in the grid, dragging out and releasing closes the picker without a choice.
    entered_ = true;
  }

 private:
  // 18 pixels at 96 dpi, 27 at 144.
  int CellSize() const { return logicalDpiX() * 18 / 96; }
  int CellAt(QPoint point) const {
    const int a = CellSize();
    // Tested before dividing, because integer division rounds towards zero: -5 / 18 is 0 and would
    // count as the first column.
    if (point.x() < 0 || point.y() < 0) return -1;
    const int column = point.x() / a, row = point.y() / a;
    if (column >= kPickerColumns || row >= kPickerRows) return -1;
    // Column 2 of row 1 is cell 2 + 6 * 1 = 8, counted from 0.
    return column + kPickerColumns * row;
  }
  void Close() {
    releaseMouse();
    hide();
  }

  TPlotTextDlg& dialog_;
  int table_ = 1;
  int cell_ = -1;
  bool entered_ = false;
};

// ---------------------------------------------------------------------------------------------------------

TPlotTextDlg::TPlotTextDlg(int plot_no, bool new_item, int item_index, std::vector<int> selected,
                           std::function<void()> changed)
    : TDlgForm("Format Text Item"),
      plot_no_(plot_no),
      new_item_(new_item),
      item_index_(item_index),
      selected_(std::move(selected)),
      changed_(std::move(changed)) {
  SetHelpTopic(*this, kPlotTextHelpTopic);
  // The controls, the preview and the picker have to exist before Activate fills and shows or
  // hides them.
  BuildControls();
  Activate();
}

TPlotTextDlg::~TPlotTextDlg() = default;

MPRRec* TPlotTextDlg::Plot() const { return PlotOf(plot_no_); }

// The pointer is good only until Texts grows or shrinks; fetch it again after NewText or an erase.
// Null if the plot is gone or the index is out of range.
PlotTextRec* TPlotTextDlg::Item() const {
  MPRRec* plot = Plot();
  if (!plot || item_index_ < 0 || item_index_ >= std::ssize(plot->Texts)) return nullptr;
  return &plot->Texts[item_index_];
}

int TPlotTextDlg::TextCount() const { return Plot() ? static_cast<int>(Plot()->Texts.size()) : 0; }

void TPlotTextDlg::BuildControls() {
  text_group_ = new QGroupBox("Text");
  auto* text_layout = new QVBoxLayout(text_group_);
  text_edit_ = new QLineEdit("New Text");
  text_edit_->setObjectName("TextEdit");
  text_edit_->setMaxLength(kLongestTypedPlotText);
  text_layout->addWidget(text_edit_);
  auto* codes = new QHBoxLayout;
  // The order counts: the first three get their fonts below, and EnableLineCodes switches buttons
  // 3 to 5 by index.
  code_buttons_ = {
      CodeButton("B", "bold", [this] { BoldButtonClick(); }),
      CodeButton("I", "italic", [this] { ItalicButtonClick(); }),
      CodeButton("U", "underline", [this] { UnderlineButtonClick(); }),
      CodeButton("x²", "superscript", [this] { SuperscriptBClick(); }),
      CodeButton("x₂", "subscript", [this] { SubscriptBClick(); }),
      CodeButton("↵", "new line", [this] { NewLineBClick(); }),
  };
  QFont bold = code_buttons_[0]->font();
  bold.setBold(true);
  code_buttons_[0]->setFont(bold);
  QFont italic = code_buttons_[1]->font();
  italic.setItalic(true);
  code_buttons_[1]->setFont(italic);
  QFont underline = code_buttons_[2]->font();
  underline.setUnderline(true);
  code_buttons_[2]->setFont(underline);
  for (QToolButton* button : code_buttons_) codes->addWidget(button);
  codes->addSpacing(12);
  const std::array<QString, 3> symbol_captions = {SymbolToUnicode("d w q"), SymbolToUnicode("D W Q"),
                                                  SymbolToUnicode("\xA5 \xB6 \xAB")};
  for (int table = 1; table <= 3; ++table) {
    auto* button = new QToolButton;
    button->setObjectName(QString("Symbol%1B").arg(table));
    button->setText(symbol_captions[table - 1]);
    button->setToolTip(kPickerHints[table - 1]);
    button->setAccessibleName(kPickerHints[table - 1]);
    // Connected to `pressed`, not `clicked`, so that the picker opens while the mouse button is
    // still down and can follow the drag. picker_ is read at the press, so it may be created later
    // in this method.
    connect(button, &QToolButton::pressed, this, [this, table, button] { picker_->Open(table, button); });
    symbol_buttons_.push_back(button);
    codes->addWidget(button);
  }
  codes->addStretch();
  text_layout->addLayout(codes);
  Body()->addWidget(text_group_);

  kind_group_ = new QGroupBox;
  auto* kind_layout = new QHBoxLayout(kind_group_);
  text_rb_ = new QRadioButton("Text item");
  text_rb_->setObjectName("TextRB");
  var_rb_ = new QRadioButton("ZOR variable");
  var_rb_->setObjectName("ZORVarRB");
  integral_rb_ = new QRadioButton("Integral");
  integral_rb_->setObjectName("IntegralRB");
  auto* kinds = new QVBoxLayout;
  for (QRadioButton* kind : {text_rb_, var_rb_, integral_rb_}) kinds->addWidget(kind);
  kind_layout->addLayout(kinds);
  var_info_ = new QWidget;
  var_info_->setObjectName("VarInfoPanel");
  auto* var_layout = new QGridLayout(var_info_);
  var_layout->setContentsMargins(0, 0, 0, 0);
  variable_box_ = new QComboBox;
  variable_box_->setObjectName("VariableBox");
  variable_box_->setMaxVisibleItems(20);
  // Long curve titles are cut in the box and shown whole in its list.
  variable_box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  variable_box_->setMinimumContentsLength(24);
  var_layout->addWidget(variable_box_, 0, 0, 1, 3);
  show_name_ = new QCheckBox("Show  name");
  show_units_ = new QCheckBox("Show units");
  auto_update_ = new QCheckBox("Auto Update");
  var_layout->addWidget(show_name_, 1, 0);
  var_layout->addWidget(show_units_, 1, 1);
  var_layout->addWidget(auto_update_, 1, 2);
  kind_layout->addWidget(var_info_, 1);
  Body()->addWidget(kind_group_);

  format_group_ = new QGroupBox("Format");
  auto* format = new QGridLayout(format_group_);
  font_ = new QComboBox;
  font_->setObjectName("SFontBox");
  for (const char* face : kFaces) font_->addItem(face);
  size_ = new QLineEdit;
  size_->setObjectName("SizeV");
  size_->setMaximumWidth(60);
  // Lets eventFilter see when the edit loses the focus.
  size_->installEventFilter(this);
  color_ = new QComboBox;
  color_->setObjectName("ColorBox");
  color_->setMaxVisibleItems(kColorCount);
  // An entry's position is its colour index, which the handlers and Commit rely on.
  for (int i = 0; i < kColorCount; ++i) color_->addItem(ColorPatch(i), QString::number(i));
  color_->setIconSize({28, 14});
  format->addWidget(new QLabel("Font"), 0, 0);
  format->addWidget(font_, 0, 1);
  format->addWidget(new QLabel("Size"), 0, 2);
  format->addWidget(size_, 0, 3);
  format->addWidget(new QLabel("Color"), 0, 4);
  format->addWidget(color_, 0, 5);
  bold_cb_ = new QCheckBox("Bold");
  bold_cb_->setObjectName("BoldCB");
  italic_cb_ = new QCheckBox("Italic");
  italic_cb_->setObjectName("ItalicCB");
  underline_cb_ = new QCheckBox("Underline");
  underline_cb_->setObjectName("UnderlineCB");
  format->addWidget(bold_cb_, 1, 1);
  format->addWidget(italic_cb_, 1, 3);
  format->addWidget(underline_cb_, 1, 5);
  horizontal_ = new QRadioButton("Horizontal");
  horizontal_->setObjectName("HorizontalBox");
  vertical_ = new QRadioButton("Vertical");
  vertical_->setObjectName("VerticalBox");
  angle_rb_ = new QRadioButton;
  angle_rb_->setObjectName("AngleRB");
  orientation_ = Spin("OrientationEdit", -90, 90);
  orientation_->setValue(45);
  orientation_->setSuffix(" deg");
  auto* orientations = new QHBoxLayout;
  for (QWidget* widget : std::initializer_list<QWidget*>{horizontal_, vertical_, angle_rb_, orientation_})
    orientations->addWidget(widget);
  orientations->addStretch();
  format->addLayout(orientations, 2, 0, 1, 6);
  opaque_ = new QCheckBox("Opaque background");
  opaque_->setObjectName("OpaqueBox");
  frame_ = new QCheckBox("Frame text");
  frame_->setObjectName("FrameBox");
  format->addWidget(opaque_, 3, 0, 1, 3);
  format->addWidget(frame_, 3, 3, 1, 3);
  legend_label_ = new QLabel("Legend symbol");
  legend_ = new QComboBox;
  legend_->setObjectName("LegendBox");
  legend_->setIconSize(kLegendSampleSize);
  format->addWidget(legend_label_, 4, 0, 1, 2);
  format->addWidget(legend_, 4, 2, 1, 4);
  Body()->addWidget(format_group_);

  preview_ = new Preview(*this);
  Body()->addWidget(preview_);
  picker_ = new SymbolPicker(*this);

  point_group_ = new QGroupBox("Link Text to Data Point in Plot");
  point_group_->setObjectName("PointIndexGroup");
  auto* point = new QGridLayout(point_group_);
  plot_list_ = new QComboBox;
  plot_list_->setObjectName("PlotListBox");
  point->addWidget(plot_list_, 0, 0, 1, 6);
  spin_index_ = Spin("SpinIndex", 0, kMostPointIndex);
  spin_x_ = Spin("SpinX", -1000, 1000);
  spin_y_ = Spin("SpinY", -1000, 1000);
  point->addWidget(new QLabel("Point No:"), 1, 0);
  point->addWidget(spin_index_, 1, 1);
  point->addWidget(new QLabel("Offset   X: "), 1, 2);
  point->addWidget(spin_x_, 1, 3);
  point->addWidget(new QLabel("Y:"), 1, 4);
  point->addWidget(spin_y_, 1, 5);
  Body()->addWidget(point_group_);

  animation_ = new QGroupBox("Time Series Display");
  animation_->setObjectName("AnimationGroup");
  auto* frame_row = new QHBoxLayout(animation_);
  frame_row->addWidget(new QLabel("Display if frame #"));
  equal_greater_ = new QComboBox;
  equal_greater_->setObjectName("EqualGreaterCB");
  equal_greater_->addItems({" =", ">="});
  frame_row->addWidget(equal_greater_);
  spin_frame_ = Spin("SpinFrame", 0, kMostFrame);
  frame_row->addWidget(spin_frame_);
  frame_row->addStretch();
  Body()->addWidget(animation_);

  apply_ = Buttons()->addButton("Apply", QDialogButtonBox::ApplyRole);
  apply_->setObjectName("ApplyBtn");
  delete_ = Buttons()->addButton("Delete", QDialogButtonBox::DestructiveRole);
  delete_->setObjectName("DeleteBtn");
  connect(apply_, &QPushButton::clicked, this, [this] { ApplyBtnClick(); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });

  // `clicked`, `activated` and `textEdited` come from the user and not from setChecked,
  // setCurrentIndex or setText. Activate can therefore fill the controls without setting off these
  // handlers, and code that changes a control has to call the handler itself where its effect is
  // wanted.
  connect(text_rb_, &QRadioButton::clicked, this, [this] { TextRBClick(); });
  connect(var_rb_, &QRadioButton::clicked, this, [this] { ZORVarRBClick(); });
  connect(integral_rb_, &QRadioButton::clicked, this, [this] { IntegralRBClick(); });
  connect(variable_box_, &QComboBox::activated, this, [this] { VariableBoxChange(); });
  connect(text_edit_, &QLineEdit::textEdited, this, [this] { TextEditChange(); });
  connect(font_, &QComboBox::activated, this, [this] { SFontBoxChange(true); });
  connect(legend_, &QComboBox::activated, this, [this] { SFontBoxChange(false); });
  connect(color_, &QComboBox::activated, this, [this] { ColorBoxChange(); });
  connect(plot_list_, &QComboBox::activated, this, [this] { PlotListBoxChange(); });
  // `toggled` also comes when code changes a box, which is harmless here as it only repaints the
  // preview.
  for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{
           show_name_, show_units_, auto_update_, opaque_, frame_, horizontal_, vertical_, angle_rb_})
    connect(box, &QAbstractButton::toggled, preview_, qOverload<>(&QWidget::update));
  connect(orientation_, &QSpinBox::valueChanged, preview_, qOverload<>(&QWidget::update));
}

void TPlotTextDlg::Activate() {
  MPRRec* plot = Plot();
  if (!plot) return;
  filling_ = true;
  pending_item_ = false;
  // Comes first because it numbers the curves and fills the list from which the link to a point is
  // chosen below.
  FillPlotListBox();
  animation_->setVisible(plot->Settings.AnimationMode != PlotAnimation::Off);

  if (new_item_) {
    selected_count_ = 0;
    const NewTextStyle style = NewTextItemStyle(*plot, g_settings.Options.PlotTextFont[kBottomX]);
    NewTextStyle opaque = style;
    opaque.Opaque = true;
    // The item takes its place in the plot at once, with Visibility -1 until Commit sets it to 0.
    if (PlotTextRec* item = NewText(plot_no_, "New Text", opaque)) item->Visibility = -1;
    item_index_ = TextCount() - 1;
    delete_->hide();
    EnableLineCodes(true);
    spin_frame_->setValue(0);
    // Entry 1 is ">=", so with frame 0 a new item starts out without a limit on the frames.
    equal_greater_->setCurrentIndex(1);
    plot_list_->setCurrentIndex(0);
  } else {
    selected_count_ = std::max<int>(1, static_cast<int>(selected_.size()));
    apply_->hide();
    // The first selected item fills the controls and stands for the others; Commit passes its
    // changes on to them.
    if (!selected_.empty()) item_index_ = selected_.front();
    const PlotTextRec* item = Item();
    if (!item) return;
    const int curve = std::abs(item->LegendLine);
    // For a linked item LegendLine holds the curve number negated. A number beyond the list, as
    // when curves have been removed, counts as not linked.
    if (item->PointIndex >= 1 && curve >= 1 && curve < plot_list_->count()) {
      plot_list_->setCurrentIndex(curve);
      // The point number goes in while the spin box still has its full range, and
      // PlotListBoxChange then limits it to the curve's points. The offsets must follow that call,
      // which sets them to 0.
      spin_index_->setValue(item->PointIndex);
      PlotListBoxChange();
      spin_x_->setValue(item->PinOffsetX);
      spin_y_->setValue(item->PinOffsetY);
    } else {
      plot_list_->setCurrentIndex(0);
      PlotListBoxChange();
    }
  }
  // Apply may append more items after this one; reject removes everything from here on.
  first_new_index_ = item_index_;
  FillLegendBox();

  PlotTextRec& item = *Item();
  // Taken before the style is turned into codes below, so that reject brings back the item as it
  // was. With several items Commit also compares against it to find what was changed.
  saved_item_ = item;
  item_font_ = item.FontIndex;
  item_size_ = item.FontSize;
  item_color_ = item.ColorIndex;
  const FontStyle style = UnpackFontStyle(item.FontStyle);
  item_bold_ = style.Bold;
  item_italic_ = style.Italic;
  item_underline_ = style.Underline;

  if (Several()) {
    setWindowTitle("Format Selected Text Items");
    for (QWidget* hidden : std::initializer_list<QWidget*>{point_group_, text_group_, legend_label_, legend_,
                                                           delete_, apply_, kind_group_, preview_})
      hidden->hide();
  } else {
    bold_cb_->hide();
    italic_cb_->hide();
    underline_cb_->hide();
    text_edit_->setEnabled(true);
    // The style bits of a plain text move into the text as codes and are then cleared, which
    // leaves one place for bold, italic and underline. Items showing a variable or integral keep
    // their bits, as their text is not typed here.
    const std::string shown = StyleAsCodes(item.Text, item.VariableNo == 0 ? item.FontStyle : 0);
    if (item.VariableNo == 0) item.FontStyle = 0;
    text_edit_->setText(ToQString(shown));
    EnableLineCodes(true);
  }

  if (item.VariableNo == 0) {
    text_rb_->setChecked(true);
    HandleTextVar();
  } else if (item.VariableNo < 0) {
    integral_rb_->setChecked(true);
    // setChecked does not call the click handler, so the variable box is filled here, before an
    // entry is chosen in it.
    HandleTextVar();
    if (-item.VariableNo - 1 < variable_box_->count()) variable_box_->setCurrentIndex(-item.VariableNo - 1);
    EnableLineCodes(false);
  } else {
    var_rb_->setChecked(true);
    show_name_->setChecked(item.ShowName);
    show_units_->setChecked(item.ShowUnits);
    EnableLineCodes(false);
    HandleTextVar();
  }

  font_->setCurrentIndex(std::clamp(item.FontIndex, 0, font_->count() - 1));
  color_->setCurrentIndex(std::clamp(item.ColorIndex, 0, kColorCount - 1));
  size_->setText(QString::number(item.FontSize));
  orientation_->setValue(0);
  switch (item.Orientation) {
    case TextOrientation::Horizontal:
      horizontal_->setChecked(true);
      break;
    case TextOrientation::Vertical:
      vertical_->setChecked(true);
      break;
    case TextOrientation::AtAngle:
      angle_rb_->setChecked(true);
      // The spin box takes -90 to 90 degrees; an angle outside that is shown as 0.
      orientation_->setValue(std::abs(item.Angle) > 90 ? 0 : item.Angle);
      break;
  }
  // isVisibleTo tells whether the group will show with the dialog; isVisible would be false, since
  // the dialog itself is not on screen yet.
  if (animation_->isVisibleTo(this)) {
    spin_frame_->setValue(std::abs(item.AnimationFrame));
    // The sign of AnimationFrame holds the comparison: 5 means frame 5 exactly, -5 means from
    // frame 5 on. Zero reads as ">=".
    equal_greater_->setCurrentIndex(item.AnimationFrame >= 1 ? 0 : 1);
  }
  opaque_->setChecked(item.Opaque);
  frame_->setChecked(item.Boxed);
  const int legend = item.PointIndex > 0 ? 0 : std::abs(item.LegendLine);
  legend_->setCurrentIndex(legend < legend_->count() ? legend : 0);
  // Needs both the text and the orientation to be filled in, as it looks at the two together.
  CheckInclined();

  if (Several()) {
    // A text that contains the code counts as bold even if its style bit is off; the next two do
    // the same.
    bold_cb_->setChecked(item.Text.find("\\b") != std::string::npos || item_bold_);
    italic_cb_->setChecked(item.Text.find("\\i") != std::string::npos || item_italic_);
    underline_cb_->setChecked(item.Text.find("\\-") != std::string::npos || item_underline_);
  } else if (text_rb_->isChecked()) {
    text_edit_->setFocus();
  } else {
    variable_box_->setFocus();
  }
  filling_ = false;
  preview_->update();
  adjustSize();
}

// Buttons 3 to 5 are superscript, subscript and new line, which put codes into typed text and so
// are off for variables and integrals. Bold, italic and underline stay on, because ToggleStyle can
// switch the item's flags instead.
void TPlotTextDlg::EnableLineCodes(bool enabled) {
  for (int i = 3; i < 6; ++i) code_buttons_[i]->setEnabled(enabled);
}

// Refills the variable box for the chosen kind and shows the controls that belong to it. It may
// also write to the item: one not yet bound to a listed variable gets the placeholder text, and
// one not yet an integral gets the first curve's.
void TPlotTextDlg::HandleTextVar() {
  PlotTextRec* item = Item();
  if (!item) return;
  const bool several = Several();
  variable_box_->clear();
  if (var_rb_->isChecked()) {
    const ModuleRec& main = MainModule();
    std::vector<int> order = main.DisplayOrder;
    // Without a display order the variables are listed by number.
    if (order.empty())
      for (int number = 1; number <= main.Variables.Count(); ++number) order.push_back(number);
    for (const int number : order) {
      if (!main.Variables.Has(number)) continue;
      // The variable number goes along as the entry's data, because the position in the box
      // follows the display order and skips numbers that are not in use.
      variable_box_->addItem(ToQString(main.Variables[number].Name), number);
      if (number == item->VariableNo) variable_box_->setCurrentIndex(variable_box_->count() - 1);
    }
    if (item->VariableNo > 0 && variable_box_->currentData().toInt() == item->VariableNo) {
      show_name_->setChecked(item->ShowName);
      show_units_->setChecked(item->ShowUnits);
      auto_update_->setChecked(item->AutoUpdate);
    } else {
      // "~" makes ShownText build the text from the variable even when automatic update is off.
      item->Text = "~";
      variable_box_->setCurrentIndex(0);
      show_name_->setChecked(true);
      show_units_->setChecked(true);
      auto_update_->setChecked(false);
    }
    var_info_->show();
    for (QToolButton* button : symbol_buttons_) button->hide();
  } else if (integral_rb_->isChecked()) {
    // Entries stand in the order of the curves, so the entry index is also the index into Curves.
    for (const PlotRec& curve : Plot()->Curves) variable_box_->addItem(ToQString(MakePlotLineTitle(&curve)));
    const int chosen = -item->VariableNo - 1;
    if (item->VariableNo < 0 && chosen < variable_box_->count()) {
      variable_box_->setCurrentIndex(chosen);
    } else {
      variable_box_->setCurrentIndex(0);
      // Selecting an entry by code does not call the handler, which has to write the number and
      // text of the integral into the item.
      VariableBoxChange();
      auto_update_->setChecked(false);
    }
    var_info_->show();
    for (QToolButton* button : symbol_buttons_) button->hide();
  } else {
    var_info_->hide();
    for (QToolButton* button : symbol_buttons_) button->setVisible(!several);
  }
}

void TPlotTextDlg::FillPlotListBox() {
  plot_list_->clear();
  plot_list_->addItem("not linked");
  int line_no = 0;
  for (PlotRec& curve : Plot()->Curves) {
    // Numbering the curves from 1 makes a list position equal to LineNo, with 0 for no link.
    // Legend samples are looked up by the same number.
    curve.LineNo = ++line_no;
    plot_list_->addItem(ToQString(MakePlotLineTitle(&curve)));
  }
}

// Entry 0 is no legend and entry n is curve n, so the index can be stored as LegendLine directly.
void TPlotTextDlg::FillLegendBox() {
  legend_->clear();
  legend_->addItem("None");
  const MPRRec& plot = *Plot();
  for (size_t i = 0; i < plot.Curves.size(); ++i)
    legend_->addItem(LegendSample(plot, plot.Curves[i]), QString::number(i + 1));
}

void TPlotTextDlg::PlotListBoxChange() {
  const int entry = plot_list_->currentIndex();
  const bool linked = entry >= 1;
  if (!linked) {
    spin_index_->setRange(0, kMostPointIndex);
    spin_index_->setValue(0);
  } else {
    const int points = Plot()->Curves[entry - 1].NPoints();
    // A curve without points still gets the range 1 to 1.
    spin_index_->setRange(1, std::max(points, 1));
    // A link and a legend share the LegendLine field, so choosing a curve to link to clears the
    // legend.
    legend_->setCurrentIndex(0);
  }
  spin_x_->setValue(0);
  spin_y_->setValue(0);
  for (QSpinBox* spin : {spin_index_, spin_x_, spin_y_}) spin->setEnabled(linked);
  preview_->update();
}

// An integral is written into the item at once, as the preview takes its text from there; a
// variable is read from the box by Sample and Commit.
void TPlotTextDlg::VariableBoxChange() {
  PlotTextRec* item = Item();
  if (item && integral_rb_->isChecked() && variable_box_->currentIndex() >= 0) {
    const int entry = variable_box_->currentIndex();
    item->VariableNo = -(entry + 1);
    item->AutoUpdate = true;
    if (entry < std::ssize(Plot()->Curves)) item->Text = IntegralItemText(Plot()->Curves[entry]);
  }
  // The user has made a choice for the item that Apply left waiting, so OK is to keep it.
  pending_item_ = false;
  preview_->update();
}

void TPlotTextDlg::TextRBClick() {
  HandleTextVar();
  EnableLineCodes(true);
  preview_->update();
}

void TPlotTextDlg::ZORVarRBClick() {
  // IntegralRBClick hides these boxes, so they have to be brought back here.
  for (QCheckBox* box : {show_name_, show_units_, auto_update_}) box->show();
  HandleTextVar();
  // Set after HandleTextVar, which keeps the item's own text if it was already bound to a listed
  // variable.
  if (PlotTextRec* item = Item()) item->Text = "~";
  EnableLineCodes(false);
  pending_item_ = false;
  preview_->update();
}

void TPlotTextDlg::IntegralRBClick() {
  for (QCheckBox* box : {show_name_, show_units_, auto_update_}) box->hide();
  HandleTextVar();
  VariableBoxChange();
  EnableLineCodes(false);
  preview_->update();
}

// For plain text the code is put around the selection, or around the whole text if nothing is
// selected, and taken out again if it is there. For variables and integrals the flag for the whole
// item is switched.
void TPlotTextDlg::ToggleStyle(std::string_view code, bool& item_flag) {
  if (!text_rb_->isChecked()) {
    item_flag = !item_flag;
    preview_->update();
    return;
  }
  if (!text_edit_->hasSelectedText()) text_edit_->selectAll();
  const QString toggled = ToQString(ToggleStyleCode(ToEngineText(text_edit_->selectedText()), code));
  text_edit_->insert(toggled);
  TextEditChange();
}

void TPlotTextDlg::BoldButtonClick() { ToggleStyle(kBoldCode, item_bold_); }
void TPlotTextDlg::ItalicButtonClick() { ToggleStyle(kItalicCode, item_italic_); }
void TPlotTextDlg::UnderlineButtonClick() { ToggleStyle(kUnderlineCode, item_underline_); }

// With the 2 of "H2O" selected, a subscript gives "H\d2\nO". Without a selection nothing happens,
// as an empty script would have no effect to show.
void TPlotTextDlg::WrapSelection(const QString& before, const QString& after) {
  if (!text_edit_->hasSelectedText()) return;
  text_edit_->insert(before + text_edit_->selectedText() + after);
  TextEditChange();
}

void TPlotTextDlg::SubscriptBClick() { WrapSelection("\\d", "\\n"); }
void TPlotTextDlg::SuperscriptBClick() { WrapSelection("\\u", "\\n"); }

void TPlotTextDlg::NewLineBClick() {
  // Keeps the insertion from replacing the selected text; the new line goes in at the cursor.
  text_edit_->deselect();
  text_edit_->insert("\\m");
  TextEditChange();
}

namespace {
// The selection of a one-line edit as a span of its engine text.
TextSpan SelectionOf(const QLineEdit& edit) {
  if (!edit.hasSelectedText()) return {static_cast<size_t>(edit.cursorPosition()), 0};
  const QString text = edit.text();
  // The span is counted in characters of the engine's text, not in QString units, so the part
  // before the selection is converted and measured.
  const size_t start = ToEngineText(text.left(edit.selectionStart())).size();
  return {start, ToEngineText(edit.selectedText()).size()};
}

// With nothing or everything selected, a face, size or colour applies to the item as a whole and
// needs no codes.
bool WholeOrNone(const QLineEdit& edit) {
  return !edit.hasSelectedText() || edit.selectedText().size() == edit.text().size();
}
}  // namespace

// Called with true for the face box and with false for the legend box, where only the part about
// the link applies.
void TPlotTextDlg::SFontBoxChange(bool face) {
  if (face) {
    if (WholeOrNone(*text_edit_) || !text_rb_->isChecked()) {
      item_font_ = font_->currentIndex();
    } else {
      const std::string text = WrapFaceSpan(ToEngineText(text_edit_->text()), SelectionOf(*text_edit_),
                                            font_->currentIndex(), item_font_);
      // The codes change just the selected span, so the box goes back to the face of the item as a
      // whole. Otherwise Commit would store the span's face for all of the text.
      font_->setCurrentIndex(item_font_);
      text_edit_->setText(ToQString(text));
      TextEditChange();
    }
  }
  // A face or a legend chosen ends the link to a point.
  plot_list_->setCurrentIndex(0);
  // With entry 0 this leaves the legend box alone, so a legend just chosen stays.
  PlotListBoxChange();
  if (PlotTextRec* item = Item()) item->PointIndex = 0;
  preview_->update();
}

// Works as the face does: a partial selection gets colour codes and the box returns to the item's
// colour, which Commit reads from it.
void TPlotTextDlg::ColorBoxChange() {
  if (WholeOrNone(*text_edit_) || !text_rb_->isChecked()) {
    item_color_ = color_->currentIndex();
  } else {
    const std::string text = WrapColorSpan(ToEngineText(text_edit_->text()), SelectionOf(*text_edit_),
                                           color_->currentIndex(), item_color_);
    color_->setCurrentIndex(item_color_);
    text_edit_->setText(ToQString(text));
    TextEditChange();
  }
  preview_->update();
}

void TPlotTextDlg::SizeVExit() {
  const bool whole = WholeOrNone(*text_edit_) || !text_rb_->isChecked();
  const std::optional<int> size = ReadTextSize(ToEngineText(size_->text()), !whole);
  // A size that can't be read is passed over quietly while the user moves between controls; Commit
  // refuses it when the dialog is applied.
  if (!size) return;
  if (whole) {
    item_size_ = *size;
  } else {
    const std::string text =
        WrapSizeSpan(ToEngineText(text_edit_->text()), SelectionOf(*text_edit_), *size, item_size_);
    text_edit_->setText(ToQString(text));
    // The number typed was for the selected span; the box goes back to showing the size of the
    // whole item.
    size_->setText(QString::number(item_size_));
    TextEditChange();
  }
  preview_->update();
}

bool TPlotTextDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == size_ && event->type() == QEvent::FocusOut) SizeVExit();
  // The event is only watched, not consumed, so the edit still handles its loss of focus.
  return TDlgForm::eventFilter(watched, event);
}

// `table` and `cell` count from 1. A cell of 0 means that the mouse was released outside the grid,
// and nothing is inserted.
void TPlotTextDlg::PickSymbol(int table, int cell) {
  if (table < 1 || table > 3 || cell < 1 || cell > kPickerColumns * kPickerRows) return;
  // The degree sign goes in as an ordinary character, without a switch to the Symbol face.
  if (table == 3 && cell == kDegreeCell) {
    text_edit_->deselect();
    text_edit_->insert("°");
  } else if (table == 3 && cell >= kFirstAccentCell) {
    // Cells 22, 23 and 24 become 0, 1 and 2, the index into kAccentWords and the value of Accent.
    const int accent = cell - kFirstAccentCell;
    if (!text_edit_->hasSelectedText()) {
      ShowMessageBox(MessageText(Msg::SelectTextFirst, kAccentWords[accent]), MessageKind::Error);
      return;
    }
    const std::string text =
        AccentSpan(ToEngineText(text_edit_->text()), SelectionOf(*text_edit_), static_cast<Accent>(accent));
    text_edit_->setText(ToQString(text));
  } else {
    // The selected text stays: the letter goes in at its start.
    const int at =
        text_edit_->hasSelectedText() ? text_edit_->selectionStart() : text_edit_->cursorPosition();
    // InsertSymbol needs the position in engine text; the caret it gives back is converted the
    // other way for the edit.
    const std::string before = ToEngineText(text_edit_->text().left(at));
    size_t caret = 0;
    const std::string text = InsertSymbol(ToEngineText(text_edit_->text()), before.size(),
                                          kPickerTables[table - 1][cell - 1], &caret);
    text_edit_->setText(ToQString(text));
    text_edit_->setCursorPosition(ToQString(text.substr(0, caret)).size());
  }
  text_edit_->deselect();
  // setText does not send textEdited, so the checks and the repaint are started by hand.
  TextEditChange();
}

// Text with codes can't be set at an angle in this dialog: the choice is disabled, and an angle
// already chosen turns into vertical.
void TPlotTextDlg::CheckInclined() {
  const bool codes = HasTextCodes(ToEngineText(text_edit_->text()));
  angle_rb_->setEnabled(!codes);
  orientation_->setEnabled(!codes);
  if (codes && angle_rb_->isChecked()) vertical_->setChecked(true);
}

void TPlotTextDlg::TextEditChange() {
  CheckInclined();
  // Something was typed for the item that Apply left waiting, so OK now writes it instead of
  // dropping it.
  pending_item_ = false;
  preview_->update();
}

// What OK writes into the item, and in several items; false when the size was refused.
bool TPlotTextDlg::Commit() {
  input_error_ = false;
  MPRRec* plot = Plot();
  if (!plot || !Item()) return true;
  // The waiting item was not filled in, and the one before it is already written. It is the last
  // in the list, so removing the last entry is enough.
  if (pending_item_) {
    plot->Texts.pop_back();
    Changed();
    return true;
  }
  const std::optional<int> size = ReadTextSize(ToEngineText(size_->text()), false);
  // Checked before anything is written, so a refused size leaves the item as it was.
  if (!size) {
    RejectEditValue(size_);
    input_error_ = true;
    return false;
  }
  PlotTextRec& item = *Item();
  const bool plain = text_rb_->isChecked();
  if (!Several()) {
    if (plain) {
      std::string text = ToEngineText(text_edit_->text()).substr(0, kLongestPlotText);
      // What the user types is read with its codes; a name kept as it stands stays so until it is edited.
      if (text != item.Text) item.Literal = false;
      item.Text = std::move(text);
      item.VariableNo = 0;
    } else if (integral_rb_->isChecked()) {
      item.VariableNo = -(variable_box_->currentIndex() + 1);
      item.AutoUpdate = auto_update_->isChecked();
    } else {
      item.VariableNo = variable_box_->currentData().toInt();
      item.ShowName = show_name_->isChecked();
      item.ShowUnits = show_units_->isChecked();
      item.AutoUpdate = auto_update_->isChecked();
    }
  }
  item.ColorIndex = std::max(color_->currentIndex(), 0);
  item.FontSize = *size;
  item.FontIndex = std::max(font_->currentIndex(), 0);
  if (animation_->isVisibleTo(this)) {
    const int frame = spin_frame_->value();
    // "=" with 5 is stored as 5 and ">=" with 5 as -5. Frame 0 gives 0 either way and comes back
    // as ">=".
    item.AnimationFrame = equal_greater_->currentIndex() == 1 ? -frame : frame;
  }
  item.Orientation = horizontal_->isChecked() ? TextOrientation::Horizontal
                     : vertical_->isChecked() ? TextOrientation::Vertical
                                              : TextOrientation::AtAngle;
  if (item.Orientation == TextOrientation::AtAngle) {
    item.Angle = orientation_->value();
    // Text at an angle is kept to one line, so its new-line codes are taken out.
    item.Text = WithoutNewLines(item.Text);
  }
  item.Opaque = opaque_->isChecked();
  item.Boxed = frame_->isChecked();
  if (!Several() && item.PointIndex < 1) item.LegendLine = std::abs(legend_->currentIndex());
  // A plain text has its style in its codes; bits set as well would switch against them, since the
  // layout combines the two by XOR.
  item.FontStyle = plain && !Several() ? 0 : PackFontStyle({item_bold_, item_italic_, item_underline_});

  if (Several()) {
    item.FontStyle =
        PackFontStyle({bold_cb_->isChecked(), italic_cb_->isChecked(), underline_cb_->isChecked()});
    for (const int index : selected_) {
      // The shown item is already written, and indexes that no longer fit the list are passed
      // over.
      if (index == item_index_ || index < 0 || index >= std::ssize(plot->Texts)) continue;
      PlotTextRec& other = plot->Texts[index];
      // Only what was changed in the dialog reaches the others.
      if (item.ColorIndex != saved_item_.ColorIndex) other.ColorIndex = item.ColorIndex;
      if (item.FontSize != saved_item_.FontSize) other.FontSize = item.FontSize;
      if (item.FontIndex != saved_item_.FontIndex) other.FontIndex = item.FontIndex;
      if (item.FontStyle != saved_item_.FontStyle) other.FontStyle = item.FontStyle;
      if (item.Orientation != saved_item_.Orientation) other.Orientation = item.Orientation;
      if (item.Boxed != saved_item_.Boxed) other.Boxed = item.Boxed;
      if (item.Opaque != saved_item_.Opaque) other.Opaque = item.Opaque;
      if (item.Angle != saved_item_.Angle) other.Angle = item.Angle;
      // An unmeasured bottom is enough for MeasurePlotTexts to work out the size again.
      other.Bounds.Bottom = kUnmeasuredPlotText;
      if (animation_->isVisibleTo(this)) other.AnimationFrame = item.AnimationFrame;
    }
  }
  PlotTextRec& written = *Item();  // the list did not change, but say so
  // Text, face or size may have changed, so the old extent no longer holds.
  written.Bounds.Right = written.Bounds.Bottom = kUnmeasuredPlotText;
  written.Visibility = 0;
  const int curve = plot_list_->currentIndex();
  if (point_group_->isVisibleTo(this) && curve >= 1) {
    // Negated, so that drawing does not take the link for a legend; Activate reads it back with
    // abs.
    written.LegendLine = -curve;
    written.PointIndex = spin_index_->value();
    written.PinOffsetX = spin_x_->value();
    written.PinOffsetY = spin_y_->value();
    written.Bounds.Left = kUnmeasuredPlotText;
    // Called after the link, the point and the offsets are all stored in the item.
    CheckHotWire(plot_no_);
  } else if (!Several()) {
    // Without a link the point and offsets are cleared, and LegendLine goes back to being the
    // legend's curve number.
    written.PointIndex = written.PinOffsetX = written.PinOffsetY = 0;
    written.LegendLine = legend_->currentIndex();
  }
  Changed();
  return true;
}

// A callback given by the caller takes the place of refreshing the plot window; the document is
// marked as changed in both cases.
void TPlotTextDlg::Changed() {
  if (changed_) {
    changed_();
  } else {
    RefreshPlotWindow();
  }
  MarkDocumentChanged();
}

bool TPlotTextDlg::Apply() { return Commit(); }

// Writes the current item and appends a fresh one for the next text. If item 5 is applied, item 6
// is added and waits; OK at once removes 6 and keeps 5, while typing first makes OK write 6.
void TPlotTextDlg::ApplyBtnClick() {
  MPRRec* plot = Plot();
  if (!plot || !new_item_) return;
  if (pending_item_) {
    // Cleared for the call below, because Commit would otherwise remove the waiting item instead
    // of writing.
    pending_item_ = false;
    if (TextCount() < 2) return;
    // Apply again without typing: the dialog goes into the item applied before, and the empty one waits.
    const int pending = item_index_;
    item_index_ = pending - 1;
    Commit();
    item_index_ = pending;
    pending_item_ = true;
    return;
  }
  if (!Commit() || input_error_) return;
  // Copied, not referenced: NewText adds to the list and may move the items.
  const PlotTextRec committed = *Item();
  const NewTextStyle style = NewTextItemStyle(*plot, g_settings.Options.PlotTextFont[kBottomX]);
  NewTextStyle opaque = style;
  opaque.Opaque = true;
  PlotTextRec* added = NewText(plot_no_, "New Text", opaque);
  if (!added) return;
  item_index_ = TextCount() - 1;
  added->Visibility = -1;
  added->Bounds.Left = committed.Bounds.Left;
  // Placed 20 below the item just applied, so that the two don't cover each other.
  added->Bounds.Top = committed.Bounds.Top + 20;
  added->Bounds.Bottom = kUnmeasuredPlotText;
  pending_item_ = true;
  legend_->setCurrentIndex(0);
  // The new item takes over the kind and settings still shown in the dialog, since the radio
  // buttons don't change after Apply.
  if (integral_rb_->isChecked()) {
    added->VariableNo = -(variable_box_->currentIndex() + 1);
    added->ShowName = added->ShowUnits = false;
    added->AutoUpdate = auto_update_->isChecked();
  } else if (var_rb_->isChecked()) {
    added->Text = "~";
    added->VariableNo = variable_box_->currentData().toInt();
    added->ShowName = show_name_->isChecked();
    added->ShowUnits = show_units_->isChecked();
    added->AutoUpdate = auto_update_->isChecked();
  }
  preview_->update();
  text_edit_->setFocus();
}

// Cuts the list from `first` to its end, which relies on new items being appended.
void TPlotTextDlg::RemoveItemsFrom(int first) {
  MPRRec* plot = Plot();
  if (!plot || first < 0 || first >= std::ssize(plot->Texts)) return;
  plot->Texts.erase(plot->Texts.begin() + first, plot->Texts.end());
}

// For a new item, everything added since the dialog opened goes, including items already applied.
// For an existing one the saved copy is put back; other selected items need no undoing, as Commit
// is the first to touch them.
void TPlotTextDlg::reject() {
  if (new_item_) {
    RemoveItemsFrom(first_new_index_);
    Changed();
  } else if (PlotTextRec* item = Item()) {
    *item = saved_item_;
  }
  TDlgForm::reject();
}

void TPlotTextDlg::DeleteBtnClick() {
  MPRRec* plot = Plot();
  if (plot && Item()) plot->Texts.erase(plot->Texts.begin() + item_index_);
  Changed();
  // Closes through QDialog's own accept and not through the form's: after the erase, item_index_
  // names the next item or none, and a Commit would write to the wrong one.
  QDialog::accept();
}

bool AddPlotText(int plot_no, std::function<void()> changed) {
  if (!PlotOf(plot_no)) return false;
  // The index 0 is only a start value; Activate sets it to the item it appends.
  TPlotTextDlg dialog(plot_no, true, 0, {}, std::move(changed));
  return dialog.ShowModal();
}

bool EditPlotText(int plot_no, int item_index, std::vector<int> selected, std::function<void()> changed) {
  const MPRRec* plot = PlotOf(plot_no);
  // Checked before the dialog is built, because Activate relies on the item being there.
  if (!plot || item_index < 0 || item_index >= std::ssize(plot->Texts)) return false;
  TPlotTextDlg dialog(plot_no, false, item_index, std::move(selected), std::move(changed));
  return dialog.ShowModal();
}

}  // namespace zor
