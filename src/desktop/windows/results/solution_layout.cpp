/*
 * Typesets a solution page into coloured cells, places them in lines for a given width, then draws
 * them or finds them again by position. The constructor does the typesetting once; Arrange can
 * then run for each new width, and until it has run there are no lines to draw or search. The
 * lines hold pointers to the cells, so the cell containers must stay unchanged while an
 * arrangement is in use. Drawing and hit testing both take a cell's box from BoxOf, which keeps
 * them in agreement.
 */
#include "desktop/windows/results/solution_layout.h"

#include <QPainter>

#include "desktop/toolkit/text.h"
#include "engine/core/settings.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

using NoteKind = SolutionNote::Kind;

constexpr QColor kBlue(0, 0, 255);
constexpr QColor kRed(255, 0, 0);
constexpr QColor kGreen(0, 128, 0);
constexpr QColor kPurple(128, 0, 128);

constexpr QChar kAngleSign(0x2220);
constexpr QChar kPartialSign(0x2202);

constexpr qreal kColumnGap = 20;
constexpr qreal kBoxPadding = 4;
constexpr qreal kCommentRightRoom = 32;  // a wrapped comment keeps clear of the right edge
constexpr int kBoldCommentStyle = 2;

QColor ColorOf(NoteKind kind) {
  switch (kind) {
    case NoteKind::Settings:
    case NoteKind::Remark:
      return kBlue;
    case NoteKind::Success:
      return kGreen;
    case NoteKind::UnitProblems:
      return kRed;
    case NoteKind::SuggestedUnits:
    case NoteKind::Warnings:
      return kPurple;
    case NoteKind::Doubt:
      return ForeColorValue(kGrayForeColor);
    default:
      return Qt::black;
  }
}

QFont CommentFont(const FontSet& fonts) {
  QFont font = fonts.Font(FontKind::Italic);
  font.setBold(g_settings.Options.KeyVarStyle == kBoldCommentStyle);
  return font;
}

// The length of the longest beginning that fits and ends before a blank; all of the text when there is none.
qsizetype FittingLength(const FontSet& fonts, QStringView text, qreal room) {
  // Each turn goes back to an earlier blank. For "ab cd ef" the lengths tried are 8, 5 and 2; if
  // "ab" is still too wide, lastIndexOf gives -1 and the result is 8.
  qsizetype length = text.size();
  while (length > 0 && fonts.Width(text.left(length)) > room) length = text.lastIndexOf(' ', length - 1);
  // Above 0 for text that is not empty; otherwise the loop in ArrangeComment would not end.
  return length > 0 ? length : text.size();
}

}  // namespace

// The argument is moved from first, so the later initialisers read fonts_, which the class
// declares before them.
SolutionLayout::SolutionLayout(const SolutionPage& page, FontSet fonts)
    : fonts_(std::move(fonts)),
      comment_fonts_(CommentFont(fonts_)),
      single_column_(page.SingleColumn),
      line_height_(fonts_.LineHeight() + 2) {
  for (const SolutionNote& note : page.Header) header_.push_back(NoteCell(note));
  for (const EntryGroup& source : page.Groups) {
    Group& group = groups_.emplace_back(Group{TextCell(ToQString(source.Heading), FontKind::Bold)});
    group.Entries.reserve(source.Entries.size());
    for (const SolutionEntry& entry : source.Entries) {
      group.Widest = std::max(group.Widest, group.Entries.emplace_back(EntryCell(entry)).Width());
      // One such name raises every line of the page, as there is a single line height. A font
      // height of 18 gives 24 instead of 20.
      if (Contains(entry.Name, '|')) line_height_ = fonts_.LineHeight() * 4 / 3;
    }
  }
  TypesetUncertainties(page.Uncertainties);
  for (const SolutionNote& note : page.Footer) footer_.push_back(NoteCell(note));
}

SolutionLayout::Cell SolutionLayout::TextCell(const QString& text, FontKind kind) const {
  return {TypesetText(fonts_).Add(text, kind), TypesetText(fonts_)};
}

