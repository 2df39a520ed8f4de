/*
 * Shows the start of a text file that could not be read as numbers and collects a corrected layout
 * for it. The constructor fills the controls from the layout that was tried, so accepting the
 * dialog unchanged gives back much the same layout. CorrectTextLayout runs the dialog and reads
 * the controls through Layout after it has closed, while the dialog object still exists. The file
 * itself is not read here, as its text is passed in.
 */
#include "desktop/tables/file_error_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "desktop/tables/controls.h"
#include "desktop/toolkit/text.h"
#include "engine/tables/edits.h"

namespace zor {
namespace {

// The trouble is in the first lines, and a file may be huge.
constexpr size_t kShownBytes = 200'000;

// The order matters: the list is filled in this order, and both the constructor and Layout use the
// list's current index to look up the character here.
constexpr std::pair<char, const char*> kSeparators[] = {
    {' ', "Space"}, {'\t', "Tab"}, {',', "Comma (,)"}, {';', "Semicolon (;)"}, {kAnySeparator, "Any above"}};

QLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* widget : widgets) row->addWidget(widget);
  row->addStretch();
  return row;
}

}  // namespace

TFileErrDlg::TFileErrDlg(const std::filesystem::path& file, std::string_view text, const TextLayout& tried)
    : TDlgForm("Correct Problem with Lookup File " + PathToQString(file.filename())),
      skip_(new QCheckBox("&Skip the first")),
      skipped_rows_(NewSpinBox(0, kMaxTableRows, tried.SkipRows)),
      separator_(new QComboBox),
      read_headers_(new QCheckBox("Read column &headers")),
      read_units_(new QCheckBox("Read &units")),
      strings_(new QCheckBox("Con&vert columns with non-numeric characters to string inputs")) {
  auto* message = new QLabel("A non-numeric character was encountered while attempting to read file:\n" +
                             PathToQString(file));
  // A label guesses its format by default, so a path that looks like markup would otherwise be
  // rendered instead of shown as it is.
  message->setTextFormat(Qt::PlainText);
  Body()->addWidget(message);
  AddFileView(text);

  for (const auto& [character, name] : kSeparators) {
    separator_->addItem(name);
    if (character == tried.Separator) separator_->setCurrentIndex(separator_->count() - 1);
  }
  // Adding the first item selects it, so a separator that matched nothing would leave Space
  // chosen. The comparison finds that case and falls back to the last entry.
  if (kSeparators[separator_->currentIndex()].first != tried.Separator)
    separator_->setCurrentText("Any above");
  skip_->setChecked(tried.SkipRows > 0);
  read_headers_->setChecked(tried.ReadHeaders);
  read_units_->setChecked(tried.ReadUnits);
  strings_->setChecked(tried.AllowStrings);

  Body()->addLayout(Row({skip_, skipped_rows_, new QLabel("rows")}));
  Body()->addLayout(Row({new QLabel("The character that separates each column is:"), separator_}));
  Body()->addLayout(Row({read_headers_, read_units_}));
  Body()->addWidget(strings_);
  AddFormatRow();
  // Changing the number ticks the box, since Layout ignores the number while the box is clear.
  // This is connected after the initial values are set, so a layout that skips 0 rows opens
  // unticked.
  connect(skipped_rows_, &QSpinBox::valueChanged, this, [this] { skip_->setChecked(true); });
  separator_->installEventFilter(this);
}

// A format file is chosen when the lookup file is opened, with the same check box of the file chooser;
// here the controls are only shown, unavailable.
void TFileErrDlg::AddFormatRow() {
  auto* with_format = new QCheckBox("Read with format specification");
  auto* format_file = new QLineEdit;
  auto* browse = new QPushButton("Browse");
  auto* row = new QHBoxLayout;
  row->addWidget(with_format);
  row->addWidget(format_file, 1);
  row->addWidget(browse);
  for (QWidget* control : std::initializer_list<QWidget*>{with_format, format_file, browse})
    control->setEnabled(false);
  Body()->addLayout(row);
}

bool TFileErrDlg::eventFilter(QObject* watched, QEvent* event) {
  // Moving the focus to the separator list ticks the conversion to strings as a side effect. The
  // event is still passed on, so the list behaves as usual.
  if (watched == separator_ && event->type() == QEvent::FocusIn) strings_->setChecked(true);
  return TDlgForm::eventFilter(watched, event);
}

void TFileErrDlg::AddFileView(std::string_view text) {
  auto* view = new QPlainTextEdit(ToQString(text.substr(0, kShownBytes)));
  view->setReadOnly(true);
  view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* place = new QLabel("Click within text to locate line and column");
  connect(view, &QPlainTextEdit::cursorPositionChanged, place, [view, place] {
    const QTextCursor caret = view->textCursor();
    // Blocks and positions count from 0, so a caret at the very start reads Line:1 Col:1. Without
    // wrapping, a block is one line on screen as well.
    place->setText(QString("Line:%1   Col:%2").arg(caret.blockNumber() + 1).arg(caret.positionInBlock() + 1));
  });
  Body()->addWidget(view, 1);
  Body()->addWidget(place);
}

TextLayout TFileErrDlg::Layout() const {
  // With the box clear the result is 0 rows, whatever number is left in the spin box.
  return {.SkipRows = skip_->isChecked() ? skipped_rows_->value() : 0,
          .Separator = kSeparators[separator_->currentIndex()].first,
          .ReadHeaders = read_headers_->isChecked(),
          .ReadUnits = read_units_->isChecked(),
          .AllowStrings = strings_->isChecked()};
}

std::optional<TextLayout> CorrectTextLayout(const std::filesystem::path& file, std::string_view text,
                                            const TextLayout& tried) {
  TFileErrDlg dialog(file, text, tried);
  return dialog.ShowModal() ? std::optional(dialog.Layout()) : std::nullopt;
}

}  // namespace zor
