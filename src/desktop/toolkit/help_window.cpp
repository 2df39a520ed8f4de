#include "desktop/toolkit/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <utility>

#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/links.h"
#include "desktop/toolkit/text.h"
#include "engine/core/run_state.h"

namespace zor {
namespace {

constexpr const char* kHelpTopicProperty = "zorHelpTopic";
constexpr qreal kPageMargin = 12;

HelpContexts& Contexts() {
  static HelpContexts contexts;
  return contexts;
}

// Owned here, unless a modal dialog holds it for the while (see KeepReachable).
QPointer<HelpWindow>& Window() {
  static QPointer<HelpWindow> window;
  return window;
}

// A heading as a link's fragment spells it: "Table functions" is "table-functions".
QString Slug(const QString& text) {
  QString slug;
  for (const QChar c : text.trimmed().toLower()) {
    if (c.isLetterOrNumber() || c == '_' || c == '-') {
      slug += c;
    } else if (c.isSpace()) {
      slug += '-';
    }
  }
  return slug;
}

bool IsHeading(const QTextBlock& block) { return block.blockFormat().headingLevel() > 0; }

// A heading that reads so, else a heading whose fragment it is, else a line that begins with it.
QTextBlock FindLine(const QTextDocument& document, const QString& sought) {
  const QString slug = Slug(sought);
  QTextBlock by_slug;
  QTextBlock by_start;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QString text = block.text().trimmed();
    if (IsHeading(block)) {
      if (text.compare(sought, Qt::CaseInsensitive) == 0) return block;
      if (!by_slug.isValid() && Slug(text) == slug) by_slug = block;
    } else if (!by_start.isValid() && text.startsWith(sought, Qt::CaseInsensitive)) {
      const qsizetype after = sought.size();
      if (after == text.size() || !text[after].isLetterOrNumber()) by_start = block;
    }
  }
  return by_slug.isValid() ? by_slug : by_start;
}

// A window that is opened while a modal dialog runs must belong to that dialog, or the dialog would keep
// the person from reading it. It goes back to being a window of its own when the dialog closes.
void KeepReachable(HelpWindow& window) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || modal == &window || window.parentWidget() == modal) return;
  // The place of the frame: the place of the inside would put the title bar where the frame was.
  const QPoint place = window.pos();
  window.setParent(modal, Qt::Window);
  window.move(place);
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    QObject::connect(dialog, &QDialog::finished, &window, [&window] {
      const bool shown = window.isVisible();
      const QPoint place = window.pos();
      window.setParent(nullptr, Qt::Window);
      window.move(place);
      if (shown) window.show();
    });
  }
}

// The first time, the window goes over the window in front, wholly on its screen with its frame, whose size
// is not known before the window is shown.
void PlaceFirstTime(HelpWindow& window) {
  constexpr int kFrameAllowance = 40;
  const QWidget* front = QApplication::activeWindow();
  const QScreen* screen = front ? front->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect room = screen->availableGeometry();
  const QSize size = window.size().boundedTo(room.size() - QSize(kFrameAllowance, kFrameAllowance));
  window.resize(size);
  const QPoint centre = front ? front->frameGeometry().center() : room.center();
  const int x = std::clamp(centre.x() - size.width() / 2, room.left(),
                           std::max(room.left(), room.right() - size.width() - kFrameAllowance / 2));
  const int y = std::clamp(centre.y() - size.height() / 2, room.top(),
                           std::max(room.top(), room.bottom() - size.height() - kFrameAllowance));
  window.move(x, y);
}

HelpWindow& OpenWindow() {
  if (!Window()) {
    Window() = new HelpWindow;
    PlaceFirstTime(*Window());
    static const bool cleanup = (qAddPostRoutine([] { delete Window().data(); }), true);
    (void)cleanup;
  }
  HelpWindow& window = *Window();
  KeepReachable(window);
  window.show();
  window.raise();
  window.activateWindow();
  return window;
}

bool IsMarkdownPage(const QUrl& url) { return url.path().endsWith(".md", Qt::CaseInsensitive); }

