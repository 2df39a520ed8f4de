#include "desktop/shell/main_window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QSessionManager>
#include <QToolBar>

#include "desktop/macros/calculator.h"
#include "desktop/shell/autosave.h"
#include "desktop/shell/distributable/distributable_run.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/document_windows.h"
#include "desktop/shell/macro_commands.h"
#include "desktop/shell/menus/menus.h"
#include "desktop/shell/speedbar.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr QSize kDesignedSize(1100, 760);
constexpr int kMainWindowHelpTopic = 81;
constexpr int kLongestCaption = 255;

TZOR_D* g_main_window = nullptr;

constexpr std::chrono::milliseconds kHourglassTime(5000), kOwnCursorTime(1000);
constexpr int kCursorSize = 32;

QCursor OwnBusyCursor() {
  return QCursor(Icon("busy").pixmap(kCursorSize), kCursorSize / 2, kCursorSize / 2);
}

}  // namespace

TZOR_D::TZOR_D(QString instance_title) : instance_title_(std::move(instance_title)), commands_(this) {
  g_main_window = this;
  SetHelpFile(g_folders.StartFolder);
  InstallHelpKey();
  SetHelpTopic(*this, kMainWindowHelpTopic);
  setCentralWidget(new Workspace);
  for (auto* menu : {FileMenu, EditMenu, SearchMenu, OptionsMenu, CalculateMenu, TablesMenu, PlotsMenu,
                     WindowsMenu, HelpMenu}) {
    AddMenu(menu());
  }
  speedbar_ = CreateSpeedbar(commands_);
  addToolBar(speedbar_);
  setContextMenuPolicy(Qt::NoContextMenu);
  resize(kDesignedSize.expandedTo(speedbar_->sizeHint()).boundedTo(screen()->availableSize()));
  // Document windows are placed by the size of the workspace, also before anything is shown.
  ensurePolished();
  Workspace::Instance().viewport()->resize(size());
  CreateDocumentWindows();
  AddMacroCommands();

  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, &TZOR_D::Idle);
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, &TZOR_D::ShowBusy);
  connect(&autosave_timer_, &QTimer::timeout, this, AutoSaveTimerTimer);
  connect(qApp, &QGuiApplication::commitDataRequest, this, [](QSessionManager& session) {
    if (session.allowsInteraction() && !CanEndSession()) session.cancel();
  });
  Idle();
}

TZOR_D::~TZOR_D() {
  ShowBusyCursor(false);
  FreeCalculator();
  delete takeCentralWidget();  // the document windows go while the commands still exist
  g_main_window = nullptr;
}

void TZOR_D::Idle() {
  polls_since_idle_ = 0;
  ShowBusyCursor(false);
  commands_.Refresh();
  if (g_run.IsBusy()) return;
  for (const auto& tail : menu_tails_)
    tail->List.Set(g_mode.MacroLogOn ? std::vector<MenuChoice>{} : tail->Choices());
  speedbar_->setHidden(g_settings.Options.HideToolbar || g_mode.DistributableMode);
  if (g_mode.DistributableMode) FollowVariantMenus(*menuBar());
  setCaption();
  FollowAutoSaveOption();
}

// A calculation or a macro polls for events without ever falling idle. The first poll comes at once, and to
// react to it would make the tool bar flicker at every quick check.
void TZOR_D::ShowBusy() {
  if (!(g_run.IsBusy() || g_mode.MacroLogOn) || ++polls_since_idle_ < 2) return;
  commands_.Refresh();
  ShowBusyCursor(!g_run.Animating);
}

void TZOR_D::ShowBusyCursor(bool busy) {
  if (!busy) {
    if (std::exchange(busy_cursor_, std::nullopt)) QApplication::restoreOverrideCursor();
    return;
  }
  if (!busy_cursor_) busy_clock_.start();
  const BusyCursorKind kind = BusyCursorAfter(std::chrono::milliseconds(busy_clock_.elapsed()));
  if (busy_cursor_ == kind) return;
  const QCursor cursor = kind == BusyCursorKind::Own ? OwnBusyCursor() : QCursor(Qt::WaitCursor);
  if (busy_cursor_) {
    QApplication::changeOverrideCursor(cursor);
  } else {
    QApplication::setOverrideCursor(cursor);
  }
  busy_cursor_ = kind;
}

