#include "desktop/shell/distributable/stand_alone_dialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

#include "desktop/shell/distributable/userlib_dialog.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/equations/equation_form.h"
#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/documents/archive.h"
#include "engine/documents/distributable/setup_edits.h"
#include "engine/documents/distributable/setup_file.h"
#include "engine/documents/distributable/start_password.h"
#include "engine/equations/problem.h"
#include "engine/language/driver.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr int kDistributableHelpTopic = 187;
constexpr int kLongestPicturePath = 1'019;
constexpr int kLongestProgramName = 255;
constexpr const char* kDefaultMenuName = "Distributable Files";
constexpr const char* kSaveSetupFilter = "Make Distributable Info (*.MDI *.mdi)";
constexpr const char* kLoadSetupFilter = "Make Distributable Information File (*.MDI *.mdi)";

constexpr std::array<const char*, 3> kDefaultSplashLines = {
    "This is a special purpose version of ZOR",
    "that has been developed to run specific problems.",
    "This program may be freely distributed.",
};

struct FlagBox {
  SlotFlag Flag;
  const char* Caption;
};

// In the order of the page.
constexpr FlagBox kFlagBoxes[] = {
    {SlotFlag::EquationsVisible, "Equations Window visible"},
    {SlotFlag::EquationsReadOnly, "Equations Window read-only"},
    {SlotFlag::FormattedVisible, "Formatted Equations Window visible"},
    {SlotFlag::DiagramForemost, "Diagram Window foremost at startup"},
    {SlotFlag::MaximizeWindows, "Maximize windows"},
    {SlotFlag::FitDiagrams, "Adjust Diagram Windows to Fit Screen"},
    {SlotFlag::CalculateMenu, "Allow access to Calculate menu"},
    {SlotFlag::TableMenu, "Allow access to Table menu"},
    {SlotFlag::PlotMenu, "Allow access to Plot menu"},
    {SlotFlag::LookupTables, "Allow access to Lookup tables"},
    {SlotFlag::ReportWindow, "Allow access to Report window"},
    {SlotFlag::SolutionWindows, "Allow access to Solution and Residuals windows"},
    {SlotFlag::ArraysAndIntegrals, "Allow access to Arrays and Integral tables"},
};

int Index(SlotFlag flag) { return static_cast<int>(flag); }

// The text of a field as the record stores it, or nothing, with the field refused, when it does not fit.
std::optional<std::string> TakeText(QLineEdit* edit, size_t capacity) {
  std::string text = ToEngineText(edit->text());
  if (text.size() > capacity || !UnstorableCharacters(edit->text()).isEmpty()) {
    RejectEditValue(edit);
    return {};
  }
  return text;
}

// A line of the memo's text ends in CR LF, as every text of the engine.
std::string MessageOf(const QPlainTextEdit& memo) {
  std::string text = NormalizeLineEnds(ToEngineText(memo.toPlainText()));
  text.resize(std::min(text.size(), kLongestStartupMessage));
  return text;
}

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

TStandAloneDlg::TStandAloneDlg(std::filesystem::path program_file)
    : TDlgForm("Distributable Program Setup"),
      program_file_(std::move(program_file)),
      tabs_(new QTabBar),
      pages_(new QStackedWidget) {
  SetHelpTopic(*this, kDistributableHelpTopic);
  pages_->addWidget(BuildStartupPage());
  pages_->addWidget(BuildFileInformationPage());
  pages_->addWidget(BuildReorderPage());
  for (const char* caption : {"Startup", "File Information", "View and Reorder Files"})
    tabs_->addTab(caption);
  // Named for scripts and tests.
  const std::pair<QWidget*, const char*> kNames[] = {
      {program_name_, "ProgramName"}, {message_, "Message"},    {picture_name_, "PictureName"},
      {password_, "Password"},        {menu_name_, "MenuName"}, {slot_, "Slot"},
      {file_name_, "FileName"},       {help_file_, "HelpFile"}, {menu_text_, "MenuText"},
      {list_, "Documents"},
  };
  for (const auto& [control, name] : kNames) control->setObjectName(name);
  Body()->addWidget(tabs_);
  Body()->addWidget(pages_, 1);
  AddButtons();
  connect(tabs_, &QTabBar::currentChanged, this, &TStandAloneDlg::TabSetChange);
  ClearStandAlone();
  SetFileInfo(1);
  ShowStartupControls();
}