// The sections of a page of Markdown, each from a heading to the next; a heading inside a fence of code is
// none. Qt's reader of Markdown takes longer for each table the more the page already holds, so a page of
// tables reads in a fraction of the time section by section.
QStringList MarkdownSections(const QString& markdown) {
  QStringList sections;
  QString section;
  bool in_code = false;
  for (const QStringView line : QStringView(markdown).split(u'\n')) {
    const QStringView trimmed = line.trimmed();
    if (trimmed.startsWith(u"```") || trimmed.startsWith(u"~~~")) in_code = !in_code;
    if (!in_code && line.startsWith(u'#') && !section.isEmpty()) sections.append(std::exchange(section, {}));
    section.append(line);
    section.append(u'\n');
  }
  if (!section.isEmpty()) sections.append(section);
  return sections;
}

// A page of Markdown is read into a document of its own, which then replaces the view's: a view would lay the
// page out again after each row of a table, and a round through HTML costs as much again as the reading.
class HelpBrowser : public QTextBrowser {
 public:
  // For a link to a heading of a page: the pages' headings carry no anchors, so the fragment is looked up.
  std::function<void(const QString&)> ScrollToFragment;

  QVariant loadResource(int type, const QUrl& name) override {
    // The browser's own reading of a Markdown page only has to take the page's address.
    if (type == QTextDocument::HtmlResource && IsMarkdownPage(name)) return QStringLiteral("<p></p>");
    return QTextBrowser::loadResource(type, name);
  }

 protected:
  void doSetSource(const QUrl& url, QTextDocument::ResourceType type) override {
    if (!url.scheme().isEmpty() && !url.isLocalFile() && url.scheme() != "qrc")
      return OpenLink(url.toString());
    const bool same_page = source().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
    if (!IsMarkdownPage(url) || same_page) {
      QTextBrowser::doSetSource(url, IsMarkdownPage(url) ? QTextDocument::HtmlResource : type);
    } else {
      const QVariant markdown = QTextBrowser::loadResource(QTextDocument::MarkdownResource, url);
      QTextBrowser::doSetSource(url, QTextDocument::HtmlResource);
      if (markdown.isValid())
        ShowMarkdown(markdown.typeId() == QMetaType::QByteArray ? QString::fromUtf8(markdown.toByteArray())
                                                                : markdown.toString());
    }
    if (url.hasFragment() && ScrollToFragment) ScrollToFragment(url.fragment());
  }

 private:
  void ShowMarkdown(const QString& markdown) {
    QTextDocument* shown = document();
    auto* page = new QTextDocument(this);
    page->setDocumentMargin(shown->documentMargin());
    page->setDefaultFont(shown->defaultFont());
    page->setDefaultStyleSheet(shown->defaultStyleSheet());
    page->setBaseUrl(shown->baseUrl());
    page->setMetaInformation(QTextDocument::DocumentUrl, shown->metaInformation(QTextDocument::DocumentUrl));
    pending_ = MarkdownSections(markdown);
    next_ = 0;
    // What fills the window comes first; the rest follows while the person reads.
    for (qsizetype read = 0; next_ < pending_.size() && read < kFirstScreenOfMarkdown; ++next_) {
      read += pending_[next_].size();
      AppendSection(*page, pending_[next_]);
    }
    // It deletes the page shown before when that was one of these.
    setDocument(page);
    if (next_ < pending_.size()) QTimer::singleShot(0, this, [this, page] { AppendLater(page); });
  }

 public:
  // The rest of the page, at once: for what looks at the whole page.
  void FinishPage() {
    while (next_ < pending_.size()) AppendSection(*document(), pending_[next_++]);
  }

 private:
  static constexpr qsizetype kFirstScreenOfMarkdown = 6000;

  void AppendLater(const QTextDocument* page) {
    if (page != document() || next_ >= pending_.size()) return;
    AppendSection(*document(), pending_[next_++]);
    if (next_ < pending_.size()) QTimer::singleShot(0, this, [this, page] { AppendLater(page); });
  }