BusyCursorKind BusyCursorAfter(std::chrono::milliseconds busy) {
  return busy % (kHourglassTime + kOwnCursorTime) < kHourglassTime ? BusyCursorKind::Hourglass
                                                                   : BusyCursorKind::Own;
}

void TZOR_D::CloseForGood() {
  closing_ = true;
  close();
}

void TZOR_D::closeEvent(QCloseEvent* event) {
  if (closing_) {
    // The program ends with this window. Qt waits for the last window to close, and the help window, say,
    // belongs to no other.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window != this && !window->parentWidget() && window->isVisible()) window->close();
    }
    return event->accept();
  }
  event->ignore();
  if (g_run.IsBusy() || g_mode.MacroLogOn) {
    g_run.StopRequested = true;
  } else {
    // Exit closes the window itself, which Qt does not allow from within this event.
    QTimer::singleShot(0, this, [this] { commands_.Run(Command::Exit); });
  }
}

void TZOR_D::AddMenu(MenuSpec spec) {
  QMenu* menu = menuBar()->addMenu(spec.Caption);
  SetHelpTopic(*menu->menuAction(), HelpTopicOfMenu(spec.Caption));
  for (CommandSpec& item : spec.Items) {
    const Command id = item.Id;
    QAction* action = commands_.Add(std::move(item));
    if (const int topic = HelpTopicOfCommand(id); topic > 0) SetHelpTopic(*action, topic);
    menu->addAction(action);
  }
  if (spec.Tail) menu_tails_.push_back(std::make_unique<MenuTail>(MenuTail{ChoiceList(menu), spec.Tail}));
  if (spec.OnOpen) connect(menu, &QMenu::aboutToShow, this, spec.OnOpen);
  connect(menu, &QMenu::aboutToShow, this, &TZOR_D::Idle);
}

void TZOR_D::setCaption() {
  QString caption;
  if (g_mode.DistributableMode) {
    const std::string& document = g_distributable.Variant().DocumentName;
    caption = "ZOR Distributable  " + PathToQString(g_distributable.ProgramFile) + ":  " +
              ToQString(document.substr(0, ToUpper(document).find(".ZOR")));
  } else {
    caption = instance_title_ + ":  " + PathToQString(g_document.Path);
    if (g_settings.Options.ComplexMode) caption += " - " + Caption(Msg::ComplexModeSuffix);
  }
  caption.truncate(kLongestCaption);
  // A maximised document window adds its own name to the title, so the title is no measure of a change.
  if (caption == last_caption_) return;
  last_caption_ = caption;
  setWindowTitle(caption);
  // A distributable program goes by its own name, whichever of its documents runs.
  if (g_mode.DistributableMode) return setWindowIconText(PathToQString(g_distributable.ProgramFile.stem()));
  setWindowIconText(g_document.Path.empty() ? "ZOR (New)" : ProblemName());
}

void TZOR_D::FollowAutoSaveOption() {
  if (autosave_minutes_ != g_settings.Options.AutosaveMinutes) RestartAutoSave();
}

void TZOR_D::RestartAutoSave() {
  autosave_minutes_ = g_settings.Options.AutosaveMinutes;
  autosave_timer_.stop();
  if (autosave_minutes_ >= 1) autosave_timer_.start(std::chrono::minutes(autosave_minutes_));
}

TZOR_D& MainWindow() {
  if (!g_main_window) MakeWindowsIfDue();
  return *g_main_window;
}

void CloseMainWindow() {
  if (g_main_window) g_main_window->CloseForGood();
}

}  // namespace zor
