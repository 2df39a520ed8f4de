/*
 * Lets the person edit how a variable is displayed, along with its units and, for a key variable,
 * its comment. The lists write each choice straight into format_, and Update then brings the
 * dependent controls into line with it. The units and the comment are read only in Apply, which
 * checks both before it passes format_ on for the variable and the selection. Choices travel as
 * integers in the item data, so captions and row positions can change freely.
 */
#include "desktop/windows/results/format_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/units/unit_list_dialog.h"
#include "desktop/windows/results/solution_form.h"
#include "engine/core/notify.h"

namespace zor {
namespace {

constexpr int kMaxDigits = 9;
constexpr int kMaxCommentLength = 1024;
constexpr QSize kSwatchSize(40, 14);

// A list whose closed box shows a shorter word for the choice than its menu does.
class ShortCaptionBox : public QComboBox {
 public:
  explicit ShortCaptionBox(QStringList short_captions) : short_(std::move(short_captions)) {}

  void showPopup() override {
    // The long captions go in before the list opens, so that it is laid out for them.
    for (int index = 0; index < count() && index < long_.size(); ++index) setItemText(index, long_[index]);
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    ShowShort();
  }
  // The first call must come after the items are added, because it takes the long captions from
  // them. Later calls keep that copy, as the items may be showing the short words by then.
  void ShowShort() {
    if (long_.isEmpty()) {
      for (int index = 0; index < count(); ++index) long_ << itemText(index);
    }
    for (int index = 0; index < count() && index < short_.size(); ++index) setItemText(index, short_[index]);
  }