QWidget* TStandAloneDlg::BuildStartupPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);

  auto* program = new QGroupBox("Program Information");
  auto* program_layout = new QVBoxLayout(program);
  auto* name_row = new QFormLayout;
  program_name_ = new QLineEdit;
  program_name_->setMaxLength(kLongestProgramName);
  name_row->addRow("EXE Name", program_name_);
  program_layout->addLayout(name_row);

  auto* splash = new QGroupBox("Splash screen message");
  auto* splash_layout = new QVBoxLayout(splash);
  for (size_t line = 0; line < splash_.size(); ++line) {
    splash_[line] = new QLineEdit(kDefaultSplashLines[line]);
    splash_[line]->setMaxLength(kSlotTextCapacity);
    splash_layout->addWidget(splash_[line]);
  }
  program_layout->addWidget(splash);
  us_setting_ = new QCheckBox("US setting");
  us_setting_->setToolTip("Use a decimal point, whatever the regional settings of the computer");
  program_layout->addWidget(us_setting_);

  auto* startup = new QGroupBox("Startup message");
  auto* startup_layout = new QVBoxLayout(startup);
  show_figure_ = new QRadioButton("Display figure in file  (click Browse to select file)");
  show_message_ = new QRadioButton("Show following message");
  no_message_ = new QRadioButton("None");
  no_message_->setChecked(true);
  for (QRadioButton* button : {show_figure_, show_message_, no_message_}) {
    startup_layout->addWidget(button);
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (on) ShowStartupControls();
    });
  }
  message_ = new QPlainTextEdit;
  message_->setTabChangesFocus(true);
  connect(message_, &QPlainTextEdit::textChanged, this, [this] {
    if (!message_->signalsBlocked() && message_->hasFocus()) show_message_->setChecked(true);
  });
  picture_name_ = new QLineEdit;
  picture_name_->setMaxLength(kLongestPicturePath);
  startup_layout->addWidget(message_, 1);
  startup_layout->addWidget(picture_name_);
  startup_layout->addStretch();
  program_layout->addWidget(startup, 1);

  auto* lock_row = new QHBoxLayout;
  use_password_ = new QCheckBox("Passwd:");
  password_ = new QLineEdit;
  password_->setMaxLength(static_cast<int>(kLongestPassword));
  password_->setEchoMode(QLineEdit::Password);
  password_->setToolTip("1 to 10 characters, without a space or }; the case counts");
  password_->setVisible(false);
  connect(use_password_, &QCheckBox::toggled, password_, &QWidget::setVisible);
  make_zip_ = new QCheckBox("Create zip file");
  make_zip_->setVisible(ZipAvailable());
  lock_row->addWidget(use_password_);
  lock_row->addWidget(password_);
  lock_row->addStretch();
  lock_row->addWidget(make_zip_);
  program_layout->addLayout(lock_row);
  layout->addWidget(program, 1);

  auto* menu = new QGroupBox("Name of menu on main menu bar for access to  distributable files");
  auto* menu_layout = new QVBoxLayout(menu);
  menu_name_ = new QLineEdit(kDefaultMenuName);
  menu_name_->setMaxLength(static_cast<int>(kMenuNameCapacity));
  menu_layout->addWidget(menu_name_);
  layout->addWidget(menu);

  for (QWidget* control : std::initializer_list<QWidget*>{program_name_, message_, picture_name_}) {
    WatchFocus(control);
  }
  return page;
}

