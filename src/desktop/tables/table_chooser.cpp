/*
 * A combo box with a tick on each table's entry, so that several can be chosen at once. Entry 0
 * stands for all tables and entry n for table n. A pick goes to Choose, which sets the ticks,
 * selects the current table and then calls OnChange; the closed box is painted with a summary of
 * the ticks.
 */
#include "desktop/tables/table_chooser.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include "desktop/toolkit/text.h"

namespace zor {

TableChooser::TableChooser(bool may_be_empty, TableKind kind) : may_be_empty_(may_be_empty), kind_(kind) {
  const TableList& list = TablesOf(kind_);
  setItemDelegate(new QStyledItemDelegate(this));  // some styles' own draws no ticks
  addItem("All " + ToQString(TableKindName(kind)) + "s");
  for (const TableRec& table : list.Tables) addItem(ToQString(table.TableName));
  for (int entry = 1; entry < count(); ++entry) Tick(entry, entry == list.CurrentTable);
  setObjectName("TableIDBox");
  setCurrentIndex(list.CurrentTable);
  setEnabled(list.Tables.Count() > 1);
  setToolTip("Hold Shift to choose several tables");
  installEventFilter(this);
  view()->installEventFilter(this);
  connect(this, &QComboBox::activated, this, [this](int entry) {
    const bool with_shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    Choose(entry, with_shift);
    // A pick closes the list. The zero timer reopens it once this event is done, so that more
    // tables can be ticked.
    if (with_shift && entry > 0) QTimer::singleShot(0, this, &QComboBox::showPopup);
  });
}

std::vector<int> TableChooser::Chosen() const {
  std::vector<int> numbers;
  for (int entry = 1; entry < count(); ++entry) {
    if (IsTicked(entry)) numbers.push_back(entry);
  }
  return numbers;
}

void TableChooser::TickAll() {
  for (int entry = 1; entry < count(); ++entry) Tick(entry, true);
}

void TableChooser::Choose(int entry, bool with_shift) {
  if (entry == 0) {
    TickAll();
  } else if (with_shift) {
    // Shift flips the tick, except that the last one stays when an empty choice is not allowed.
    Tick(entry, !IsTicked(entry) || (!may_be_empty_ && Chosen().size() == 1));
  } else {
    for (int other = 1; other < count(); ++other) Tick(other, other == entry);
  }
  // A table that has just lost its tick gives way to the only one that has one.
  if (const std::vector<int> chosen = Chosen(); chosen.size() == 1) entry = chosen.front();
  // With tables 2 and 3 ticked, a Shift pick of 3 leaves only 2, which becomes current.
  setCurrentIndex(entry);
  // Entry 0 is no table, so choosing all keeps the current one. OnChange follows, because its
  // receiver may read the current table.
  if (entry > 0) SelectTable(kind_, entry);
  update();
  if (OnChange) OnChange();
}

QString TableChooser::Summary() const {
  const std::vector<int> chosen = Chosen();
  const int tables = count() - 1;
  if (chosen.empty()) return "none of the tables is selected";
  // Tested before the "All" case, so a lone table is shown by its name.
  if (chosen.size() == 1) return itemText(chosen.front());
  if (std::ssize(chosen) == tables) return QString("All (%1) tables selected").arg(tables);
  return QString("%1 (of %2) tables selected").arg(chosen.size()).arg(tables);
}

void TableChooser::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText = Summary();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// Pressing and releasing Shift with no other key between opens or closes the list; in Shift+A, the
// A clears the flag. The filter sits on both the box and its list, since either may receive the
// keys.
bool TableChooser::eventFilter(QObject* watched, QEvent* event) {
  const bool pressed = event->type() == QEvent::KeyPress;
  if (pressed || event->type() == QEvent::KeyRelease) {
    const bool is_shift = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift;
    if (!pressed && is_shift && shift_alone_) view()->isVisible() ? hidePopup() : showPopup();
    shift_alone_ = pressed && is_shift;
  }
  return QComboBox::eventFilter(watched, event);
}

bool TableChooser::IsTicked(int entry) const { return itemData(entry, Qt::CheckStateRole) == Qt::Checked; }

void TableChooser::Tick(int entry, bool ticked) {
  setItemData(entry, ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

}  // namespace zor
