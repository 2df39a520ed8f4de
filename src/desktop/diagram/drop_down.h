#pragma once

#include <QComboBox>

#include "engine/diagram/diagram.h"

namespace zor {

class TDiagramForm;

// The list of an input item whose string variable takes its values from a list. Its entries follow their
// list file, which is read again when it has changed; with "Format display" they are typeset as names are.
class TDropDown : public QComboBox {
 public:
  TDropDown(DiagramItemId item, QWidget* parent);

  DiagramItemId Item() const { return item_; }
  // The entries, the chosen one, the font and the colours from the item.
  void Load(const DiagramTextRec& item);
  void showPopup() override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void FitToItems();

  DiagramItemId item_;
  bool formatted_ = false;  // "Format display": the entries are typeset
};

struct TextLayout;

// One entry on one line, as a drop-down shows it: its part before "//", with subscripts, superscripts,
// accents and Greek letters; quoted text as it stands. Gives the width taken.
qreal DrawFormattedEntry(QPainter& painter, const QString& entry, const QRectF& rect);

// On paper and in a picture the list is no control: its chosen entry stands in a black frame right of the
// item's name. Gives the frame, for the extent of what was drawn.
QRect DrawChosenEntry(QPainter& painter, const DiagramTextRec& item, const TextLayout& layout,
                      bool in_colour);

}  // namespace zor