QWidget* TStandAloneDlg::BuildFileInformationPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* fields = new QFormLayout;
  slot_ = new QSpinBox;
  slot_->setRange(1, kDocumentSlots);
  slot_->setFixedWidth(slot_->sizeHint().width() + slot_->fontMetrics().horizontalAdvance("000"));
  connect(slot_, &QSpinBox::valueChanged, this, &TStandAloneDlg::ShowSlot);
  fields->addRow("File number", slot_);
  file_name_ = new QLineEdit;
  help_file_ = new QLineEdit;
  menu_text_ = new QLineEdit;
  for (QLineEdit* edit : {file_name_, help_file_, menu_text_}) edit->setMaxLength(kSlotTextCapacity);
  fields->addRow("File name", file_name_);
  fields->addRow("Help file", help_file_);
  fields->addRow("Menu text", menu_text_);
  layout->addLayout(fields);

  auto* boxes = new QGridLayout;
  constexpr int kBoxesInFirstColumn = 6;
  for (int index = 0; index < std::ssize(kFlagBoxes); ++index) {
    auto* box = new QCheckBox(kFlagBoxes[index].Caption);
    flags_[Index(kFlagBoxes[index].Flag)] = box;
    // The window choices on the left, the permissions on the right.
    const bool window_choice = index < kBoxesInFirstColumn;
    boxes->addWidget(box, window_choice ? index : index - kBoxesInFirstColumn, window_choice ? 0 : 1);
    if (kFlagBoxes[index].Flag != SlotFlag::MaximizeWindows) WatchFocus(box);
  }
  QCheckBox* fit = flags_[Index(SlotFlag::FitDiagrams)];
  connect(flags_[Index(SlotFlag::MaximizeWindows)], &QCheckBox::toggled, this, [fit](bool maximize) {
    fit->setEnabled(maximize);
    if (!maximize) fit->setChecked(false);
  });
  layout->addLayout(boxes);
  layout->addStretch();
  for (QWidget* control : std::initializer_list<QWidget*>{slot_, file_name_, help_file_, menu_text_}) {
    WatchFocus(control);
  }
  return page;
}

QWidget* TStandAloneDlg::BuildReorderPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  list_caption_ = new QLabel;
  layout->addWidget(list_caption_);
  list_ = new QListWidget;
  list_->setDragDropMode(QAbstractItemView::InternalMove);
  list_->setDefaultDropAction(Qt::MoveAction);
  list_->setToolTip("Drag a document to its place in the menu");
  layout->addWidget(list_, 1);
  auto* views = new QHBoxLayout;
  show_file_names_ = new QPushButton("Show file names");
  show_menu_names_ = new QPushButton("Show menu names");
  connect(show_file_names_, &QPushButton::clicked, this, [this] { ShowListNames(ListView::FileNames); });
  connect(show_menu_names_, &QPushButton::clicked, this, [this] { ShowListNames(ListView::MenuNames); });
  views->addWidget(show_file_names_);
  views->addWidget(show_menu_names_);
  views->addStretch();
  layout->addLayout(views);
  return page;
}

void TStandAloneDlg::AddButtons() {
  ok_ = Buttons()->button(QDialogButtonBox::Ok);
  delete_ = Buttons()->addButton("&Delete", QDialogButtonBox::ActionRole);
  browse_ = Buttons()->addButton("Browse", QDialogButtonBox::ActionRole);
  for (QPushButton* button : {delete_, browse_}) {
    button->setAutoDefault(false);
    button->setEnabled(false);
  }
  connect(delete_, &QPushButton::clicked, this, &TStandAloneDlg::DeleteBtnClick);
  connect(browse_, &QPushButton::clicked, this, &TStandAloneDlg::BrowseClick);

  const auto speed_button = [this](const QString& icon, const QString& hint,
                                   void (TStandAloneDlg::*click)()) {
    auto* button = new QToolButton;
    button->setIcon(Icon(icon));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    connect(button, &QToolButton::clicked, this, click);
    return button;
  };
  auto* speed_buttons = new QHBoxLayout;
  speed_buttons->addWidget(speed_button("open", "Load Make Distributable Information (.MDI) file",
                                        &TStandAloneDlg::OpenVarInfoFileClick));
  speed_buttons->addWidget(speed_button("save", "Save Make Distributable Information (.MDI) file",
                                        &TStandAloneDlg::SaveMDIFileClick));
  speed_buttons->addStretch();
  Body()->insertLayout(0, speed_buttons);
}

