/*
 * Keeps the equation text as a page of positioned boxes and handles painting, hit testing,
 * selection and dragging on it. Build fills items_, and UpdateSize then derives the page size and
 * by_top_, the order in which Paint and Selection walk the items. Any change to items_ or to a
 * rectangle must therefore be followed by UpdateSize. placements_ outlives a rebuild, which is how
 * dragged items stay where they were put.
 */
#include "desktop/reports/formatted_page.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "desktop/toolkit/text.h"

namespace zor {
namespace {

constexpr qreal kMargin = 12;
constexpr qreal kItemSpacing = 0.35;  // in lines, between items
constexpr qreal kSelectionPadding = 3;

FormulaBox LayOut(const FormattedItem& item, const FormulaFonts& fonts) {
  switch (item.Kind) {
    case FormattedKind::Comment:
      return LayOutText(ToQString(item.Text), fonts, FontKind::Italic);
    case FormattedKind::Header:
      return LayOutText(ToQString(item.Text), fonts, FontKind::Bold);
    case FormattedKind::Equation:
      break;
  }
  return LayOutStatement(item.Tree, fonts);
}

}  // namespace

void FormattedPage::Build(std::string_view source, const FormulaFonts& fonts) {
  items_.clear();
  const qreal spacing = fonts.Normal.LineHeight() * kItemSpacing;
  qreal top = kMargin;
  std::map<std::string, int> occurrences;
  for (FormattedItem& source_item : FormattedItems(source)) {
    Item item{std::move(source_item), {}, {}};
    item.Box = LayOut(item.Source, fonts);
    const QSizeF size(item.Box.Width, item.Box.Height());
    // Counted from 1 for each text, so two equal statements get the keys (text, 1) and (text, 2).
    item.Occurrence = ++occurrences[item.Source.Text];
    const auto placed = placements_.find({item.Source.Text, item.Occurrence});
    if (placed != placements_.end()) {
      // A placed item does not advance top, so the flowing items after it close up as if it were
      // not there.
      item.Rect = QRectF(placed->second, size);
    } else {
      if (item.Source.Kind == FormattedKind::Header) top += spacing;
      item.Rect = QRectF(QPointF(kMargin, top), size);
      top += size.height() + spacing;
    }
    items_.push_back(std::move(item));
  }
  UpdateSize();
}

void FormattedPage::UpdateSize() {
  size_ = QSizeF();
  by_top_.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    by_top_[i] = static_cast<int>(i);
    // The far corner is measured from the page's origin, so a dragged item can widen the page; an
    // empty page is left with just the margin.
    size_ = size_.expandedTo(QSizeF(items_[i].Rect.right(), items_[i].Rect.bottom()));
  }
  std::ranges::sort(by_top_, [&](int a, int b) { return items_[a].Rect.top() < items_[b].Rect.top(); });
  size_ += QSizeF(kMargin, kMargin);
}

void FormattedPage::Paint(QPainter& painter, const QRectF& area, const QPalette& palette) const {
  // Items are found by their tops; the tallest one bounds how far above the area a visible one may begin.
  qreal tallest = 0;
  for (const Item& item : items_) tallest = std::max(tallest, item.Rect.height());
  // With the area's top at 500 and a tallest item of 40 the search starts at 457: an item
  // beginning higher ends, padding included, before 500.
  const auto first = std::ranges::lower_bound(by_top_, area.top() - tallest - kSelectionPadding, std::less{},
                                              [&](int i) { return items_[i].Rect.top(); });
  for (auto at = first; at != by_top_.end() && items_[*at].Rect.top() <= area.bottom(); ++at) {
    const Item& item = items_[*at];
    const QRectF shown =
        item.Rect.adjusted(-kSelectionPadding, -kSelectionPadding, kSelectionPadding, kSelectionPadding);
    if (!shown.intersects(area)) continue;
    if (item.Selected) painter.fillRect(shown, palette.color(QPalette::Highlight));
    painter.setPen(palette.color(item.Selected ? QPalette::HighlightedText : QPalette::Text));
    item.Box.Draw(painter, QPointF(item.Rect.left(), item.Rect.top() + item.Box.Ascent));
  }
}

int FormattedPage::ItemAt(QPointF point) const {
  // From the last item backwards, so where two overlap the later one in the text is hit.
  for (int i = std::ssize(items_) - 1; i >= 0; --i) {
    if (items_[i]
            .Rect.adjusted(-kSelectionPadding, -kSelectionPadding, kSelectionPadding, kSelectionPadding)
            .contains(point)) {
      return i;
    }
  }
  return -1;
}

bool FormattedPage::IsSelected() const {
  return std::ranges::any_of(items_, [](const Item& item) { return item.Selected; });
}

void FormattedPage::Select(int item, bool selected) {
  if (item >= 0 && item < std::ssize(items_)) items_[item].Selected = selected;
}

void FormattedPage::SelectAll(bool selected) {
  for (Item& item : items_) item.Selected = selected;
}

std::vector<const FormattedPage::Item*> FormattedPage::Selection() const {
  std::vector<const Item*> selection;
  // Top to bottom as they stand on the page, not in text order. The pointers lead into items_ and
  // last only until the next Build.
  for (const int i : by_top_) {
    if (items_[i].Selected) selection.push_back(&items_[i]);
  }
  return selection;
}

void FormattedPage::MoveSelection(QPointF by) {
  for (Item& item : items_) {
    if (!item.Selected) continue;
    QPointF place = item.Rect.topLeft() + by;
    // Each item is held at the page's edge by itself: items at x 12 and 50 moved by -30 land at 0
    // and 20, and so come closer together.
    place = QPointF(std::max<qreal>(0, place.x()), std::max<qreal>(0, place.y()));
    item.Rect.moveTopLeft(place);
    placements_[{item.Source.Text, item.Occurrence}] = place;
  }
  UpdateSize();
}

}  // namespace zor