  static void AppendSection(QTextDocument& page, const QString& section) {
    QTextDocument part;
    part.setMarkdown(section);
    QTextCursor end(&page);
    end.movePosition(QTextCursor::End);
    // A section begins a block of its own, whose format it brings: the fragment gives only its text.
    if (!end.block().text().isEmpty()) end.insertBlock();
    const int start = end.position();
    end.insertFragment(QTextDocumentFragment(&part));
    QTextCursor first(&page);
    first.setPosition(start);
    first.setBlockFormat(part.begin().blockFormat());
  }

  QStringList pending_;  // the sections of the page shown
  qsizetype next_ = 0;   // the first of them not yet in it
};

class HelpKeyFilter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool override = event->type() == QEvent::ShortcutOverride;
    if ((event->type() != QEvent::KeyPress && !override) ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
      return false;
    // The F1 of Help Index works everywhere else; a menu takes the key for itself while an item is
    // highlighted, and so does a window or dialog that has a page of its own.
    if (override) {
      auto* menu = qobject_cast<QMenu*>(watched);
      const bool own = menu ? menu->activeAction() != nullptr
                            : TopicAround(qobject_cast<QWidget*>(watched), /*own_only=*/true) > 0;
      if (!own) return false;
      event->accept();
      return true;
    }
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
      const int topic = menu->activeAction() ? HelpTopicOf(*menu->activeAction()) : 0;
      const int shown = topic > 0 ? topic : HelpTopicOf(*menu->menuAction());
      if (shown <= 0) return false;
      for (QWidget* popup = QApplication::activePopupWidget(); popup;
           popup = QApplication::activePopupWidget())
        popup->close();
      ShowHelpTopic(shown);
      return true;
    }
    const int topic = TopicAround(qobject_cast<QWidget*>(watched));
    if (topic > 0) ShowHelpTopic(topic);
    return topic > 0;
  }

 private:
  // The help number of the widget or of the nearest one around it in its window; 0 for none. With
  // `own_only`, the main window's number does not count: Help Index, whose shortcut F1 is, answers for it,
  // and in a distributable program it opens the help of the program's document.
  static int TopicAround(QWidget* widget, bool own_only = false) {
    // A distributable program's Help Index opens the help of its document, also from its windows.
    if (own_only && widget && g_mode.DistributableMode && qobject_cast<QMainWindow*>(widget->window()))
      return 0;
    for (QWidget* place = widget; place != nullptr; place = place->parentWidget()) {
      if (own_only && qobject_cast<QMainWindow*>(place)) return 0;
      if (const int topic = HelpTopicOf(*place); topic > 0) return topic;
      if (place->isWindow()) break;
    }
    return 0;
  }
};

}  // namespace

HelpWindow::HelpWindow() : browser_(new HelpBrowser), find_(new QLineEdit) {
  setWindowTitle("ZOR Help");
  setObjectName("HelpWindow");
  auto* tools = new QToolBar;
  back_ = tools->addAction("Back", browser_, &QTextBrowser::backward);
  forward_ = tools->addAction("Forward", browser_, &QTextBrowser::forward);
  tools->addAction("Contents", this, [] { ShowHelpContents(); });
  tools->addSeparator();
  find_->setPlaceholderText("Find");
  find_->setClearButtonEnabled(true);
  find_->setMaximumWidth(240);
  tools->addWidget(find_);
  tools->addAction("Find Next", this, &HelpWindow::FindNext);
  connect(find_, &QLineEdit::returnPressed, this, &HelpWindow::FindNext);
  back_->setEnabled(false);
  forward_->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);

  // An address goes to the desktop only through OpenLink, which asks before anything but a web page.
  browser_->setOpenExternalLinks(false);
  browser_->document()->setDocumentMargin(kPageMargin);
  browser_->setSearchPaths({PathToQString(Contexts().Folder())});
  static_cast<HelpBrowser*>(browser_)->ScrollToFragment = [this](const QString& heading) {
    ScrollTo(heading);
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tools);
  layout->addWidget(browser_, 1);
  resize(720, 640);
}

void HelpWindow::ShowPlace(const HelpPlace& place) {
  ShowFile(Contexts().Folder() / place.Page, ToQString(place.Heading));
}

