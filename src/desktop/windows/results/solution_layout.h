#pragma once

#include <QRectF>
#include <deque>
#include <optional>
#include <set>
#include <vector>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/typeset.h"
#include "engine/results/solution_page.h"

namespace zor {

// A page of the solution, typeset once and arranged in lines for any width. The screen, the printer and the
// clipboard's picture all draw it through DrawLine.
class SolutionLayout {
 public:
  struct Look {
    Paper On;
    const std::set<VariableRef>* Selection = nullptr;
    QColor SelectedBackground;
    QColor SelectedText;
    bool UnderlineComments = false;
  };

  struct Item {
    VariableRef Variable;
    QRectF Box;
  };

  SolutionLayout(const SolutionPage& page, FontSet fonts);
  SolutionLayout(const SolutionLayout&) = delete;
  SolutionLayout& operator=(const SolutionLayout&) = delete;

  // Line n then has its top at n times LineHeight, and begins at x = 0.
  void Arrange(qreal width);

  int LineCount() const { return static_cast<int>(lines_.size()); }
  int LineHeight() const { return line_height_; }
  qreal CharWidth() const { return fonts_.CharWidth(); }
  qreal Width() const { return width_; }  // may be more than was offered

  void DrawLine(QPainter& painter, int line, qreal top, const Look& look) const;

  // The variables in reading order.
  std::vector<Item> Items() const;
  std::optional<Item> ItemAt(QPointF point) const;
  // Of a note below the variables; empty when the page has no such note.
  QRectF NoteBox(SolutionNote::Kind kind) const;
  // The same without the margin around the text.
  QRectF NoteTextBox(SolutionNote::Kind kind) const;

 private:
  struct Cell {
    TypesetText Text;
    TypesetText Units;
    QColor Color = Qt::black;
    QColor UnitsColor;
    HiliteStyle Hilite = HiliteStyle::Normal;
    int BackColor = 0;
    std::optional<VariableRef> Variable;
    std::optional<SolutionNote::Kind> Note;
    bool AfterBlankLine = false;
    QString Comment;  // of a key variable
    bool EndsComment = false;

    qreal Width() const { return Text.Width() + Units.Width(); }
  };

  struct Group {
    Cell Heading;
    std::vector<Cell> Entries;
    qreal Widest = 0;
  };

  struct Placed {
    const Cell* What;
    qreal X;
  };

  Cell TextCell(const QString& text, FontKind kind = FontKind::Normal) const;
  Cell NoteCell(const SolutionNote& note) const;
  Cell EntryCell(const SolutionEntry& entry) const;
  void TypesetUncertainties(const std::vector<UncertaintyBlock>& blocks);

  void Put(const Cell& cell, qreal x = 0);
  void LeaveBlankLine();
  void ArrangeNotes(const std::vector<Cell>& notes);
  void ArrangeGroup(const Group& group, qreal width);
  void ArrangeComment(const QString& comment, qreal left, qreal right);
  void ArrangeUncertainties();

  QRectF BoxOf(const Placed& placed, qreal top) const;
  void DrawCell(QPainter& painter, const Placed& placed, qreal top, const Look& look) const;

  const FontSet fonts_;
  const FontSet comment_fonts_;
  const bool single_column_;
  int line_height_;
  std::vector<Cell> header_;
  std::vector<Group> groups_;
  std::vector<std::vector<Cell>> uncertainty_rows_;  // of up to three columns
  std::vector<Cell> footer_;

  std::deque<Cell> comment_lines_;
  std::vector<std::vector<Placed>> lines_;
  qreal width_ = 0;
  int first_footer_line_ = 0;
};

}  // namespace zor
