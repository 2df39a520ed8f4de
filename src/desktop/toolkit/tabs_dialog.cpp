/*
 * Lets the user edit a list of tab stops in inches and writes it to the selected paragraphs as
 * left-aligned tabs in pixels, at 96 to the inch. The texts of the list widget are the data:
 * TabStops parses them back, AddStop rewrites them sorted, and nothing reaches the document before
 * Apply. Choosing a list entry copies it into the position field, whose text is what both AddStop
 * and RemoveStop work on.
 */
#include "desktop/toolkit/tabs_dialog.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <algorithm>

namespace zor {
namespace {

constexpr double kPixelsPerInch = 96;
constexpr double kLargestStop = 22;  // inches: wider than any page

// Four significant digits: a third of an inch becomes 0.3333, and since TabStops reads this text
// back, that is also what is stored.
QString InchText(double inches) { return QString::number(inches, 'g', 4); }

}  // namespace

TSetTabsDlg::TSetTabsDlg(QTextEdit* editor)
    : TDlgForm("Tab Stops"), editor_(editor), position_(new QLineEdit), stops_(new QListWidget) {
  position_->setObjectName("Position");
  stops_->setObjectName("Stops");
  auto* set = new QPushButton("&Set");
  auto* clear = new QPushButton("&Clear");
  auto* clear_all = new QPushButton("Clear &All");

  auto* form = new QFormLayout;
  form->addRow("Tab stop &position (inches)", position_);
  auto* row = new QHBoxLayout;
  auto* actions = new QVBoxLayout;
  for (QPushButton* button : {set, clear, clear_all}) {
    // An auto-default button would take the Enter key that position_ uses to add a stop.
    button->setAutoDefault(false);
    actions->addWidget(button);
  }
  actions->addStretch();
  row->addWidget(stops_);
  row->addLayout(actions);
  Body()->addLayout(form);
  Body()->addLayout(row);

  for (const QTextOption::Tab& tab : editor_->textCursor().blockFormat().tabPositions())
    stops_->addItem(InchText(tab.position / kPixelsPerInch));
  connect(set, &QPushButton::clicked, this, [this] { AddStop(); });
  connect(position_, &QLineEdit::returnPressed, this, [this] { AddStop(); });
  connect(clear, &QPushButton::clicked, this, [this] { RemoveStop(); });
  connect(clear_all, &QPushButton::clicked, stops_, &QListWidget::clear);
  connect(stops_, &QListWidget::currentTextChanged, position_, &QLineEdit::setText);
  position_->setFocus();
}

QList<double> TSetTabsDlg::TabStops() const {
  QList<double> stops;
  for (int row = 0; row < stops_->count(); ++row) stops.append(stops_->item(row)->text().toDouble());
  return stops;
}

bool TSetTabsDlg::AddStop() {
  const std::optional<Real> inches = ReadEditValue(position_, RangeCheck::Between, 0, kLargestStop);
  if (!inches) return false;
  if (*inches <= 0) {
    RejectEditValue(position_);
    return false;
  }
  QList<double> stops = TabStops();
  if (stops.contains(double(*inches))) return true;
  stops.append(double(*inches));
  std::ranges::sort(stops);
  stops_->clear();
  for (const double stop : stops) stops_->addItem(InchText(stop));
  position_->selectAll();
  return true;
}

void TSetTabsDlg::RemoveStop() {
  const QList<QListWidgetItem*> found = stops_->findItems(position_->text().trimmed(), Qt::MatchExactly);
  for (QListWidgetItem* item : found) delete item;
}

bool TSetTabsDlg::Apply() {
  const QString typed = position_->text().trimmed();
  // A value typed but not yet set is added here too. If it is refused, the document stays as it
  // was.
  if (!typed.isEmpty() && stops_->findItems(typed, Qt::MatchExactly).isEmpty() && !AddStop()) return false;
  QList<QTextOption::Tab> tabs;
  for (const double inches : TabStops())
    tabs.append(QTextOption::Tab(inches * kPixelsPerInch, QTextOption::LeftTab));

  QTextCursor cursor = editor_->textCursor();
  QTextDocument* document = editor_->document();
  // Without a selection both ends are the cursor, so its own paragraph is changed.
  const QTextBlock first = document->findBlock(cursor.selectionStart());
  const QTextBlock last = document->findBlock(cursor.selectionEnd());
  QTextCursor edit(document);
  // Makes the changes to the paragraphs one step to undo.
  edit.beginEditBlock();
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    edit.setPosition(block.position());
    // setBlockFormat replaces the whole format, so the paragraph's own is copied and the tabs
    // alone are changed.
    QTextBlockFormat format = block.blockFormat();
    format.setTabPositions(tabs);
    edit.setBlockFormat(format);
    if (block == last) break;
  }
  edit.endEditBlock();
  return true;
}

}  // namespace zor