void HelpWindow::ShowFile(const Path& file, const QString& heading) {
  const QUrl page = QUrl::fromLocalFile(PathToQString(file));
  if (browser_->source().adjusted(QUrl::RemoveFragment) != page) {
    browser_->setSource(page, QTextDocument::HtmlResource);
  }
  if (heading.isEmpty()) {
    browser_->verticalScrollBar()->setValue(0);
  } else {
    ScrollTo(heading);
  }
}

void HelpWindow::ScrollTo(const QString& heading) {
  static_cast<HelpBrowser*>(browser_)->FinishPage();
  const QTextBlock block = FindLine(*browser_->document(), heading);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  browser_->setTextCursor(cursor);
  const qreal top = browser_->document()->documentLayout()->blockBoundingRect(block).top();
  browser_->verticalScrollBar()->setValue(static_cast<int>(top));
}

QString HelpWindow::PageShown() const { return browser_->source().adjusted(QUrl::RemoveFragment).fileName(); }

QString HelpWindow::LineShown() const {
  if (!browser_->viewport()->rect().intersects(browser_->cursorRect())) return {};
  return browser_->textCursor().block().text();
}

void HelpWindow::FindNext() {
  const QString sought = find_->text();
  if (sought.isEmpty()) return;
  static_cast<HelpBrowser*>(browser_)->FinishPage();
  if (browser_->find(sought)) return;
  // Round again from the top.
  browser_->moveCursor(QTextCursor::Start);
  if (!browser_->find(sought)) QApplication::beep();
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Find)) {
    find_->setFocus();
    find_->selectAll();
  } else if (event->key() == Qt::Key_Escape) {
    close();
  } else {
    QWidget::keyPressEvent(event);
  }
}

void SetHelpFile(const Path& program_folder) {
  Contexts() = HelpContexts(HelpFolder(program_folder, ToEngineText(QLocale().name())));
  if (Window()) Window()->Browser().setSearchPaths({PathToQString(Contexts().Folder())});
}

const HelpContexts& ProgramHelp() { return Contexts(); }

void ShowHelpTopic(int help_number) { OpenWindow().ShowPlace(Contexts().PlaceOf(help_number)); }

void ShowHelpContents() { OpenWindow().ShowPlace({std::string(kHelpContentsPage), {}}); }

void ShowHelpFile(const Path& file) { OpenWindow().ShowFile(file); }

HelpWindow* HelpWindowIfOpen() { return Window().data(); }

void SetHelpTopic(QWidget& window, int help_number, HelpButton button) {
  window.setProperty(kHelpTopicProperty, help_number);
  if (button == HelpButton::None) return;
  auto* buttons = window.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
  if (buttons == nullptr || buttons->button(QDialogButtonBox::Help) != nullptr) return;
  // A new button lays out the row again, which shows the buttons that the dialog has hidden.
  QList<QAbstractButton*> hidden;
  for (QAbstractButton* shown : buttons->buttons()) {
    if (shown->testAttribute(Qt::WA_WState_ExplicitShowHide) && shown->isHidden()) hidden.append(shown);
  }
  UseHelpIcon(*buttons->addButton(QDialogButtonBox::Help));
  for (QAbstractButton* shown : hidden) shown->hide();
  QObject::connect(buttons, &QDialogButtonBox::helpRequested, &window,
                   [&window] { ShowHelpTopic(HelpTopicOf(window)); });
}

void UseHelpIcon(QAbstractButton& button) { button.setIcon(Icon("help")); }

void SetHelpTopic(QAction& action, int help_number) { action.setProperty(kHelpTopicProperty, help_number); }

namespace {
int g_command_help_topic = 0;
}  // namespace

CommandHelpScope::CommandHelpScope(int help_number)
    : outer_(std::exchange(g_command_help_topic, help_number)) {}
CommandHelpScope::~CommandHelpScope() { g_command_help_topic = outer_; }
int CommandHelpTopic() { return g_command_help_topic; }

int HelpTopicOf(const QObject& object) { return object.property(kHelpTopicProperty).toInt(); }

void InstallHelpKey() {
  static HelpKeyFilter* filter = nullptr;
  if (filter != nullptr) return;
  filter = new HelpKeyFilter;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace zor