void TStandAloneDlg::WatchFocus(QWidget* control) { control->installEventFilter(this); }

bool TStandAloneDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == file_name_) {
      SetBrowseTarget(BrowseTarget::FileName);
    } else if (watched == help_file_) {
      SetBrowseTarget(BrowseTarget::HelpFile);
    } else if (watched == picture_name_) {
      // Browse keeps its state: the radio button "Display figure in file" decides it.
      browse_target_ = BrowseTarget::Picture;
    } else {
      SetBrowseTarget(BrowseTarget::None);
    }
  }
  return TDlgForm::eventFilter(watched, event);
}

void TStandAloneDlg::SetBrowseTarget(BrowseTarget target) {
  browse_target_ = target;
  browse_->setEnabled(target != BrowseTarget::None);
}

void TStandAloneDlg::showEvent(QShowEvent* event) {
  TDlgForm::showEvent(event);
  // Coming back from its own file choosers must not start the setup again.
  if (!activated_) FormActivate();
  activated_ = true;
}

void TStandAloneDlg::FormActivate() {
  activated_ = true;
  const Path& document = g_document.Path;
  const bool has_document = !document.empty();
  program_name_->setText(has_document ? PathToQString(ProposedProgramName(document)) : QString());
  menu_name_->setText(kDefaultMenuName);
  help_file_->clear();
  if (HasExtension(document, ".ZOQ")) {
    ShowMessageBox(MessageText(Msg::DistributableNeedsDocument), MessageKind::Warning);
  }
  menu_text_->setText(has_document ? ToQString(MenuTextForDocument(document)) : QString());
  us_setting_->setChecked(false);
  us_setting_->setEnabled(!g_separators.UsesDecimalComma());
  ClearStandAlone();
  // A compressed or text document may have a .ZOR beside it.
  const Path zor = HasExtension(document, ".ZOR") ? document : Path(document).replace_extension(".ZOR");
  file_name_->setText(has_document ? PathToQString(zor) : QString());
  GetFileInfo(1);
  SetFileInfo(1);
}

TStandAloneDlg::Page TStandAloneDlg::CurrentPage() const { return static_cast<Page>(tabs_->currentIndex()); }

void TStandAloneDlg::ShowPage(Page page) { tabs_->setCurrentIndex(static_cast<int>(page)); }

void TStandAloneDlg::TabSetChange(int page) {
  pages_->setCurrentIndex(page);
  GetFileInfo(shown_slot_);
  const int reorder = static_cast<int>(Page::Reorder);
  if (page == reorder) {
    FillReorderList();
    SetBrowseTarget(BrowseTarget::None);
    delete_->setEnabled(true);
  } else if (shown_page_ == reorder) {
    doReorder();
    delete_->setEnabled(false);
  }
  shown_page_ = page;
}

void TStandAloneDlg::ShowStartupControls() {
  message_->setVisible(show_message_->isChecked());
  picture_name_->setVisible(show_figure_->isChecked());
  // Choosing a message or none leaves nothing to browse for, whatever field was entered before.
  SetBrowseTarget(show_figure_->isChecked() ? BrowseTarget::Picture : BrowseTarget::None);
}

void TStandAloneDlg::ClearStandAlone() { ClearSlots(record_); }

void TStandAloneDlg::ShowSlot(int slot) {
  if (slot_->value() != slot) return slot_->setValue(slot);  // comes back here through valueChanged
  if (slot == shown_slot_) return;
  GetFileInfo(shown_slot_);
  SetFileInfo(slot);
}

