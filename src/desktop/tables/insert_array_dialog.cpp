/*
 * Lets the user name an array, size a grid and type or paste its values, then inserts them as a
 * block of equations. The name list and the two size boxes drive the grid: a new name loads the
 * known values through LoadArrayIntoGrid, and a new size or name goes through LabelArrayGrid,
 * which resizes and relabels. Apply checks the name, gathers the cells and hands both to
 * InsertArrayBlock. The last name and window place are kept in globals for the next time the
 * dialog is opened.
 */
#include "desktop/tables/insert_array_dialog.h"

#include <algorithm>

#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include "desktop/toolkit/clipboard.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/notify.h"
#include "engine/equations/variable.h"
#include "engine/language/compiler/names.h"
#include "engine/platform/text.h"
#include "engine/tables/array_block.h"

namespace zor {
namespace {

constexpr int kUsualRows = 10;
// The leading '-' marks this as no real name: LabelArrayGrid and CheckName test for that
// character, so a changed prompt must still begin with it.
constexpr auto kPrompt = "-> Enter Array Name";

// As the dialog was last closed with OK.
QString g_last_name;
// Apply stores both values before it checks anything, so an attempt that is refused is remembered
// too.
QRect g_last_place;

QLabel* LabelFor(QWidget* control, const QString& caption) {
  auto* label = new QLabel(caption);
  label->setBuddy(control);
  return label;
}

// Rows and Columns take any number that is typed and hold it to their range, so 250 gives 200
// rather than stopping at 25.
class SizeBox : public QSpinBox {
 public:
  explicit SizeBox(int value) {
    setRange(1, kMaxArrayGridSize);
    setValue(value);
    setAlignment(Qt::AlignRight);
  }

  QValidator::State validate(QString& text, int& /*position*/) const override {
    // Lets the box be emptied while typing. If it is left empty, the spin box returns to its
    // previous value.
    if (text.isEmpty()) return QValidator::Intermediate;
    const bool digits = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    return digits ? QValidator::Acceptable : QValidator::Invalid;
  }

  int valueFromText(const QString& text) const override {
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    // Digits too long for 64 bits fail to convert and count as the maximum, while 0 is raised to
    // 1.
    return ok ? static_cast<int>(std::clamp<qlonglong>(number, minimum(), maximum())) : maximum();
  }
};

// Estimates how many characters fit across the equations window, allowing 2 extra pixels for each.
// A window 900 pixels wide with characters of 7 gives 900 / 9 = 100. Without such a window the
// default of ArrayBlock is used.
size_t EditorLineLength() {
  const TGForm* editor = FindChild(ChildWindowTag::Equations);
  return editor ? static_cast<size_t>(editor->width() / (CreateDisplayFonts().CharWidth() + 2))
                : ArrayBlock().LineLength;
}

}  // namespace

// Cell texts are read and written through the model, so a cell that has no item yet reads as empty
// and gets one when it is set.
class TInsertArrayDlg::ArrayGrid : public QTableWidget {
 public:
  ArrayGrid() : QTableWidget(kUsualRows, 1) {
    setSelectionMode(ContiguousSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    auto* cell = new QTableWidgetItem;
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Items that the table creates itself are cloned from this one, which is how typed and pasted
    // cells come out right-aligned.
    setItemPrototype(cell);
    setCurrentCell(0, 0);
  }

  QSize sizeHint() const override { return {420, verticalHeader()->defaultSectionSize() * (kUsualRows + 2)}; }

  std::string Text(int row, int column) const {
    return ToEngineText(model()->index(row, column).data().toString());
  }
  void SetText(int row, int column, std::string_view text) {
    model()->setData(model()->index(row, column), ToQString(text));
  }

  ArrayCells Cells() {
    // A cell still being edited has not reached the model yet, so its text is committed first or
    // it would be missing from the result.
    if (QWidget* editor = indexWidget(currentIndex())) commitData(editor);
    ArrayCells cells(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
      for (int column = 0; column < columnCount(); ++column) cells[row].push_back(Text(row, column));
    }
    return cells;
  }

  void CopyArrayCells() {
    if (selectedRanges().empty()) return;
    const QTableWidgetSelectionRange range = selectedRanges().front();
    std::vector<std::string> lines;
    for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
      std::vector<std::string> cells;
      for (int column = range.leftColumn(); column <= range.rightColumn(); ++column)
        cells.push_back(Text(row, column));
      lines.push_back(Join(cells, "\t"));
    }
    PutTextOnClipboard(JoinLines(lines));
    // Shrinks the selection to its top left cell, which is also where a following paste would
    // begin.
    setCurrentCell(range.topRow(), range.leftColumn(), QItemSelectionModel::ClearAndSelect);
  }

