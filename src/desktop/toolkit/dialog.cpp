#include "desktop/toolkit/dialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <algorithm>

#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/notify.h"

namespace zor {
namespace {

// The width that shows the whole caption in a title bar, which it shares with the icon and three buttons
// (and many window managers draw it in bold).
int TitleWidth(const QFont& font, const QString& caption) {
  constexpr int kTitleBarButtons = 140;
  QFont title_font = font;
  title_font.setBold(true);
  return QFontMetrics(title_font).horizontalAdvance(caption) + kTitleBarButtons;
}

}  // namespace

TDlgForm::TDlgForm(const QString& caption, QDialogButtonBox::StandardButtons buttons)
    : QDialog(DialogParent()), body_(new QVBoxLayout), buttons_(new QDialogButtonBox(buttons)) {
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body_, 1);
  layout->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TDlgForm::accept() {
  if (Apply()) QDialog::accept();
}

// A dialog without a help number of its own belongs to the command that opened it.
void TDlgForm::showEvent(QShowEvent* event) {
  if (HelpTopicOf(*this) == 0 && CommandHelpTopic() > 0) SetHelpTopic(*this, CommandHelpTopic());
  // A dialog narrower than its caption would cut it.
  setMinimumWidth(std::max(minimumWidth(), TitleWidth(font(), windowTitle())));
  QDialog::showEvent(event);
}

std::optional<QString> AskForText(QWidget* parent, const QString& caption, const QString& prompt,
                                  const QString& proposal) {
  QInputDialog box(parent);
  box.setWindowTitle(caption);
  box.setLabelText(prompt);
  box.setTextValue(proposal);
  // The box fits its contents and takes no other width, and a short prompt leaves no room for the caption.
  // So the entry is widened for it.
  if (auto* entry = box.findChild<QLineEdit*>()) entry->setMinimumWidth(TitleWidth(box.font(), caption));
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.textValue();
}

bool DialogOpen() { return QApplication::activeModalWidget() != nullptr; }

std::optional<Real> ReadEditValue(QLineEdit* edit, RangeCheck check, Real min, Real max) {
  const std::optional<Real> value = ReadEditValue(ToEngineText(edit->text()), check, min, max);
  if (!value) RejectEditValue(edit);
  return value;
}

void RejectEditValue(QLineEdit* edit) {
  PlaySignal(Signal::ErrorSound);
  edit->setFocus();
  edit->selectAll();
}

void FixGroup(QGroupBox* group, bool fixed) {
  group->setEnabled(!fixed);
  // A group that can be used again takes its parent's colours, so that its disabled controls look it.
  if (!fixed) return group->setPalette(QPalette());
  QPalette palette = group->palette();
  palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
  group->setPalette(palette);
}

}  // namespace zor
