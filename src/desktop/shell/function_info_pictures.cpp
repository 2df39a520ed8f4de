// The picture and table libraries of Function Info: libraries under USERLIB that describe their routines in a
// contents file, with a picture and a call for each routine, or a grid of values read from a lookup file.

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTreeWidget>

#include "desktop/shell/function_info_dialog.h"
#include "desktop/toolkit/help_dialog.h"
#include "desktop/toolkit/text.h"
#include "engine/core/desktop_open.h"
#include "engine/core/file_search.h"
#include "engine/core/settings.h"
#include "engine/documents/help_file.h"
#include "engine/documents/libraries/library_manager.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/process.h"

namespace zor {
namespace {

// An item's value is the folder's place in pic_folders_ counted from one, plus this offset for a
// table library. LoadPicLibList takes the offset off with a remainder, so the scheme holds for
// fewer than 2000 libraries.
constexpr int kTableLibraryValue = 2000;  // added to the value of a table library's item
constexpr const char* kNotLoaded = "****  This function has not been loaded. ****";
constexpr int kNameColumnWidth = 200;
constexpr int kThirdColumnWidth = 50;

QPushButton* NewButton(const char* name, const QString& caption) {
  auto* button = new QPushButton(caption);
  button->setObjectName(name);
  return button;
}

}  // namespace

// Builds two pages into the same lists layout, one for pictures and one for the grid, and ends by
// hiding both. The handlers below show whichever page suits the chosen library. It has to run
// before any other method here, as they use these widgets without checking them.
void TFuncInfoDlg::BuildPictureControls(QButtonGroup& categories, QGridLayout& radio_row, QBoxLayout& lists) {
  pic_lib_ = new QRadioButton;
  pic_lib_->setObjectName("PicLibRB");
  categories.addButton(pic_lib_, static_cast<int>(Category::PictureLibrary));
  pic_lib_box_ = new QComboBox;
  pic_lib_box_->setObjectName("PicLibBox");
  auto* library_row = new QHBoxLayout;
  library_row->addWidget(pic_lib_);
  library_row->addWidget(pic_lib_box_, 1);
  radio_row.addLayout(library_row, 2, 1);
  connect(pic_lib_, &QRadioButton::clicked, this, &TFuncInfoDlg::PicLibRBClick);
  connect(pic_lib_box_, &QComboBox::currentIndexChanged, this, &TFuncInfoDlg::PicLibBoxChange);
  pic_lib_box_->installEventFilter(this);

  pic_page_ = new QWidget;
  auto* page = new QHBoxLayout(pic_page_);
  page->setContentsMargins(0, 0, 0, 0);
  pic_group_ = new QGroupBox;
  pic_group_->setObjectName("PicGroup");
  pic_group_->setFixedSize(229, 208);
  pic_image_ = new QLabel(pic_group_);
  pic_image_->setObjectName("PicLibImage");
  // The label stretches the pixmap to its own size, so the geometry that PicLibScrollChange takes
  // from FitPicture decides the scale.
  pic_image_->setScaledContents(true);
  pic_scroll_ = new QScrollBar(Qt::Horizontal, pic_group_);
  pic_scroll_->setObjectName("PicLibScroll");
  pic_scroll_->setGeometry(8, 184, 213, 16);
  connect(pic_scroll_, &QScrollBar::valueChanged, this, &TFuncInfoDlg::PicLibScrollChange);
  page->addWidget(pic_group_, 0, Qt::AlignTop);

  auto* side = new QVBoxLayout;
  pic_headings_ = new QComboBox;
  pic_headings_->setObjectName("PicLibSubMenuBox");
  connect(pic_headings_, &QComboBox::currentIndexChanged, this, &TFuncInfoDlg::PicLibSubMenuBoxChange);
  side->addWidget(pic_headings_);
  // Object names count from one while the array counts from zero, so id_labels_[3] is the label
  // named ID4 that ID4Click serves.
  for (size_t label = 0; label < id_labels_.size(); ++label) {
    id_labels_[label] = new QLabel;
    id_labels_[label]->setObjectName(QString("ID%1").arg(label + 1));
    id_labels_[label]->setWordWrap(true);
    side->addWidget(id_labels_[label]);
  }
  // The fourth is an address, opened by a click.
  id_labels_[3]->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so eventFilter catches the release of the mouse button
  // instead.
  id_labels_[3]->installEventFilter(this);
  auto* buttons = new QHBoxLayout;
  help_pic_lib_ = NewButton("HelpPicLib", "Info");
  view_pic_lib_ = NewButton("BitBtn1", "View");
  index_btn_ = NewButton("IndexBtn", "Index");
  buttons->addWidget(help_pic_lib_);
  buttons->addWidget(view_pic_lib_);
  buttons->addWidget(index_btn_);
  side->addLayout(buttons);
  side->addStretch(1);
  page->addLayout(side, 1);
  connect(help_pic_lib_, &QPushButton::clicked, this, [this] { PictureHelp(false); });
  connect(index_btn_, &QPushButton::clicked, this, [this] { PictureHelp(true); });
  connect(view_pic_lib_, &QPushButton::clicked, this, &TFuncInfoDlg::ViewPicLibClick);
  lists.addWidget(pic_page_, 3);

  grid_group_ = new QGroupBox("Values");
  grid_group_->setObjectName("GridGroup");
  auto* grid_layout = new QVBoxLayout(grid_group_);
  grid_ = new QTableWidget(0, 3);
  grid_->setObjectName("GridList");
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_layout->addWidget(grid_);
  list_func_help_ = NewButton("ListFuncHelp", "&Help");
  grid_layout->addWidget(list_func_help_, 0, Qt::AlignLeft);
  // currentCellChanged also follows the arrow keys, so the example keeps up with the selection
  // without a click.
  connect(grid_, &QTableWidget::currentCellChanged, this, &TFuncInfoDlg::GridListClick);
  connect(list_func_help_, &QPushButton::clicked, this, [this] { PictureHelp(false); });
  lists.addWidget(grid_group_, 3);
  HidePictureControls();
}

// The button is hidden in its own right as well as with its group, so showing the group again does
// not bring it back. ReadTableList shows it once a help file is found.
void TFuncInfoDlg::HidePictureControls() {
  pic_page_->hide();
  grid_group_->hide();
  list_func_help_->hide();
}

// Both cases act and then pass the event on to the base class, so the label and the box still get
// their normal handling.
bool TFuncInfoDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == id_labels_[3] && event->type() == QEvent::MouseButtonRelease) {
    ID4Click();
  } else if (watched == pic_lib_box_ && event->type() == QEvent::FocusIn &&
             category_ != Category::PictureLibrary) {
    // Choosing a library means its category.
    pic_lib_->setChecked(true);
    // setChecked emits toggled but not clicked, so the handler connected to clicked has to be
    // called by hand.
    PicLibRBClick();
  }
  return TDlgForm::eventFilter(watched, event);
}