  // Fills the grid from the current cell, or from the first if there is none, and never enlarges
  // it: what passes the right or bottom edge is dropped. The first cell that is not a number stops
  // the paste with a sound, but earlier cells stay. Pasting the rows "1, 2" and "3, x", split by
  // tabs, writes 1, 2 and 3.
  void PasteArrayCells() {
    std::string text(Trim(ClipboardText()));
    if (text.ends_with(';')) text.pop_back();
    int row = std::max(currentRow(), 0);
    for (const std::string& line : SplitLines(text)) {
      if (row == rowCount()) return;
      int column = std::max(currentColumn(), 0);
      for (const std::string& cell : Split(line, '\t')) {
        if (column == columnCount()) break;
        if (!TryParseNumber(cell)) return PlaySignal(Signal::ErrorSound);
        SetText(row, column++, UngroupNumber(Trim(cell)));
      }
      ++row;
    }
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Copy)) return CopyArrayCells();
    if (event->matches(QKeySequence::Paste)) return PasteArrayCells();
    // Enter moves down a row and stops at the last one. Handled here, it does not reach the
    // dialog, where it could press the default button.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
      return QTableWidget::keyPressEvent(event);
    setCurrentCell(std::min(currentRow() + 1, rowCount() - 1), currentColumn());
  }
};

TInsertArrayDlg::TInsertArrayDlg()
    : TDlgForm("setup"),
      names_(new QComboBox),
      rows_(new SizeBox(kUsualRows)),
      columns_(new SizeBox(1)),
      range_notation_(new QCheckBox("&Use Array Range Notation")),
      grid_(new ArrayGrid) {
  Body()->addLayout(MakeNameRow());
  Body()->addWidget(MakeSizeGroup());
  Body()->addWidget(grid_, 1);
  setSizeGripEnabled(true);
  if (g_last_place.isValid()) setGeometry(g_last_place);

  connect(names_, &QComboBox::currentIndexChanged, this, [this] { LoadArrayIntoGrid(); });
  connect(names_, &QComboBox::editTextChanged, this, [this] { LabelArrayGrid(); });
  for (QSpinBox* size : {rows_, columns_}) {
    size->setKeyboardTracking(false);  // the 1 on the way to 12 must not drop rows
    connect(size, &QSpinBox::valueChanged, this, [this] { LabelArrayGrid(); });
  }
  // Needs the size boxes connected already, because it relies on their signals to resize the grid.
  // MakeNameRow chose a name before the list was connected, so the first load is called by hand.
  LoadArrayIntoGrid();
  // Still needed after the load, which changes nothing for an unknown name and sends no signal for
  // a size that stays the same.
  LabelArrayGrid();
  names_->setFocus();
  names_->lineEdit()->selectAll();
}