SolutionLayout::Cell SolutionLayout::NoteCell(const SolutionNote& note) const {
  const bool bold = note.Is == NoteKind::Title || note.Is == NoteKind::Settings;
  Cell cell = TextCell(ToQString(note.Text), bold ? FontKind::Bold : FontKind::Normal);
  cell.Color = ColorOf(note.Is);
  cell.Note = note.Is;
  cell.AfterBlankLine = note.AfterBlankLine;
  return cell;
}

SolutionLayout::Cell SolutionLayout::EntryCell(const SolutionEntry& entry) const {
  Cell cell{.Text = TypesetText(fonts_),
            .Units = TypesetText(fonts_),
            .Color = ForeColorValue(entry.Format.ForeColor),
            .UnitsColor = entry.UnitsAuto ? kPurple : kBlue,
            .Hilite = entry.Format.Hilite,
            .BackColor = entry.Format.BackColor,
            .Variable = entry.Variable,
            .Comment = ToQString(entry.Comment)};
  QString value = ToQString(entry.Value);
  // Limited to complex values, so that the same character in another value is shown unchanged.
  if (entry.IsComplex) value.replace(kPolarSign, kAngleSign);
  const FontKind kind = cell.Hilite == HiliteStyle::Bold ? FontKind::Bold : FontKind::Normal;
  const bool local = entry.Variable.IsLocal();
  // The gap is part of the text because DrawCell starts the units where the text ends. A local
  // reads "x=5" with two blanks before its units, another variable "x = 5" with one.
  if (!entry.Units.empty()) value += local ? "  " : " ";
  cell.Text.AddName(entry.Name, kind).Add((local ? "=" : " = ") + value, kind);
  cell.Units.AddUnits(entry.Units);
  return cell;
}

// ArrangeUncertainties tells rows apart by their number of cells: three for the headings or a
// measured variable, one for a calculated variable, none for the blank line between blocks.
void SolutionLayout::TypesetUncertainties(const std::vector<UncertaintyBlock>& blocks) {
  if (blocks.empty()) return;
  uncertainty_rows_.push_back({TextCell("Variable±Uncertainty", FontKind::Bold),
                               TextCell("Partial derivative", FontKind::Bold),
                               TextCell("% of uncertainty", FontKind::Bold)});
  for (const UncertaintyBlock& block : blocks) {
    if (&block != &blocks.front()) uncertainty_rows_.emplace_back();
    // A hidden calculated variable loses only its own row; its contributions are still listed.
    if (!block.Calculated.Format.IsHidden()) {
      uncertainty_rows_.push_back({EntryCell(block.Calculated)});
      uncertainty_rows_.back().front().Hilite = HiliteStyle::Underline;
    }
    for (const UncertaintyBlock::Contribution& part : block.Contributions) {
      SolutionEntry measured = part.Measured;
      measured.Format = {};
      Cell derivative = TextCell(kPartialSign);
      derivative.Text.AddName(block.Calculated.Name).Add(QString('/') + kPartialSign).AddName(measured.Name);
      derivative.Text.Add(" = " + ToQString(part.Derivative));
      uncertainty_rows_.push_back({EntryCell(measured), derivative, TextCell(ToQString(part.Share))});
    }
  }
}

void SolutionLayout::Arrange(qreal width) {
  // Old lines may point into comment_lines_, so both are emptied together. Put can only raise
  // width_, so it starts again from 0.
  lines_.clear();
  comment_lines_.clear();
  width_ = 0;
  ArrangeNotes(header_);
  for (const Group& group : groups_) {
    // The first set starts on the line after the unit settings; each further set after a blank line.
    if (&group != &groups_.front() || !uncertainty_rows_.empty()) LeaveBlankLine();
    ArrangeGroup(group, width);
  }
  ArrangeUncertainties();
  // Taken before the footer is placed, so that NoteBox passes over header notes of the same kind.
  first_footer_line_ = LineCount();
  ArrangeNotes(footer_);
}

// Needs an open line, and stores the cell's address, so the cell must not be a temporary.
void SolutionLayout::Put(const Cell& cell, qreal x) {
  lines_.back().push_back({&cell, x});
  width_ = std::max(width_, x + cell.Width());
}

// Does nothing at the top of the page or after a blank line, so gaps never double.
void SolutionLayout::LeaveBlankLine() {
  if (!lines_.empty() && !lines_.back().empty()) lines_.emplace_back();
}