// Fills the box from the contents files under USERLIB and loads the first library. Without the
// folder, or with no contents file in it, the radio button and the box are hidden and the category
// cannot be chosen.
void TFuncInfoDlg::FindPictureLibraries() {
  const Path user_library = g_folders.StartFolder / "USERLIB";
  if (!FolderExists(user_library)) {
    pic_lib_->hide();
    pic_lib_box_->hide();
    return;
  }
  const std::vector<LibraryChoice> choices = FileExists(LibraryManagerFile())
                                                 ? ReadLibraryChoices(LibraryManagerFile())
                                                 : std::vector<LibraryChoice>();
  pic_folders_ = FindContentsFiles(user_library, choices);
  // While this is set PicLibBoxChange does nothing and ReadTableList returns at once, so only a
  // picture library is read at this stage. The former value is put back at the end, which keeps
  // nested use correct.
  const bool was_loading = std::exchange(pic_lib_loading_, true);
  // The first addItem on an empty combo box makes it current and would emit currentIndexChanged
  // before the list is complete.
  pic_lib_box_->blockSignals(true);
  for (size_t at = 0; at < pic_folders_.size(); ++at) {
    const ContentsFile& file = pic_folders_[at];
    // The third folder gets the value 3 as a picture library and 2003 as a table library.
    const int value = static_cast<int>(at) + 1 + (file.Kind == ContentsKind::Table ? kTableLibraryValue : 0);
    pic_lib_box_->addItem(ToQString(file.Name), value);
  }
  pic_lib_box_->blockSignals(false);
  if (pic_folders_.empty()) {
    pic_lib_->hide();
    pic_lib_box_->hide();
  } else {
    pic_lib_box_->setCurrentIndex(0);
    LoadPicLibList(pic_lib_box_->currentData().toInt());
  }
  pic_lib_loading_ = was_loading;
}