void TStandAloneDlg::GetFileInfo(int slot) {
  DocumentSlot& stored = record_.Slot(slot);
  const std::string name(TrimLeft(ToEngineText(file_name_->text())));
  if (name.empty()) {
    stored = {};
    return;
  }
  if (name != "-" && !FileExistsInSearchPath(name)) return;
  const std::optional<std::string> help = TakeText(help_file_, kSlotTextCapacity);
  const std::optional<std::string> caption = TakeText(menu_text_, kSlotTextCapacity);
  if (!help || !caption || !TakeText(file_name_, kSlotTextCapacity)) return;
  const std::string stored_help = StoredHelpFile(*help);
  if (stored_help.size() > kSlotTextCapacity) return RejectEditValue(help_file_);
  stored.DocumentName = name;
  stored.HelpFile = stored_help;
  stored.MenuText = TrimLeft(*caption);
  for (const FlagBox& box : kFlagBoxes) stored.Set(box.Flag, flags_[Index(box.Flag)]->isChecked());
}

void TStandAloneDlg::SetFileInfo(int slot) {
  shown_slot_ = slot;
  const DocumentSlot& stored = record_.Slot(slot);
  file_name_->setText(ToQString(stored.DocumentName));
  help_file_->setText(ToQString(stored.HelpFile));
  menu_text_->setText(ToQString(stored.MenuText));
  ShowFlags(stored.DocumentName.empty() ? DocumentSlot{} : stored);
}

void TStandAloneDlg::ShowFlags(const DocumentSlot& slot) {
  for (const FlagBox& box : kFlagBoxes) flags_[Index(box.Flag)]->setChecked(slot.Has(box.Flag));
  flags_[Index(SlotFlag::FitDiagrams)]->setEnabled(slot.Has(SlotFlag::MaximizeWindows));
}

void TStandAloneDlg::BrowseClick() {
  switch (browse_target_) {
    case BrowseTarget::None:
      return;
    case BrowseTarget::FileName: {
      const std::vector<Path> files = ChooseFilesToOpen("Choose Documents", "ZOR files (*.ZOR *.zor)");
      if (files.empty()) return;
      AddSearchDirectory(files.front().parent_path());
      const int first = shown_slot_;
      for (const Path& file : files) {
        file_name_->setText(PathToQString(file));
        menu_text_->setText(ToQString(MenuTextForDocument(file)));
        GetFileInfo(shown_slot_);
        ShowSlot(std::min(shown_slot_ + 1, kDocumentSlots));
      }
      ShowSlot(first);
      return;
    }
    case BrowseTarget::HelpFile: {
      const std::optional<Path> file = ChooseFileToOpen(
          "Choose Help File", "Help files (*.HLP *.hlp);;Text files (*.TXT *.txt);;HTML files (*.HTM *.htm)");
      if (!file) return;
      AddSearchDirectory(file->parent_path());
      help_file_->setText(ToQString(StoredHelpFile(TextFromPath(*file))));
      return;
    }
    case BrowseTarget::Picture: {
      const std::optional<Path> file = ChooseFileToOpen(
          "Choose Startup Picture",
          "Bitmap files (*.BMP *.bmp);;JPEG files (*.JPG *.jpg);;Window metafiles (*.WMF *.wmf)");
      if (!file) return;
      AddSearchDirectory(file->parent_path());
      picture_name_->setText(PathToQString(*file));
      return;
    }
  }
}

void TStandAloneDlg::FillReorderList() {
  list_->clear();
  list_caption_->setText(menu_name_->text());
  for (int slot = 1; slot <= kDocumentSlots; ++slot) {
    const DocumentSlot& document = record_.Slot(slot);
    // A slot listed by its file name when it has no menu text still names a document: it must survive the
    // reordering.
    if (document.DocumentName.empty() && document.MenuText.empty()) continue;
    auto* item = new QListWidgetItem(list_);
    item->setData(Qt::UserRole, slot);
  }
  ShowListNames(ListView::MenuNames);
  list_->setCurrentRow(0);
}

