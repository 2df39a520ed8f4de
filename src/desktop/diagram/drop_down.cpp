#include "desktop/diagram/drop_down.h"

#include <cmath>

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "desktop/diagram/text_painter.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/typeset.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/diagram/drop_downs.h"
#include "engine/diagram/text_item.h"

namespace zor {
namespace {

// Draws the entries of a list with "Format display" through the typesetting of names.
class FormattedEntryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    const bool chosen = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, chosen ? option.palette.highlight() : option.palette.base());
    painter->setPen(chosen ? option.palette.highlightedText().color() : option.palette.text().color());
    painter->setFont(option.font);
    DrawFormattedEntry(*painter, index.data().toString(), QRectF(option.rect).adjusted(2, 2, 0, 0));
    painter->restore();
  }

  // As wide as the entry is drawn, so that the open list needs no more room than the closed one.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    painter.setFont(option.font);
    const QSize usual = QStyledItemDelegate::sizeHint(option, index);
    return {static_cast<int>(std::ceil(DrawFormattedEntry(painter, index.data().toString(), {}))) + 2,
            usual.height()};
  }
};

const QColor kEditModeEntryColor(128, 128, 128);

// A colour variable with a value colours the entries in place of the item's own colour.
QColor EntryColor(const DiagramTextRec& item) { return ToQColor(PlaceText(item, true).Color); }

}  // namespace

qreal DrawFormattedEntry(QPainter& painter, const QString& entry, const QRectF& rect) {
  const qsizetype statements = entry.indexOf("//");
  // The blanks that part an entry from its statements are not part of what it shows.
  QString shown = entry.left(statements < 0 ? entry.size() : statements);
  if (statements >= 0)
    while (shown.endsWith(' ')) shown.chop(1);
  if (shown == "??") shown = " ";
  const FontSet fonts(painter.font());
  TypesetText text(fonts);
  // Quoted text stands as written; the words outside quotes are typeset as names are.
  const QStringList parts = shown.split('\'');
  for (int i = 0; i < parts.size(); ++i) {
    if (i % 2 == 1) {
      text.Add(parts[i]);
      continue;
    }
    const QStringList words = parts[i].split(' ');
    for (int w = 0; w < words.size(); ++w) {
      if (w > 0) text.Add(" ");
      if (!words[w].isEmpty()) text.AddName(ToEngineText(words[w]));
    }
  }
  const qreal baseline =
      rect.top() + (rect.height() + fonts.Metrics().ascent() - fonts.Metrics().descent()) / 2;
  text.Draw(painter, {rect.left(), std::min(baseline, rect.top() + fonts.Metrics().ascent() + 2)});
  return text.Width() + 2;
}

QRect DrawChosenEntry(QPainter& painter, const DiagramTextRec& item, const TextLayout& layout,
                      bool in_colour) {
  const DropDownRec& list = *item.DropDown;
  if (list.DropIndex < 0 || list.DropIndex >= std::ssize(list.Entries)) return {};
  const QString entry = ToQString(list.Entries[list.DropIndex]);
  constexpr int kMarginX = 6;
  constexpr int kMarginY = 3;
  painter.save();
  painter.setFont(layout.Font);
  painter.setPen(in_colour ? EntryColor(item) : QColor(Qt::black));
  const QFontMetricsF metrics(layout.Font);
  const QRectF line(layout.Rect.left() + layout.NameWidth + kMarginX, layout.Rect.top(), 10000,
                    metrics.height());
  qreal width = 0;
  if (item.FormatEntries > 0) {
    width = DrawFormattedEntry(painter, entry, line.translated(2, 0));
  } else {
    painter.drawText(QPointF(line.left(), line.top() + metrics.ascent()), entry);
    width = metrics.horizontalAdvance(entry);
  }
  const QRect frame = QRectF(line.left(), line.top(), width, line.height())
                          .adjusted(-kMarginX, -kMarginY, kMarginX, kMarginY)
                          .toAlignedRect();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(frame);
  painter.restore();
  return frame;
}

TDropDown::TDropDown(DiagramItemId item, QWidget* parent) : QComboBox(parent), item_(item) {
  setFrame(false);
}

void TDropDown::Load(const DiagramTextRec& item) {
  const QSignalBlocker quiet(this);
  QStringList entries;
  for (const std::string& entry : item.DropDown->Entries) entries << ToQString(entry);
  QStringList shown;
  for (int i = 0; i < count(); ++i) shown << itemText(i);
  if (shown != entries) {
    clear();
    addItems(entries);
  }
  setCurrentIndex(item.DropDown->DropIndex);
  setFont(ItemFont(item));
  QPalette colours = palette();
  colours.setColor(QPalette::Text, EntryColor(item));
  colours.setColor(QPalette::Base, ToQColor(item.FillColor));
  // Edit mode disables the list, which then shows its entry in grey.
  for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText})
    colours.setColor(QPalette::Disabled, role, kEditModeEntryColor);
  setPalette(colours);
  const bool formatted = item.FormatEntries > 0;
  if (formatted != formatted_)
    setItemDelegate(formatted ? new FormattedEntryDelegate(this) : new QStyledItemDelegate(this));
  formatted_ = formatted;
  adjustSize();
  FitToItems();
}

// A list is as wide as its widest entry, plain or drawn typeset, with room for the arrow.
void TDropDown::FitToItems() {
  QImage scratch(200, 25, QImage::Format_RGB32);
  QPainter painter(&scratch);
  painter.setFont(font());
  const QFontMetricsF metrics(font());
  qreal widest = 0;
  for (int i = 0; i < count(); ++i) {
    const qreal width = formatted_ ? DrawFormattedEntry(painter, itemText(i), QRectF(0, 0, 200, 25))
                                   : metrics.horizontalAdvance(itemText(i));
    widest = std::max(widest, width);
  }
  resize(static_cast<int>(std::ceil(widest)) + 28, height());
}

// Qt widens the open list to the entries' raw text, statements and codes included; a typeset list opens as
// wide as it stands, which is its widest entry drawn.
void TDropDown::showPopup() {
  QComboBox::showPopup();
  if (!formatted_) return;
  QWidget* popup = view()->window();
  popup->setGeometry(mapToGlobal(QPoint()).x(), popup->y(), width(), popup->height());
}

// The closed list shows its entry as the open one does: typeset, without the statements after "//".
void TDropDown::paintEvent(QPaintEvent* event) {
  if (!formatted_) return QComboBox::paintEvent(event);
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  painter.setFont(font());
  DrawFormattedEntry(painter, currentText(), QRectF(field).adjusted(2, 0, 0, 0));
}

void TDropDown::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  DiagramTextRec* item = FindText(g_diagram, item_);
  if (!item || !item->DropDown) return;
  RefreshListFile(*item);
  if (Failed()) {
    ShowPendingError();
    ClearError();
  }
  if (item->DropDown->DropIndex < 0 && !item->DropDown->Entries.empty()) item->DropDown->DropIndex = 0;
  Load(*item);
}

}  // namespace zor