QLayout* TInsertArrayDlg::MakeNameRow() {
  names_->setEditable(true);
  names_->setInsertPolicy(QComboBox::NoInsert);
  // Without this, typing a new name could be completed to that of an existing array.
  names_->setCompleter(nullptr);
  names_->lineEdit()->setMaxLength(kMaxNameLength);
  names_->addItem(kPrompt);
  for (const std::string& name : ArrayNames()) names_->addItem(ToQString(name));
  // The last name wins if it is found, at index 3 for instance. If not, findText gives -1 and the
  // first array at index 1 is taken, or the prompt at 0 when there are no arrays.
  names_->setCurrentIndex(
      std::max(names_->findText(g_last_name, Qt::MatchFixedString), std::min(1, names_->count() - 1)));

  auto* row = new QHBoxLayout;
  row->addWidget(LabelFor(names_, "&Array"));
  row->addWidget(names_, 1);
  const auto add_button = [&](const QString& name, void (ArrayGrid::*run)()) {
    auto* button = new QToolButton;
    button->setIcon(Icon(name.toLower()));
    button->setText(name);
    button->setToolTip(name);
    // The focus stays in the grid, so a click on the button does not take the user away from the
    // cells.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, grid_, run);
    row->addWidget(button);
    return button;
  };
  QToolButton* copy = add_button("Copy", &ArrayGrid::CopyArrayCells);
  QToolButton* paste = add_button("Paste", &ArrayGrid::PasteArrayCells);

  // Copy is for a block of cells (Ctrl+C copies a single one), Paste for text on the clipboard.
  copy->setEnabled(false);
  connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, copy,
          [this, copy] { copy->setEnabled(grid_->selectionModel()->selectedIndexes().size() > 1); });
  const auto paste_state = [paste] { paste->setEnabled(ClipboardHasText()); };
  paste_state();
  // The button is the context of the connection, so the clipboard, which outlives the dialog,
  // stops calling it once it is gone.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, paste, paste_state);
  return row;
}

QWidget* TInsertArrayDlg::MakeSizeGroup() {
  auto* group = new QGroupBox;
  auto* row = new QHBoxLayout(group);
  row->addWidget(LabelFor(rows_, "&Rows"));
  row->addWidget(rows_);
  row->addWidget(LabelFor(columns_, "Co&lumns"));
  row->addWidget(columns_);
  row->addStretch();
  row->addWidget(range_notation_);
  return group;
}

void TInsertArrayDlg::LoadArrayIntoGrid() {
  const ArrayCells cells = KnownArrayCells(ToEngineText(names_->currentText()));
  // A name with no known values leaves the sizes and the typed cells as they are.
  if (cells.empty()) return;
  // Setting the sizes resizes the grid through LabelArrayGrid before any text is written. The
  // loops then run over the grid and not over the array, so an array beyond the range of the boxes
  // is cut off.
  rows_->setValue(static_cast<int>(cells.size()));
  columns_->setValue(static_cast<int>(cells.front().size()));
  for (int row = 0; row < grid_->rowCount(); ++row) {
    for (int column = 0; column < grid_->columnCount(); ++column)
      grid_->SetText(row, column, cells[row][column]);
  }
}

void TInsertArrayDlg::LabelArrayGrid() {
  const QString name = names_->currentText().trimmed();
  QStringList rows;
  for (int row = 1; row <= rows_->value(); ++row) rows << QString("Row %1").arg(row);
  QStringList columns;
  for (int column = 1; column <= columns_->value(); ++column) {
    const QString number = QString::number(column);
    // With the name X a single column is headed X[i], and three columns X[i,1], X[i,2] and X[i,3].
    // While the prompt is shown they are plain column numbers.
    columns << (name.startsWith('-') ? "Column " + number
                                     : name + (columns_->value() == 1 ? "[i]" : "[i," + number + "]"));
  }
  // The counts come before the labels, since labels are given just to rows and columns that exist.
  // Cells outside a smaller size are lost.
  grid_->setRowCount(rows_->value());
  grid_->setColumnCount(columns_->value());
  grid_->setVerticalHeaderLabels(rows);
  grid_->setHorizontalHeaderLabels(columns);
}

bool TInsertArrayDlg::CheckName(const QString& name) {
  if (name.isEmpty() || name.startsWith('-')) return Fail(Msg::EnterArrayName);
  // A '[' is refused before the general check, because the indices come from the grid and not from
  // the name.
  return (!name.contains('[') && CheckVariableName(ToEngineText(name))) || Fail(Msg::EnterValidArrayName);
}

bool TInsertArrayDlg::Apply() {
  const QString name = g_last_name = names_->currentText().trimmed();
  g_last_place = geometry();
  // Clears any older error, so the message shown below belongs to this attempt.
  ClearError();
  if (CheckName(name) && InsertArrayBlock({ToEngineText(name), grid_->Cells(), range_notation_->isChecked(),
                                           EditorLineLength()})) {
    return true;
  }
  ShowMessageBox(PendingErrorText(), MessageKind::Information);
  ClearError();
  return false;
}

}  // namespace zor