 private:
  QStringList short_;
  QStringList long_;
};

// A list that shows `value` and keeps it set to the choice.
template <typename Value>
QComboBox* NewChoice(const char* name, Value& value, const std::vector<std::pair<QString, Value>>& choices,
                     QComboBox* box = new QComboBox) {
  box->setObjectName(name);
  // With no matching choice the box shows its first item, but `value` stays as it is until the
  // person chooses.
  for (const auto& [caption, choice] : choices) {
    box->addItem(caption, static_cast<int>(choice));
    if (choice == value) box->setCurrentIndex(box->count() - 1);
  }
  // `value` is held by reference and must outlive the box. The signal comes only from the person's
  // choices, so filling or setting a box from code does not write back.
  QObject::connect(box, &QComboBox::activated, box,
                   [box, &value] { value = static_cast<Value>(box->currentData().toInt()); });
  return box;
}

QComboBox* NewColorChoice(const char* name, int& value, QColor (*color_of)(int)) {
  std::vector<std::pair<QString, int>> choices;
  for (int index = 0; index < kFormatColorCount; ++index) choices.emplace_back(QString(), index);
  QComboBox* box = NewChoice(name, value, choices);
  box->setIconSize(kSwatchSize);
  for (int index = 0; index < kFormatColorCount; ++index) {
    QPixmap swatch(kSwatchSize * 2);
    swatch.fill(Qt::gray);
    // The gray left around the fill is a frame, which keeps a swatch visible when its color
    // matches the list's background.
    QPainter(&swatch).fillRect(swatch.rect().adjusted(2, 2, -2, -2), color_of(index));
    QIcon icon(swatch);
    icon.addPixmap(swatch, QIcon::Selected);  // or the list would tint it
    box->setItemIcon(index, icon);
  }
  return box;
}

}  // namespace

TFormatSolnDlg::TFormatSolnDlg(Request request)
    : TDlgForm(request.Caption.isEmpty() ? "Format Selected Variables" : request.Caption),
      request_(std::move(request)),
      format_(FormatOf(request_.Variable)) {
  // Leaves a title bar without the usual window buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* rows = new QFormLayout;
  Body()->addLayout(rows);
  AddNumberRows(*rows);
  if (!request_.HideHighlight) AddHighlightRows(*rows);
  AddUnitsRow(*rows);
  // Without this box comment_ is not created, which is why Apply tests it.
  if (request_.OfferKey && request_.Variable.IsOfMainProgram()) AddKeyBox();
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // Must follow the building of the rows, or their boxes would be missed. Each box already has its
  // handler from NewChoice, and handlers run in the order they were connected, so Update sees the
  // new value.
  for (QComboBox* box : findChildren<QComboBox*>())
    connect(box, &QComboBox::activated, this, &TFormatSolnDlg::Update);
  Update();
  units_->setFocus();
}

void TFormatSolnDlg::AddNumberRows(QFormLayout& rows) {
  std::vector<std::pair<QString, NumberStyle>> styles = {{"Auto format", NumberStyle::Auto},
                                                         {"Fixed decimal", NumberStyle::Fixed},
                                                         {"Exponential", NumberStyle::Exponential},
                                                         {"Engineering", NumberStyle::Engineering},
                                                         {"Time", NumberStyle::Time}};
  // A string variable cannot be given a number style, so its own style is the only one offered.
  if (format_.Number.Style == NumberStyle::String) styles = {{"String Var", NumberStyle::String}};
  style_ = NewChoice("style", format_.Number.Style, styles);
  // Starts empty; Update fills it to suit the style.
  digits_ = NewChoice("digits", format_.Number.Digits, {});
  digits_->setToolTip("Digits");
  digits_->setMinimumContentsLength(8);
  auto* row = new QHBoxLayout;
  row->addWidget(style_, 1);
  row->addWidget(digits_);
  format_label_ = new QLabel("Format:");
  rows.addRow(format_label_, row);

  // A value that is not complex has no polar form to keep.
  if (request_.Variable.IsLocal() || !g_problem.ModuleList[request_.Variable.Module]->ComplexMode) {
    // Set at once, so Apply stores the rectangular form even if a polar one was there before.
    // Locality is tested first so that a local variable's module number is not used as an index
    // here.
    format_.Display.ComplexStyle = ComplexForm::Rectangular;
    return;
  }
  auto* complex = new ShortCaptionBox({"Rectangular", "Polar (deg)", "Polar (rad)"});
  complex_ = NewChoice("complex", format_.Display.ComplexStyle,
                       {{"Rectangular", ComplexForm::Rectangular},
                        {"Polar (degrees)", ComplexForm::PolarDegrees},
                        {"Polar (radians)", ComplexForm::PolarRadians}},
                       complex);
  complex->ShowShort();
  rows.addRow(QString(), complex_);
}

void TFormatSolnDlg::AddHighlightRows(QFormLayout& rows) {
  QComboBox* hilite = NewChoice("hilite", format_.Display.Hilite,
                                {{"Normal", HiliteStyle::Normal},
                                 {"Underline", HiliteStyle::Underline},
                                 {"Bold", HiliteStyle::Bold},
                                 {"Box", HiliteStyle::Box},
                                 {"Hidden", HiliteStyle::Hidden}});
  // Puts the line before Hidden, the last of the five. It takes up a row itself, which does no
  // harm because choices are read from the item data.
  hilite->insertSeparator(hilite->count() - 1);
  rows.addRow("Hilite:", hilite);

  auto* colors = new QHBoxLayout;
  colors->addWidget(NewColorChoice("foreground", format_.Display.ForeColor, ForeColorValue));
  colors->addStretch();
  colors->addWidget(new QLabel("BG:"));
  colors->addWidget(NewColorChoice("background", format_.Display.BackColor, BackColorValue));
  rows.addRow("FG:", colors);
}

void TFormatSolnDlg::AddUnitsRow(QFormLayout& rows) {
  units_ = new QLineEdit(ToQString(format_.Units));
  units_->setMaxLength(kMaxUnitsLength);
  units_->setToolTip("Double-click for the list of units");
  units_->installEventFilter(this);
  units_->selectAll();
  rows.addRow("Units:", units_);
}

void TFormatSolnDlg::AddKeyBox() {
  auto* key = new QCheckBox("Key Variable");
  key->setChecked(format_.IsKey);
  // The comment is stored as one line with bars for line breaks, so "a|b" appears on two lines.
  // Apply turns the breaks back into bars.
  comment_ = new QPlainTextEdit(ToQString(format_.Comment).replace('|', '\n'));
  comment_->setPlaceholderText("Comment");
  comment_->setTabChangesFocus(true);
  comment_->setFixedHeight(fontMetrics().lineSpacing() * 5);
  // Ignoring the preferred width lets the other rows set the width of the dialog.
  comment_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  Body()->addWidget(key);
  Body()->addWidget(comment_);
  comment_->setVisible(format_.IsKey);
  connect(key, &QCheckBox::toggled, this, [this](bool checked) {
    format_.IsKey = checked;
    comment_->setVisible(checked);
  });
  connect(comment_, &QPlainTextEdit::textChanged, this, [this] {
    // Each deletion raises the signal again, so a paste that brings the text to 1030 characters is
    // cut six times, just before the cursor, back to 1024.
    if (comment_->toPlainText().size() > kMaxCommentLength) comment_->textCursor().deletePreviousChar();
  });
}

void TFormatSolnDlg::ChooseUnits() {
  TSelUnitsDlg list;
  list.move(frameGeometry().topRight() + QPoint(5, -36));
  // Replaces the whole entry. Canceling the list or choosing nothing leaves the entry alone.
  if (list.ShowModal() && !list.SelectedUnit().empty()) units_->setText(ToQString(list.SelectedUnit()));
}

bool TFormatSolnDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == units_ && event->type() == QEvent::MouseButtonDblClick) {
    ChooseUnits();
    // Stops the event here, so that the edit does not also select a word.
    return true;
  }
  if (watched != units_ || event->type() != QEvent::ContextMenu) return TDlgForm::eventFilter(watched, event);
  QMenu* menu = units_->createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto* list = new QAction("Units List", menu);
  // Queued, so that the modal list opens only after the menu has dealt with the click.
  connect(list, &QAction::triggered, this, &TFormatSolnDlg::ChooseUnits, Qt::QueuedConnection);
  // The inner call puts a separator above the standard actions and returns it; the new action then
  // goes above that.
  menu->insertAction(menu->insertSeparator(menu->actions().front()), list);
  menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
  return true;
}