void SolutionLayout::ArrangeNotes(const std::vector<Cell>& notes) {
  if (!notes.empty()) LeaveBlankLine();
  for (const Cell& note : notes) {
    if (note.Note == NoteKind::Warnings) {
      // Warnings share the line of the note before them, so they must not come first in the list.
      // That note is taken to start at x = 0: if it is 200 wide and characters are 8, the warnings
      // go to 216.
      Put(note, lines_.back().back().What->Width() + 2 * CharWidth());
      continue;
    }
    if (note.AfterBlankLine) LeaveBlankLine();
    lines_.emplace_back();
    Put(note);
  }
}

void SolutionLayout::ArrangeGroup(const Group& group, qreal width) {
  if (group.Heading.Width() > 0) {
    lines_.emplace_back();
    Put(group.Heading);
  }
  // In whole characters: as many columns as the widest entry and the gap allow, spread evenly.
  const qreal char_width = CharWidth();
  const auto available = static_cast<size_t>(std::max(0.0, width) / char_width);
  const auto column_width =
      std::max<size_t>(1, static_cast<size_t>((group.Widest + kColumnGap) / char_width));
  // With a width of 800, characters of 8 and a widest entry of 172, 100 characters are available
  // and a column needs 24. That makes 4 columns, 25 characters or 200 apart.
  size_t columns = std::min(available / column_width, group.Entries.size());
  size_t spacing = columns == 0 ? 1 : available / columns;
  // Zero columns, when not even one fits, would make the remainder below divide by zero.
  if (single_column_ || columns == 0) columns = 1;
  for (size_t place = 0; place < group.Entries.size(); ++place) {
    if (place % columns == 0) lines_.emplace_back();
    const Cell& entry = group.Entries[place];
    Put(entry, static_cast<qreal>((place % columns) * spacing) * char_width);
    if (!entry.Comment.isEmpty()) ArrangeComment(entry.Comment, std::ceil(group.Widest + kColumnGap), width);
  }
}

void SolutionLayout::ArrangeComment(const QString& comment, qreal left, qreal right) {
  bool first = true;
  for (QString rest : comment.split('|')) {
    // Runs once even for an empty piece, so "a||b" keeps an empty line in the middle and
    // comment_lines_ has a last cell to mark below.
    do {
      const qsizetype length = FittingLength(comment_fonts_, rest, right - kCommentRightRoom - left);
      if (!std::exchange(first, false)) lines_.emplace_back();
      // A deque does not move its cells when it grows at the end, so pointers stored by Put stay
      // valid.
      Put(comment_lines_.emplace_back(Cell{TypesetText(comment_fonts_).Add(rest.left(length)),
                                           TypesetText(fonts_),
                                           GetRGBOfIndex(g_settings.Options.KeyVarColour)}),
          left);
      rest = rest.mid(length).trimmed();
    } while (!rest.isEmpty());
  }
  comment_lines_.back().EndsComment = true;
}

void SolutionLayout::ArrangeUncertainties() {
  std::array<qreal, 3> widths = {};
  for (const std::vector<Cell>& row : uncertainty_rows_) {
    for (size_t column = 0; column < row.size(); ++column)
      widths[column] = std::max(widths[column], row[column].Width());
  }
  const qreal char_width = CharWidth();
  // The doubled gap also takes up the indent of measured variables, which widths leaves out. A
  // first column of 150.5 puts the second at 191.
  const qreal second = std::ceil(widths[0] + 2 * kColumnGap);
  const qreal third = std::ceil(second + widths[1] + 2 * kColumnGap);
  const std::vector<Cell>& headings = uncertainty_rows_.front();
  for (const std::vector<Cell>& row : uncertainty_rows_) {
    lines_.emplace_back();
    const bool measured = &row != &headings && row.size() == widths.size();
    // A measured variable stands two columns in under the calculated one that it feeds.
    if (!row.empty()) Put(row[0], measured ? 2 * char_width : 0);
    if (row.size() < widths.size()) continue;
    Put(row[1], second);
    if (!measured) {
      Put(row[2], third);
      continue;
    }
    // The share is centred under its heading, on a whole character column.
    const qreal offset = (headings[2].Width() - row[2].Width() - char_width) / 2 + 2 * char_width;
    // With a heading of 120, a share of 40 and characters of 8, offset is 52, or 6 whole
    // characters, so the share starts 48 in. A share much wider than its heading gives a negative
    // offset, which counts as 0.
    Put(row[2], third + std::max<qreal>(0, std::floor(offset / char_width)) * char_width);
  }
}

