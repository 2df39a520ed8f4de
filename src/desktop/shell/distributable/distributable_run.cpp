#include "desktop/shell/distributable/distributable_run.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <QMenuBar>

#include "desktop/reports/report_form.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/shell/order_information.h"
#include "desktop/toolkit/help_dialog.h"
#include "desktop/toolkit/metafile_player.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/documents/distributable/distributable_start.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"

namespace zor {
namespace {

constexpr int kOkRowHeight = 41;
constexpr int kHighestTop = 48;
constexpr int kTitleBarButtonsWidth = 160;

// A metafile is played onto white at its own size.
QImage PlayedMetafile(std::string_view bytes) {
  const QSize size = MetafileSize(bytes);
  if (size.isEmpty()) return {};
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  bool played = false;
  {
    QPainter painter(&image);
    played = PlayMetafile(painter, bytes, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  return played ? image : QImage();
}

QImage ReadPicture() {
  const std::optional<std::string> bytes = ReadStartupPicture();
  if (!bytes) return {};
  const auto* data = reinterpret_cast<const uchar*>(bytes->data());
  const int size = static_cast<int>(bytes->size());
  switch (g_distributable.Record.Display) {
    case StartupDisplay::Bitmap:
      return QImage::fromData(data, size, "BMP");
    case StartupDisplay::Jpeg:
      return QImage::fromData(data, size, "JPG");
    case StartupDisplay::Metafile:
      return PlayedMetafile(*bytes);
    default:
      return {};
  }
}

}  // namespace

TSAStartup::TSAStartup(const QImage& picture, const QString& caption)
    : image_(new QLabel), ok_row_(new QWidget) {
  setWindowTitle(caption);
  image_->setPixmap(QPixmap::fromImage(picture));
  image_->setFixedSize(picture.size());
  auto* ok = new QPushButton("OK");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout(ok_row_);
  row->addStretch();
  row->addWidget(ok);
  row->addStretch();
  ok_row_->setFixedHeight(kOkRowHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(image_);
  layout->addWidget(ok_row_);
}

void TSAStartup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TSAStartup::FormActivate() {
  const QSize client(image_->width(), image_->height() + kOkRowHeight);
  setFixedSize(client);
  const QRect screen =
      (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
  const QSize frame = frameGeometry().size().expandedTo(client);
  const int left = std::max(0, (screen.width() - frame.width()) / 2);
  const int top = std::max(kHighestTop, (screen.height() - (frame.height() + kHighestTop)) / 2);
  move(screen.left() + left, screen.top() + top);
}

void ShowStartupMessage() {
  const DistributableRec& record = g_distributable.Record;
  const QString caption = ToQString(ProgramFileName());
  if (record.Display == StartupDisplay::Message) {
    QMessageBox box(QMessageBox::NoIcon, caption, ToQString(record.StartupText), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    // A short message would leave the box too narrow for its caption, the program's name, to be read.
    if (auto* text = box.findChild<QLabel*>("qt_msgbox_label"))
      text->setMinimumWidth(box.fontMetrics().horizontalAdvance(caption) + kTitleBarButtonsWidth);
    box.exec();
    return;
  }
  if (record.Display < StartupDisplay::Bitmap || record.PictureOffset <= 0) return;
  const QImage picture = ReadPicture();
  if (picture.isNull()) return PlaySignal(Signal::UnexpectedSound);
  TSAStartup window(picture, caption);
  window.exec();
}

namespace {

// The commands of an author, which a runner of models does without.
constexpr Command kAuthorsCommands[] = {Command::Open,         Command::New,
                                        Command::Merge,        Command::Save,
                                        Command::SaveAs,       Command::LoadLibrary,
                                        Command::LoadTextbook, Command::MakeDistributable,
                                        Command::MakeMacro,    Command::CreateLatexReport,
                                        Command::WebSite,      Command::VersionCheck};

bool ReportHoldsText() {
  TReportForm* report = FindChild<TReportForm>();
  return report && !report->Editor().document()->isEmpty();
}

}  // namespace

bool VariantAllowsCommand(Command command) {
  if (!g_mode.DistributableMode) return true;
  // Hidden from the menus, and refused to macros and shortcuts too.
  if (std::find(std::begin(kAuthorsCommands), std::end(kAuthorsCommands), command) !=
      std::end(kAuthorsCommands))
    return false;
  const auto within = [command](Command first, Command last) { return command >= first && command <= last; };
  const auto allows = [](SlotFlag flag) { return g_distributable.Allows(flag); };
  if (within(Command::VariableInformation, Command::Preferences)) return false;
  if (within(Command::CheckFormat, Command::ResetLimits)) return allows(SlotFlag::CalculateMenu);
  if (within(Command::NewPlotWindow, Command::CurveFit)) return allows(SlotFlag::PlotMenu);
  if (within(Command::Find, Command::Next)) return allows(SlotFlag::EquationsVisible);
  switch (command) {
    case Command::NewLookupTable:
    case Command::OpenLookupTable:
    case Command::InsertDeleteLookupRows:
    case Command::InsertDeleteLookupCols:
    case Command::DeleteLookupTable:
    case Command::LookupTables:
    case Command::LookupButton:
      return allows(SlotFlag::TableMenu) && allows(SlotFlag::LookupTables);
    case Command::EquationsWindow:
      return allows(SlotFlag::EquationsVisible);
    case Command::FormattedEquations:
      return allows(SlotFlag::FormattedVisible);
    case Command::ReportWindow:
      return allows(SlotFlag::ReportWindow) && ReportHoldsText();
    case Command::SolutionWindow:
    case Command::ResidualsWindow:
      return allows(SlotFlag::SolutionWindows);
    case Command::ArraysWindow:
    case Command::IntegralTables:
      return allows(SlotFlag::ArraysAndIntegrals);
    case Command::ParametricTables:
    case Command::ParametricButton:
      return allows(SlotFlag::TableMenu);
    default:
      return !within(Command::NewParametricTable, Command::LinearRegression) || allows(SlotFlag::TableMenu);
  }
}

void FollowVariantMenus(QMenuBar& menus) {
  const std::pair<QString, std::optional<SlotFlag>> kMenus[] = {{"&Search", SlotFlag::EquationsVisible},
                                                                {"&Options", std::nullopt},
                                                                {"&Calculate", SlotFlag::CalculateMenu},
                                                                {"&Tables", SlotFlag::TableMenu},
                                                                {"&Plots", SlotFlag::PlotMenu}};
  for (QAction* menu : menus.actions()) {
    for (const auto& [caption, flag] : kMenus) {
      if (menu->text() == caption) menu->setEnabled(flag && g_distributable.Allows(*flag));
    }
  }
}

namespace {

std::vector<MenuChoice> DocumentItems() {
  std::vector<MenuChoice> items;
  for (int slot = 1; slot <= kDocumentSlots; ++slot) {
    const DocumentSlot& document = g_distributable.Record.Slot(slot);
    if (document.IsSeparator()) {
      items.push_back({"-", {}});
    } else if (document.NamesDocument()) {
      items.push_back({EscapeMnemonics(ToQString(document.Caption())), [slot] {
                         if (!g_run.IsBusy()) OpenVariant(slot);
                       }});
    }
  }
  return items;
}

void AddDocumentsMenu(TZOR_D& main_window) {
  const auto& documents = g_distributable.Record.Slots;
  if (std::count_if(documents.begin(), documents.end(),
                    [](const DocumentSlot& slot) { return slot.NamesDocument(); }) < 2) {
    return;
  }
  const std::string& name = g_distributable.Record.MenuName;
  QMenu* menu =
      main_window.menuBar()->addMenu(EscapeMnemonics(ToQString(name.empty() ? "Distributable Files" : name)));
  menu->setObjectName("DistributableFiles");
  static std::unique_ptr<ChoiceList> list;
  list = std::make_unique<ChoiceList>(menu);
  list->Set(DocumentItems());
}

// "..\" stands for the first folder below the root on the program's own path.
Path HelpFilePath(std::string_view stored) {
  std::string text(stored);
  std::replace(text.begin(), text.end(), '\\', '/');
  if (text.size() >= 2 && text[1] == ':') text.erase(0, 2);
  if (!text.starts_with("../")) return PathFromText(text);
  Path base = "/";
  const Path program = g_folders.ProgramFolder;
  if (auto part = program.begin(); part != program.end() && ++part != program.end()) base /= *part;
  return base / PathFromText(text.substr(3));
}

}  // namespace

void SetUpDistributableMenus(TZOR_D& main_window) {
  Commands().SetPermission(VariantAllowsCommand);
  for (const Command command : kAuthorsCommands) Commands().Action(command)->setVisible(false);
  AddDocumentsMenu(main_window);
}

std::vector<MenuChoice> DistributableHelpItems() {
  std::vector<MenuChoice> items;
  if (!g_distributable.DocumentRead) {
    items.push_back({Caption(Msg::DisplayStartupMessage), ShowStartupMessage});
    return items;
  }
  const DocumentSlot& document = g_distributable.Variant();
  if (!document.HelpFile.empty()) {
    const std::string& caption = document.Caption();
    const std::string bare = caption.substr(caption.find_last_of('\\') + 1);
    items.push_back({EscapeMnemonics(ToQString(MessageText(Msg::HelpFor) + bare)), ShowEmbeddedFileHelp});
  }
  if (g_distributable.Record.Display != StartupDisplay::None) {
    items.push_back({"View startup message", ShowStartupMessage});
  }
  return items;
}

void ShowEmbeddedFileHelp() {
  const Path path = HelpFilePath(g_distributable.Variant().HelpFile);
  std::optional<Path> found = FindFile(path);
  if (!found) found = LocateFile(TextFromPath(path));
  if (!found) {
    ShowMessageBox(MessageText(Msg::FileNotFound, TextFromPath(path)), MessageKind::Warning);
    return;
  }
  ShowHelp({.HelpFile = *found, .Topic = g_distributable.Variant().DocumentName});
}

void DoStdAloneHelp() {
  if (!g_distributable.Variant().HelpFile.empty()) return ShowEmbeddedFileHelp();
  THelpDistDlg().ShowModal();
}

bool OpenVariant(int variant) {
  g_distributable.VariantNumber = VariantFromSwitch(variant);
  if (!OpenFileName(g_distributable.ProgramFile)) return false;
  // What the document's windows showed when it was saved, its author may withhold here.
  HideWithheldTables();
  return true;
}

}  // namespace zor
