#pragma once

// What the Formatted Equations window shows: the statements of the equation text laid out one below the
// other, each where it flows or where the user dragged it.

#include <QRectF>
#include <map>
#include <string>
#include <vector>

#include "desktop/reports/formula_layout.h"
#include "engine/reports/formatted_items.h"

namespace zor {

class FormattedPage {
 public:
  struct Item {
    FormattedItem Source;
    FormulaBox Box;
    QRectF Rect;  // on the page
    bool Selected = false;
    int Occurrence = 1;  // among the items of the same text, in the order of the text
  };

  // Lays out the text's statements. An item whose text has a placement stands there: the second of two
  // equal statements keeps its own.
  void Build(std::string_view source, const FormulaFonts& fonts);

  const std::vector<Item>& Items() const { return items_; }
  QSizeF Size() const { return size_; }

  // Draws the items that meet `area`; the others are not looked at twice.
  void Paint(QPainter& painter, const QRectF& area, const QPalette& palette) const;

  int ItemAt(QPointF point) const;  // -1 for none
  bool IsSelected() const;
  void Select(int item, bool selected);
  void SelectAll(bool selected);
  std::vector<const Item*> Selection() const;

  // Moves the selected items, which keep the place while their texts are unchanged.
  void MoveSelection(QPointF by);
  void ForgetPlacements() { placements_.clear(); }

 private:
  void UpdateSize();

  std::vector<Item> items_;
  std::vector<int> by_top_;                                    // item numbers in the order of their tops
  std::map<std::pair<std::string, int>, QPointF> placements_;  // by text and occurrence
  QSizeF size_;
};

}  // namespace zor
