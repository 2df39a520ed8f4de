/*
 * Builds the box that greets the user at the start and serves the About command. The constructor
 * lays out the lines, with the author's own text in a distributable program, and adds the buttons.
 * WaitEvent then hides the loading line and runs the box until a button, a key or the timer closes
 * it; the result code decides whether the unit system command follows.
 */
#include "desktop/shell/about_box.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/text.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/process.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr int kAboutHelpTopic = 83;

constexpr int kWaitMs = 7000;
// Must differ from QDialog's Rejected (0) and Accepted (1), so that WaitEvent can tell it from
// Continue and the timer.
constexpr int kPreferencesResult = 2;
constexpr double kVersionNoteDays = 7;
constexpr size_t kMaxVersionLength = 10;
constexpr int kLogoSide = 96;

// The logo and the maker's name lead where the Help menu's item does.
class WebSiteLabel : public QLabel {
 public:
  explicit WebSiteLabel(const QString& text = {}) : QLabel(text) {
    if (Commands().IsEnabled(Command::WebSite)) setCursor(Qt::PointingHandCursor);
  }

 protected:
  // A plain QLabel ignores the press, and Qt sends the release to the widget that accepted it;
  // without this the click would be lost.
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent*) override { Commands().Run(Command::WebSite); }
};

QLabel* AddLine(QBoxLayout* column, const QString& text, qreal scale = 1) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * scale);
  label->setFont(font);
  column->addWidget(label);
  // A hidden label takes no room in the layout, so callers can pass an optional line, such as the
  // user's name, without testing it.
  if (text.isEmpty()) label->hide();
  return label;
}

}  // namespace

TAboutBox::TAboutBox() : TDlgForm(" ", QDialogButtonBox::NoButton) {
  SetHelpTopic(*this, kAboutHelpTopic);
  auto* logo = new WebSiteLabel;
  logo->setPixmap(Icon("zor").pixmap(kLogoSide));
  const std::string user = GetNetworkUserName();
  auto* lines = new QVBoxLayout;
  lines->setSpacing(2);
  AddLine(lines, "ZOR", 2.6);
  const QString version = ToQString(kVersionText) + "-3D" + ToQString(kVersionDateText);
  if (g_mode.DistributableMode) {
    // The author's own lines say what this program is for.
    for (const std::string& line : g_distributable.Record.SplashText) AddLine(lines, ToQString(line), 1.15);
    lines->addSpacing(12);
    AddLine(lines, "Distributable Version " + version);
  } else {
    AddLine(lines, "Equation solver with units and fluid properties", 1.15);
    lines->addSpacing(12);
    AddLine(lines, version);
  }
  lines->addWidget(new WebSiteLabel("Tavorin Software"));
  AddLine(lines, user.empty() ? "" : "User: " + ToQString(user));
  AddLine(lines, QSysInfo::prettyProductName());
  AddLine(lines, NewerVersionNote());
  lines->addSpacing(12);
  loading_ = AddLine(lines, "Loading files ... ");
  auto* row = new QHBoxLayout;
  row->setContentsMargins(16, 16, 16, 0);
  row->setSpacing(24);
  row->addWidget(logo, 0, Qt::AlignTop);
  row->addLayout(lines, 1);
  Body()->addLayout(row);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  Buttons()->setCenterButtons(true);
  // Preferences is offered while there is no preferences file, and also when the program folder
  // cannot be written.
  const bool set_up = g_folders.ProgramFolderWritable && FileExists(g_folders.PreferencesPath);
  if (!set_up && Commands().IsEnabled(Command::UnitSystem)) {
    QPushButton* preferences = Buttons()->addButton("  &Preferences", QDialogButtonBox::ActionRole);
    connect(preferences, &QPushButton::clicked, this, [this] { done(kPreferencesResult); });
  }
  continue_ = Buttons()->addButton("&Continue", QDialogButtonBox::AcceptRole);
  continue_->setToolTip("Start ZOR with default settings");
  continue_->setDefault(true);
  setModal(true);
}

void TAboutBox::WaitEvent() {
  loading_->hide();
  continue_->setFocus();
  // Started before exec(), which returns only once the box is closed. The timer gives the same
  // result as Continue.
  QTimer::singleShot(kWaitMs, this, &QDialog::accept);
  // The unit system is the first page of the preferences.
  if (exec() == kPreferencesResult) Commands().Run(Command::UnitSystem);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  // Keeps Ctrl+C from counting as the plain C that closes the box.
  if (event->modifiers().testFlag(Qt::ControlModifier)) return;
  if (event->key() == Qt::Key_C) return accept();
  if (event->key() == Qt::Key_P) return done(kPreferencesResult);
  TDlgForm::keyPressEvent(event);
}

QString NewerVersionNote() {
  const Path file = g_folders.ProgramFolder / "zor_version.txt";
  const std::vector<std::string> lines = SplitLines(ReadFileText(file).Text);
  // The age runs from the start of today: a file written at noon seven days ago is 6.5 days old
  // and still counts, one from the day before is 7.5 and does not.
  if (lines.empty() || std::floor(CurrentDateTime()) - GetFileDateTime(file) >= kVersionNoteDays) return {};
  // "V1.5" gives "1.5". An empty first line gives an empty version, and so no note.
  const std::string version = lines[0].substr(StartsWithNoCase(lines[0], "V") ? 1 : 0, kMaxVersionLength);
  return version.empty() || version == kVersionText ? QString() : Caption(Msg::NewVersionAvailable, version);
}

}  // namespace zor
