#pragma once

#include <QTextEdit>

#include "engine/analysis/listing.h"

namespace zor {

class LinePrinter;

// Shows a listing as text that can be selected and copied. Lines are counted from 0.
class ListingView : public QTextEdit {
 public:
  explicit ListingView(int line_spacing_percent);

  // Keeps the place to which the view is scrolled.
  void SetListing(Listing listing);
  const Listing& Shown() const { return listing_; }

  // Null outside the lines. Points are those of the viewport.
  const ListingLine* LineAt(QPoint point) const;
  bool IsLinkAt(QPoint point) const { return !anchorAt(point).isEmpty(); }
  // The line of the keyboard's cursor, or null.
  const ListingLine* CurrentLine() const;
  QRect RectOfLine(int line) const;
  void SelectLine(int line);
  void ReplaceCell(const ListingLine& line, int column, std::string_view text);
  // Tab stops at these distances from the left, in average character widths of the display font, in place of
  // columns as wide as their texts. Takes effect with the next listing.
  void SetTabStops(std::vector<qreal> in_characters) { fixed_stops_ = std::move(in_characters); }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  const ListingLine* Line(int line) const;

  const int line_spacing_percent_;
  Listing listing_;
  std::vector<qreal> fixed_stops_;
};

// In the print font. A line that is too long for the page goes on below.
void PrintListing(LinePrinter& printer, const Listing& listing);

}  // namespace zor