void TFuncInfoDlg::LoadPicLibList(int value) {
  // For 2003 this gives 2003 % 2000 - 1 = 2, the index of the third folder. An empty box yields
  // the value 0 and so -1, which the range check turns away.
  const int at = value % kTableLibraryValue - 1;
  if (at < 0 || at >= std::ssize(pic_folders_)) return;
  const ContentsFile& file = pic_folders_[static_cast<size_t>(at)];
  const Path contents = file.Folder / (file.Name + ".TOC");
  if (value >= kTableLibraryValue) return ReadTableList(contents);
  ReadPictureList(contents);
}

// Fills the page's controls but draws no picture, since filling_ silences the handlers. The
// callers do that afterwards, PicLibBoxChange through PicLibSubMenuBoxChange and PicLibRBClick
// through PicLibScrollChange. If the contents cannot be read, pic_list_ keeps what it had.
void TFuncInfoDlg::ReadPictureList(const Path& contents) {
  grid_group_->hide();
  list_func_help_->hide();
  SetAutoLoadBtn();
  pic_page_->show();
  std::optional<PictureLibrary> library = ReadPictureLibrary(contents);
  if (!library) return;
  pic_list_ = std::move(*library);
  for (size_t label = 0; label < id_labels_.size(); ++label)
    id_labels_[label]->setText(ToQString(pic_list_.Labels[label]));
  // Clearing and filling the box and moving the scroll bar all emit signals. Without this flag
  // their handlers would run on a half-filled page.
  const bool was_filling = std::exchange(filling_, true);
  pic_headings_->clear();
  for (const std::string& heading : pic_list_.Headings) pic_headings_->addItem(ToQString(heading));
  // A library without headings still needs a current index of 0, since that index selects the
  // group of entries. The box stays hidden then, so the word is not seen.
  if (pic_headings_->count() == 0) pic_headings_->addItem("dummy");
  pic_headings_->setVisible(pic_list_.Headings.size() > 1);
  pic_headings_->setCurrentIndex(0);
  pic_scroll_->setMinimum(0);
  pic_scroll_->setValue(0);
  // Scroll positions count from zero: five entries give a range of 0 to 4. One entry gives 0 and
  // none gives -1, which is raised to 0, and in both cases the bar is hidden.
  const int last = EntriesOfGroup(pic_list_, 0) - 1;
  pic_scroll_->setMaximum(std::max(last, 0));
  pic_scroll_->setVisible(last > 0);
  filling_ = was_filling;
}

void TFuncInfoDlg::ReadTableList(const Path& contents) {
  // During FindPictureLibraries the table is left unread. PicLibRBClick loads it when the category
  // is entered.
  if (pic_lib_loading_) return;
  pic_page_->hide();
  grid_group_->show();
  list_func_help_->hide();
  SetAutoLoadBtn();
  const std::optional<TableLibrary> library = ReadTableLibrary(contents);
  if (!library) return;
  const bool was_filling = std::exchange(filling_, true);
  grid_group_->setTitle(ToQString(library->Title));
  grid_->setColumnWidth(0, kNameColumnWidth);
  // The middle column takes what the other two leave: a viewport 500 wide gives 500 - 200 - 50 - 4
  // = 246. One of 280 would leave 26, so the minimum of 50 applies.
  grid_->setColumnWidth(1,
                        std::max(grid_->viewport()->width() - kNameColumnWidth - kThirdColumnWidth - 4, 50));
  grid_->setColumnWidth(2, kThirdColumnWidth);
  const TableLibraryGrid rows = TableLibraryRows(*library, contents.parent_path(), g_settings.Units);
  grid_->clearContents();
  // The table's own header is hidden, so row 0 carries the headings and the data starts at row 1:
  // 12 rows make 13. With no data there is no heading row either. GridListClick relies on this
  // layout.
  grid_->setRowCount(rows.Rows.empty() ? 0 : static_cast<int>(rows.Rows.size()) + 1);
  // The grid owns the items it is given, and clearContents above has already deleted the old ones.
  const auto put = [this](int row, const std::array<std::string, 3>& cells) {
    for (int column = 0; column < 3; ++column)
      grid_->setItem(row, column, new QTableWidgetItem(ToQString(cells[static_cast<size_t>(column)])));
  };
  if (!rows.Rows.empty()) put(0, rows.Heading);
  for (size_t row = 0; row < rows.Rows.size(); ++row) put(static_cast<int>(row) + 1, rows.Rows[row]);
  filling_ = was_filling;
  // The help file has the lookup file's name with the extension .CHM. It is sought beside the
  // contents file first and then along the search path.
  const Path help = PathFromText(library->LookupFile).replace_extension(".CHM");
  if (FileExists(contents.parent_path() / help) || FileExistsInSearchPath(TextFromPath(help))) {
    list_func_help_->show();
    auto_load_->hide();
  }
}