QRectF SolutionLayout::BoxOf(const Placed& placed, qreal top) const {
  return {placed.X - kBoxPadding, top, std::ceil(placed.What->Width()) + 2 * kBoxPadding, line_height_ - 1.0};
}

void SolutionLayout::DrawLine(QPainter& painter, int line, qreal top, const Look& look) const {
  painter.setRenderHint(QPainter::Antialiasing);
  for (const Placed& placed : lines_[line]) DrawCell(painter, placed, top, look);
}

void SolutionLayout::DrawCell(QPainter& painter, const Placed& placed, qreal top, const Look& look) const {
  const Cell& cell = *placed.What;
  const QRectF box = BoxOf(placed, top).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool selected = cell.Variable && look.Selection && look.Selection->contains(*cell.Variable);
  const bool filled = cell.BackColor > 0 && look.On.UseColour;
  // On a background of its own, a variable keeps the colours that were chosen to go with it.
  const auto ink = [&](const QColor& color) {
    return selected ? look.SelectedText : filled ? color : look.On.Ink(color);
  };

  painter.setBrush(selected ? look.SelectedBackground : filled ? BackColorValue(cell.BackColor) : QBrush());
  painter.setPen(cell.Hilite == HiliteStyle::Box ? QPen(look.On.Text) : QPen(Qt::NoPen));
  if (selected || filled || cell.Hilite == HiliteStyle::Box) painter.drawRoundedRect(box, 2.5, 2.5);

  // The baseline. With a line height of 20 and a font size of 10 it lies 13 below top, and an
  // underline 3.5 below that.
  const QPointF origin(placed.X, top + qRound(line_height_ / 2.0 + fonts_.Size() * 0.3));
  painter.setPen(ink(cell.Color));
  if (cell.Hilite == HiliteStyle::Underline || (cell.EndsComment && look.UnderlineComments)) {
    const qreal y = origin.y() + qRound(fonts_.Size() * 0.3) + 0.5;  // below the subscripts
    painter.drawLine(QLineF(placed.X, y, placed.X + cell.Width(), y));
  }
  cell.Text.Draw(painter, origin);
  if (cell.Units.Width() == 0) return;
  painter.setPen(ink(cell.UnitsColor));
  cell.Units.Draw(painter, origin + QPointF(cell.Text.Width(), 0));
}

// A variable that stands in several places, such as a group and the uncertainty table, gives an
// item for each.
std::vector<SolutionLayout::Item> SolutionLayout::Items() const {
  std::vector<Item> items;
  for (int line = 0; line < LineCount(); ++line) {
    for (const Placed& placed : lines_[line]) {
      if (placed.What->Variable)
        items.push_back({*placed.What->Variable, BoxOf(placed, line * line_height_)});
    }
  }
  return items;
}

std::optional<SolutionLayout::Item> SolutionLayout::ItemAt(QPointF point) const {
  const int line = static_cast<int>(std::floor(point.y() / line_height_));
  if (line < 0 || line >= LineCount()) return std::nullopt;
  for (const Placed& placed : lines_[line]) {
    const QRectF box = BoxOf(placed, line * line_height_);
    if (placed.What->Variable && point.x() >= box.left() && point.x() <= box.right())
      return Item{*placed.What->Variable, box};
  }
  return std::nullopt;
}

QRectF SolutionLayout::NoteBox(SolutionNote::Kind kind) const {
  for (int line = first_footer_line_; line < LineCount(); ++line) {
    for (const Placed& placed : lines_[line]) {
      if (placed.What->Note == kind) return BoxOf(placed, line * line_height_);
    }
  }
  return {};
}

QRectF SolutionLayout::NoteTextBox(SolutionNote::Kind kind) const {
  const QRectF box = NoteBox(kind);
  // The right edge is now the end of the text, rounded up, from which SolutionView places its
  // button.
  return box.isEmpty() ? box : box.adjusted(kBoxPadding, 0, -kBoxPadding, 0);
}

}  // namespace zor