void TStandAloneDlg::ShowListNames(ListView view) {
  for (int row = 0; row < list_->count(); ++row) {
    QListWidgetItem* item = list_->item(row);
    const DocumentSlot& document = record_.Slot(item->data(Qt::UserRole).toInt());
    const std::string& text = document.IsSeparator()        ? document.DocumentName
                              : view == ListView::FileNames ? document.DocumentName
                                                            : document.Caption();
    item->setText(ToQString(text));
  }
  show_file_names_->setEnabled(view != ListView::FileNames);
  show_menu_names_->setEnabled(view != ListView::MenuNames);
}

void TStandAloneDlg::DeleteBtnClick() { delete list_->currentItem(); }

void TStandAloneDlg::doReorder() {
  std::vector<int> order;
  for (int row = 0; row < list_->count(); ++row)
    order.push_back(list_->item(row)->data(Qt::UserRole).toInt());
  ReorderSlots(record_, order);
  shown_slot_ = 0;
  {
    const QSignalBlocker quiet(slot_);
    slot_->setValue(1);
  }
  SetFileInfo(1);
}

bool TStandAloneDlg::TakePassword(DistributableRec& record) {
  if (!use_password_->isChecked()) return SetRunPassword(record, {});
  const std::string typed = ToEngineText(password_->text());
  if (typed.empty()) {
    if (!loaded_password_) return SetRunPassword(record, {});
    record.RunPassword = loaded_password_->RunPassword;
    record.PasswordSalt = loaded_password_->PasswordSalt;
    record.PasswordHashed = loaded_password_->PasswordHashed;
    return true;
  }
  if (!IsAcceptablePassword(typed) || !UnstorableCharacters(password_->text()).isEmpty()) {
    ShowPage(Page::Startup);
    ShowMessageBox(MessageText(Msg::BadPasswordCharacter));
    RejectEditValue(password_);
    return false;
  }
  if (!SetRunPassword(record, typed)) {
    ShowMessageBox(MessageText(Msg::NotEnoughMemoryForProcess));
    return false;
  }
  return true;
}

std::optional<DistributableSetup> TStandAloneDlg::TakeSetup() {
  GetFileInfo(shown_slot_);
  DistributableSetup setup;
  DistributableRec& record = setup.Record;
  record = record_;
  const std::optional<std::string> program = TakeText(program_name_, kLongestProgramName);
  if (!program) return {};
  setup.ProgramName = PathFromText(*program);
  for (size_t line = 0; line < splash_.size(); ++line) {
    const std::optional<std::string> text = TakeText(splash_[line], kSlotTextCapacity);
    if (!text) return {};
    record.SplashText[line] = *text;
  }
  const std::optional<std::string> menu = TakeText(menu_name_, kMenuNameCapacity);
  if (!menu) return {};
  record.MenuName = *menu;
  record.Display = StartupDisplay::None;
  record.StartupText = MessageOf(*message_);
  if (show_message_->isChecked()) record.Display = StartupDisplay::Message;
  if (show_figure_->isChecked()) {
    const std::optional<std::string> picture = TakeText(picture_name_, kLongestPicturePath);
    if (!picture) return {};
    record.Display = StartupDisplay::Bitmap;
    record.StartupText = *picture;
  }
  record.USNumberFormat = us_setting_->isChecked();
  record.MakeZip = make_zip_->isChecked() && ZipAvailable();
  if (!TakePassword(record)) return {};
  return setup;
}

void TStandAloneDlg::SelectRefused(BuildRefusal refusal) {
  switch (refusal) {
    case BuildRefusal::ProgramName:
      ShowPage(Page::Startup);
      program_name_->setFocus();
      program_name_->selectAll();
      return;
    case BuildRefusal::Picture:
      ShowPage(Page::Startup);
      picture_name_->setFocus();
      picture_name_->selectAll();
      return;
    case BuildRefusal::Documents:
      ShowPage(Page::FileInformation);
      file_name_->setFocus();
      file_name_->selectAll();
      return;
    case BuildRefusal::None:
    case BuildRefusal::Failed:
      return;
  }
}