// An empty box has no data, which converts to 0, so the answer is then false.
bool TFuncInfoDlg::ShowsTableLibrary() const {
  return pic_lib_box_->currentData().toInt() >= kTableLibraryValue;
}

// Enters the category: hides the other categories' controls, then shows the grid or the picture
// page. It returns at once if the category is already current, so calling it again is harmless.
void TFuncInfoDlg::PicLibRBClick() {
  if (category_ == Category::PictureLibrary) return;
  example_->clear();
  view_->hide();
  help_->hide();
  fluid_info_->hide();
  material_group_->hide();
  independent_->hide();
  index_->hide();
  outline_->hide();
  functions_->hide();
  fluids_->hide();
  nasa_group_->hide();
  lists_->setStretchFactor(fluid_column_, 0);
  SetAutoLoadBtn();
  help_->setEnabled(true);
  index_btn_->show();
  // PicLibScrollChange returns unless the category is already this one, so this must precede the
  // call further down.
  category_ = Category::PictureLibrary;
  if (ShowsTableLibrary()) {
    pic_list_ = {};
    pic_page_->hide();
    grid_group_->show();
    LoadPicLibList(pic_lib_box_->currentData().toInt());
    return;
  }
  grid_group_->hide();
  list_func_help_->hide();
  pic_page_->show();
  pic_scroll_->setValue(0);
  // setValue emits nothing when the bar already stands at 0, so the picture is drawn explicitly.
  PicLibScrollChange();
  if (!pic_list_.Entries.empty()) routine_file_ = PathFromText(pic_list_.Entries.front().Title);
}

void TFuncInfoDlg::PicLibBoxChange() {
  // The index is -1 when the box has no current item.
  if (pic_lib_loading_ || pic_lib_box_->currentIndex() < 0) return;
  nasa_group_->hide();
  example_->clear();
  LoadPicLibList(pic_lib_box_->currentData().toInt());
  // ReadPictureList has filled the controls in silence. This call sets the scroll range for the
  // current heading and draws its first picture.
  if (!ShowsTableLibrary()) PicLibSubMenuBoxChange();
}

void TFuncInfoDlg::PicLibSubMenuBoxChange() {
  if (filling_) return;
  // Moving off a separator below would call this handler again, and each change to the bar would
  // draw a picture too early.
  const bool was_filling = std::exchange(filling_, true);
  pic_scroll_->setValue(0);
  // A heading that begins with "-" only separates the others.
  const int at = pic_headings_->currentIndex();
  // The step is one place only, and a separator at the very end stays selected, as nothing follows
  // it.
  if (pic_headings_->currentText().startsWith('-') && at + 1 < pic_headings_->count())
    pic_headings_->setCurrentIndex(at + 1);
  // The index is read again because the step above may have moved it.
  const int last = EntriesOfGroup(pic_list_, pic_headings_->currentIndex()) - 1;
  pic_scroll_->setMaximum(std::max(last, 0));
  pic_scroll_->setVisible(last >= 1);
  filling_ = was_filling;
  // This has to follow the restoring of filling_, which would otherwise make the call return
  // without drawing.
  PicLibScrollChange();
}