void TFormatSolnDlg::Update() {
  NumberFormatRec& number = format_.Number;
  digits_->clear();
  if (number.Style == NumberStyle::Time) {
    // Time uses the count for its two layouts, so five digits carried over from another style
    // become 2 and zero becomes 1.
    number.Digits = std::clamp(number.Digits, 1, 2);
    digits_->addItem("Hr:Min", 1);
    digits_->addItem("Hr:Min:Sec", 2);
  } else {
    // A stored count above nine stays available: with 12 the list runs from 0 to 12. It stops at
    // 99 however large the count is.
    for (int count = 0; count <= std::max(kMaxDigits, std::min(number.Digits, 99)); ++count) {
      digits_->addItem(QString::number(count), count);
    }
  }
  digits_->setCurrentIndex(digits_->findData(number.Digits));

  const bool shown = !format_.Display.IsHidden();
  format_label_->setEnabled(shown);
  style_->setEnabled(shown && number.Style != NumberStyle::String);
  // Follows style_, so that must be enabled or disabled first. Auto has no use for a count.
  digits_->setEnabled(style_->isEnabled() && number.Style != NumberStyle::Auto);
  if (complex_) complex_->setEnabled(shown);
}

// On a bad entry it returns false before ApplyFormat is reached, with the focus put on the comment
// if the fault lies there.
bool TFormatSolnDlg::Apply() {
  if (!UnstorableCharacters(units_->text()).isEmpty()) {
    RejectEditValue(units_);
    return false;
  }
  if (comment_ && format_.IsKey) {
    const QString comment = comment_->toPlainText().replace('\n', '|');
    if (const QString lost = UnstorableCharacters(comment); !lost.isEmpty()) {
      PlaySignal(Signal::ErrorSound);
      // The search runs forward from the cursor, so it must start at the top to find the first bad
      // character, which it then selects.
      comment_->moveCursor(QTextCursor::Start);
      comment_->find(lost.left(1), QTextDocument::FindCaseSensitively);
      comment_->setFocus();
      return false;
    }
    // Reached only for a key variable. Otherwise the stored comment is kept, even if the box was
    // edited before the key mark was removed.
    format_.Comment = ToEngineText(comment);
  }
  format_.Units = ToEngineText(units_->text());
  ApplyFormat(request_.Variable, format_, request_.Selection);
  if (auto* solution = FindChild<TSolutionForm>()) solution->Invalidate();
  return true;
}

}  // namespace zor