bool TStandAloneDlg::Apply() {
  // The author sees the program's settings before it is built.
  if (CurrentPage() != Page::Startup) {
    ShowPage(Page::Startup);
    return false;
  }
  std::optional<DistributableSetup> setup = TakeSetup();
  if (!setup) return false;
  if (const BuildRefusal refusal = CheckDistributableSetup(*setup); refusal != BuildRefusal::None) {
    SelectRefused(refusal);
    return false;
  }
  TStdAloneMsgDlg notice(*DistributableOutput(setup->ProgramName));
  if (!notice.ShowModal()) return false;
  setup->CopiedFiles = notice.Copied().CopiedFiles;
  setup->CreatedFolders = notice.Copied().CreatedFolders;
  const BusyCursor busy;
  const BuildRefusal refusal = BuildDistributable(*setup, program_file_);
  SelectRefused(refusal);
  return refusal == BuildRefusal::None;
}

void TStandAloneDlg::SaveMDIFileClick() {
  ShowPage(Page::Startup);
  std::optional<DistributableSetup> setup = TakeSetup();
  if (!setup) return;
  const std::optional<Path> file = ChooseFileToSave("Save Make Distributable Information File",
                                                    kSaveSetupFilter, setup->ProgramName.parent_path());
  if (!file) return;
  AddSearchDirectory(file->parent_path());
  // Any picture is stored as a bitmap: the build decides its kind from the name.
  DistributableRec& record = setup->Record;
  const SetupFile saved{.ProgramName = TextFromPath(setup->ProgramName), .Record = record};
  if (const IOError error = ReplaceFile(*file, SetupFileBytes(saved)); error != IOError::None)
    ShowIOError(error, *file);
}

void TStandAloneDlg::OpenVarInfoFileClick() {
  ShowPage(Page::Startup);
  const std::optional<Path> file =
      ChooseFileToOpen("Load Make Distributable Information File.", kLoadSetupFilter);
  if (!file) return;
  const FileBytes bytes = ReadFileBytes(*file);
  if (!bytes) return ShowIOError(bytes.Error, *file);
  const std::optional<SetupFile> setup = ReadSetupFile(bytes.Bytes);
  if (!setup) return (void)ShowMessageBox(MessageText(Msg::OpenAborted));
  AddSearchDirectory(file->parent_path());
  program_name_->setText(ToQString(setup->ProgramName));
  ShowSetup(setup->Record);
}

void TStandAloneDlg::ShowSetup(const DistributableRec& record) {
  record_ = record;
  loaded_password_.reset();
  if (record.HasPassword()) loaded_password_ = record;
  use_password_->setChecked(record.HasPassword());
  password_->clear();
  menu_name_->setText(ToQString(record.MenuName));
  {
    const QSignalBlocker quiet(message_);
    message_->setPlainText(ToQString(record.StartupText));
  }
  picture_name_->clear();
  switch (record.Display) {
    case StartupDisplay::None:
      no_message_->setChecked(true);
      break;
    case StartupDisplay::Message:
      show_message_->setChecked(true);
      break;
    case StartupDisplay::Bitmap:
    case StartupDisplay::Metafile:
    case StartupDisplay::Jpeg: {
      show_figure_->setChecked(true);
      picture_name_->setText(ToQString(record.StartupText));
      const QSignalBlocker quiet(message_);
      message_->clear();
      break;
    }
  }
  for (size_t line = 0; line < splash_.size(); ++line)
    splash_[line]->setText(ToQString(record.SplashText[line]));
  us_setting_->setChecked(record.USNumberFormat && !g_separators.UsesDecimalComma());
  us_setting_->setEnabled(!g_separators.UsesDecimalComma());
  make_zip_->setChecked(record.MakeZip);
  ShowStartupControls();
  shown_slot_ = 0;
  {
    const QSignalBlocker quiet(slot_);
    slot_->setValue(1);
  }
  SetFileInfo(1);
}

void StandAlone1Click() {
  if (g_run.IsBusy()) return void(Fail(Msg::Cancelled));
  ResetSolution(ResetMode::DisposeRoutines);
  CheckEquations(false);
  ClearError();
  RestartEquationsUndo();
  TStandAloneDlg(RunningProgramImage()).ShowModal();
}

}  // namespace zor