// Draws the entry picked by two numbers, the heading's index as its group and the scroll value as
// its place within the group. It also sets routine_file_ and the example call to match.
void TFuncInfoDlg::PicLibScrollChange() {
  if (filling_ || category_ != Category::PictureLibrary) return;
  const QString heading = pic_headings_->currentText();
  const PictureEntry* entry =
      EntryOfGroup(pic_list_, std::max(pic_headings_->currentIndex(), 0), pic_scroll_->value());
  // Only a double dash blanks the page here. A heading such as "-Pipes", with a single dash, is
  // still drawn if it has an entry.
  if (heading == " " || (heading.size() > 1 && heading.startsWith("--")) || entry == nullptr) {
    pic_scroll_->hide();
    pic_image_->hide();
    example_->clear();
    pic_group_->setTitle({});
    return;
  }
  const QPixmap picture(PathToQString(entry->Folder / PathFromText(entry->PictureFile)));
  const PictureBox box = FitPicture(picture.width(), picture.height());
  pic_image_->setPixmap(picture);
  pic_image_->setGeometry(box.Left, box.Top, box.Width, box.Height);
  // A picture file that cannot be read gives a null pixmap. The image is hidden then, but the
  // title and the call still appear.
  pic_image_->setVisible(!picture.isNull());
  pic_group_->setTitle(ToQString(entry->Title));
  routine_file_ = PathFromText(entry->Title);
  const bool loaded = IsRoutineLoaded(RoutineNameOfCall(entry->CallText));
  example_->setText(loaded ? ToQString(entry->CallText) : QString(kNotLoaded));
}

// Uses the same group and place as PicLibScrollChange, so the View, Info and Index buttons act on
// the picture in view.
const PictureEntry* TFuncInfoDlg::ShownPictureEntry() const {
  return EntryOfGroup(pic_list_, std::max(pic_headings_->currentIndex(), 0), pic_scroll_->value());
}

void TFuncInfoDlg::ViewPicLibClick() {
  const PictureEntry* entry = ShownPictureEntry();
  if (entry == nullptr) return;
  const std::optional<HelpPage> page = ReadHelpPage(
      {.HelpFile = entry->Folder / PathFromText(entry->CodeFile), .Topic = entry->Title, .Listing = true});
  if (!page) return;
  TAddHelpDlg listing;
  // The listing key comes from the text now in the example field, not from the entry's own call
  // text.
  listing.SetupWindow(*page, PictureListingKey(ToEngineText(example_->text())));
  listing.ShowModal();
}

void TFuncInfoDlg::PictureHelp(bool from_index) {
  // For a table library from_index plays no part: the grid's title names the help file and the
  // library's name is the topic.
  if (ShowsTableLibrary()) {
    return ShowHelp({.HelpFile = PathFromText(ToEngineText(grid_group_->title()) + ".chm"),
                     .Topic = ToEngineText(pic_lib_box_->currentText())});
  }
  const PictureEntry* entry = ShownPictureEntry();
  if (entry == nullptr) return;
  // For the index, the ten characters after "@" give way to "1", so "A@0123456789B" becomes
  // "A@1B". A shorter reference such as "A@12" loses its whole tail and becomes "A@1", and one
  // without "@" is left alone.
  std::string reference = entry->HelpRef;
  // The index is the first topic of the help file.
  if (const size_t at = reference.find('@'); from_index && at != std::string::npos)
    reference = reference.substr(0, at + 1) + "1" + reference.substr(std::min(at + 11, reference.size()));
  ShowHelp({.HelpFile = entry->Folder / PathFromText(reference), .Topic = entry->Title});
}

void TFuncInfoDlg::GridListClick() {
  if (filling_ || grid_->currentRow() < 0) return;
  // The first row holds the headings.
  if (grid_->currentRow() == 0) return example_->clear();
  // A cell that was never filled has no item, and an empty name is passed on in its place.
  const QTableWidgetItem* name = grid_->item(grid_->currentRow(), 0);
  example_->setText(ToQString(TableLibraryExample(ToEngineText(grid_group_->title()),
                                                  name ? ToEngineText(name->text()) : std::string())));
}

void TFuncInfoDlg::ID4Click() {
  if (!id_labels_[3]->text().isEmpty()) OpenWithDesktopAsked(ToEngineText(id_labels_[3]->text()));
}

}  // namespace zor
