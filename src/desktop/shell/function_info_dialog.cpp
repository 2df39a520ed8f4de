/*
 * Runs a reusable modal browser in which the user picks a category and an entry, gets a sample
 * call for it, and pastes that into the Equations window. A category's click handler shows its
 * controls, fills a list or the tree and restores the entry last chosen there; choosing an entry
 * leads to SetExample, which writes the text. Entries carry a number whose meaning depends on the
 * category. Filling a widget emits the same signals as a user's choice, so filling_ is set
 * meanwhile and the selection handlers return at once.
 */
#include "desktop/shell/function_info_dialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "desktop/shell/library_manager_dialog.h"
#include "desktop/shell/textbook_menu.h"
#include "desktop/toolkit/clipboard.h"
#include "desktop/toolkit/help_dialog.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/substances.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/documents/help_file.h"
#include "engine/documents/libraries/library_files.h"
#include "engine/documents/libraries/outside_libraries.h"
#include "engine/documents/libraries/solid_liquid.h"
#include "engine/documents/libraries/textbook.h"
#include "engine/equations/problem.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"
#include "engine/properties/framework/property_table.h"
#include "engine/solver/outside_routines.h"

namespace zor {
namespace {

constexpr int kFunctionInfoHelpTopic = 36;
constexpr int kNasaHelpTopic = 590;
constexpr int kCurveFitHelpTopic = 483;
constexpr int kValueRole = Qt::UserRole;
constexpr int kFileRole = Qt::UserRole + 1;  // of an outline's library node: its help file
// Outline values above this are modules; from 1 up to it, routines.
constexpr int kFirstModuleValue = 500;

// Which category the browser shows at its next opening.
TFuncInfoDlg::Category g_last_category = TFuncInfoDlg::Category::None;

Path NasaFile() { return g_folders.StartFolder / "USERLIB" / "ZOR_SYSTEM" / "NASA.DAT"; }

// Without an item the answer is -1, which callers must treat as nothing chosen, since 0 is a valid
// catalogue position.
int ValueOf(const QListWidgetItem* item) { return item ? item->data(kValueRole).toInt() : -1; }

// Giving the list to the constructor both appends the item and makes the list its owner, so
// clearing the list deletes it.
QListWidgetItem* AddItem(QListWidget& list, const QString& text, int value) {
  auto* item = new QListWidgetItem(text, &list);
  item->setData(kValueRole, value);
  return item;
}

QRadioButton* NewRadio(QButtonGroup& group, const char* name, const QString& caption, int tag) {
  auto* button = new QRadioButton(caption);
  button->setObjectName(name);
  group.addButton(button, tag);
  return button;
}

QPushButton* AddButton(QDialogButtonBox& buttons, const char* name, const QString& caption,
                       QDialogButtonBox::ButtonRole role = QDialogButtonBox::ActionRole) {
  QPushButton* button = buttons.addButton(caption, role);
  button->setObjectName(name);
  return button;
}

// A library's own help file is shown whole; without one, the routine's section of the library text.
HelpRequest LibraryRoutineHelp(const Path& help_file, const Path& library, const std::string& topic) {
  // A stored path of one or two characters counts as no help file.
  const bool own_help = help_file.string().size() > 2;
  return {.HelpFile = own_help ? help_file : library, .Topic = topic, .SectionedText = !own_help};
}

}  // namespace

TFuncInfoDlg& TFuncInfoDlg::Instance() {
  // It goes with the main window that it belongs to.
  static QPointer<TFuncInfoDlg> dialog;
  // QPointer turns null when Qt deletes the dialog together with its parent, so the next call
  // builds a new one and does not use a dangling pointer.
  if (!dialog) dialog = new TFuncInfoDlg;
  return *dialog;
}

TFuncInfoDlg::TFuncInfoDlg()
    : TDlgForm("Function Information", QDialogButtonBox::NoButton),
      functions_(new QListWidget),
      fluids_(new QListWidget),
      outline_(new QTreeWidget),
      nasa_group_(new QGroupBox),
      independent_(new QGroupBox("Independent Properties")),
      ip_box1_(new QComboBox),
      ip_box2_(new QComboBox),
      index_(new QLineEdit("[1]")),
      example_(new QLineEdit),
      material_group_(new QComboBox) {
  setObjectName("TFuncInfoDlg");
  auto* categories = new QButtonGroup(this);
  auto* radio_row = new QGridLayout;
  math_ = NewRadio(*categories, "Mathfunctions", "Math functions", 1);
  thermo_ = NewRadio(*categories, "ThermoFunctions", "Fluid properties", 2);
  library_ = NewRadio(*categories, "Userlibrary", "ZOR library routines", 3);
  outside_ = NewRadio(*categories, "Externalfunctions", "External routines", 4);
  solid_liquid_ = NewRadio(*categories, "SolidLiquidRB", "Solid/liquid properties", 5);
  radio_row->addWidget(math_, 0, 0);
  radio_row->addWidget(thermo_, 1, 0);
  radio_row->addWidget(solid_liquid_, 2, 0);
  radio_row->addWidget(library_, 0, 1);
  radio_row->addWidget(outside_, 1, 1);
  Body()->addLayout(radio_row);
  // No tables of solid and liquid properties ship with the program, but users may add their own.
  solid_liquid_folder_ = SolidLiquidFolder();
  solid_liquid_->setEnabled(solid_liquid_folder_.has_value());
  // The clicked signal, unlike toggled, is not emitted by setChecked. Code that ticks one of these
  // buttons must therefore call the handler itself, as FormActivate does.
  connect(solid_liquid_, &QRadioButton::clicked, this, &TFuncInfoDlg::SolidLiquidRBClick);
  connect(math_, &QRadioButton::clicked, this, &TFuncInfoDlg::MathfunctionsClick);
  connect(library_, &QRadioButton::clicked, this, &TFuncInfoDlg::UserlibraryClick);
  connect(outside_, &QRadioButton::clicked, this, &TFuncInfoDlg::ExternalfunctionsClick);
  connect(thermo_, &QRadioButton::clicked, this, &TFuncInfoDlg::ThermoFunctionsClick);

  functions_->setObjectName("ListBox1");
  fluids_->setObjectName("ListBox2");
  outline_->setObjectName("Outline1");
  outline_->setHeaderHidden(true);
  outline_->hide();
  auto* lists = new QHBoxLayout;
  lists_ = lists;
  auto* fluid_column = new QVBoxLayout;
  fluid_column_ = fluid_column;
  nasa_group_->setObjectName("NASARBGroup");
  auto* nasa_row = new QHBoxLayout(nasa_group_);
  nasa_row->setContentsMargins(4, 0, 4, 0);
  auto* sources = new QButtonGroup(this);
  zor_list_ = NewRadio(*sources, "ZORRB", "ZOR", 1);
  nasa_list_ = NewRadio(*sources, "NASARB", "NASA", 2);
  nasa_row->addWidget(zor_list_);
  nasa_row->addWidget(nasa_list_);
  zor_list_->setChecked(true);
  nasa_list_->setEnabled(FileExists(NasaFile()));
  connect(zor_list_, &QRadioButton::clicked, this, &TFuncInfoDlg::ThermoFunctionsClick);
  connect(nasa_list_, &QRadioButton::clicked, this, &TFuncInfoDlg::ThermoFunctionsClick);
  fluid_column->addWidget(nasa_group_);
  material_group_->setObjectName("SolidLiqIndex");
  for (const std::string_view group : kMaterialGroups) material_group_->addItem(ToQString(group));
  material_group_->hide();
  // The index also changes when FormActivate puts the group back to the first entry; filling_ and
  // the category test keep that from starting a lookup.
  connect(material_group_, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_ && category_ == Category::SolidLiquid) MaterialLookup();
  });
  fluid_column->addWidget(material_group_);
  fluid_column->addWidget(fluids_, 1);
  lists->addWidget(functions_, 1);
  lists->addWidget(outline_, 2);
  lists->addLayout(fluid_column, 1);
  BuildPictureControls(*categories, *radio_row, *lists);
  Body()->addLayout(lists, 1);
  connect(functions_, &QListWidget::itemSelectionChanged, this, &TFuncInfoDlg::ListBox1Click);
  connect(fluids_, &QListWidget::itemSelectionChanged, this, &TFuncInfoDlg::ListBox2Click);
  connect(outline_, &QTreeWidget::currentItemChanged, this, &TFuncInfoDlg::Outline1Click);

  ip_box1_->setObjectName("IPBox1");
  ip_box2_->setObjectName("IPBox2");
  index_->setObjectName("IndexEdit");
  index_->setMaximumWidth(60);
  auto* properties = new QHBoxLayout(independent_);
  properties->addWidget(ip_box1_, 1);
  properties->addWidget(ip_box2_, 1);
  auto* index_row = new QHBoxLayout;
  index_row->addWidget(independent_, 1);
  index_row->addWidget(index_);
  Body()->addLayout(index_row);
  connect(ip_box1_, &QComboBox::currentIndexChanged, this, [this] { IPBoxChange(1); });
  connect(ip_box2_, &QComboBox::currentIndexChanged, this, [this] { IPBoxChange(2); });
  connect(index_, &QLineEdit::textChanged, this, &TFuncInfoDlg::SetExample);

  auto* example_row = new QHBoxLayout;
  auto* label = new QLabel("Ex:");
  label->setObjectName("Label1");
  example_->setObjectName("Example");
  example_row->addWidget(label);
  example_row->addWidget(example_, 1);
  Body()->addLayout(example_row);

  QDialogButtonBox& buttons = *Buttons();
  paste_ = AddButton(buttons, "OKBtn", "Paste", QDialogButtonBox::AcceptRole);
  help_ = AddButton(buttons, "HelpBtn", "Function Info");
  view_ = AddButton(buttons, "View", "View Code");
  fluid_info_ = AddButton(buttons, "FluidInfo", "Fluid Info");
  auto_load_ = AddButton(buttons, "AutoLoadBtn", "Auto Load");
  AddButton(buttons, "CancelBtn", "Done", QDialogButtonBox::RejectRole);
  paste_->setDefault(true);
  view_->hide();
  auto_load_->hide();
  connect(help_, &QPushButton::clicked, this, &TFuncInfoDlg::HelpBtnClick);
  connect(fluid_info_, &QPushButton::clicked, this, &TFuncInfoDlg::FluidInfoClick);
  connect(view_, &QPushButton::clicked, this, &TFuncInfoDlg::ViewClick);
  connect(auto_load_, &QPushButton::clicked, this, &TFuncInfoDlg::AutoLoadBtnClick);
  auto_load_available_ = FolderExists(g_folders.StartFolder / "USERLIB") && FileExists(LibraryManagerFile());
  // Paste has the accept role, which by default would close the dialog straight away. The link is
  // cut so that PasteClick can copy the example first and then close the dialog itself.
  disconnect(&buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(paste_, &QPushButton::clicked, this, &TFuncInfoDlg::PasteClick);

  SetHelpTopic(*this, kFunctionInfoHelpTopic);
  FindPictureLibraries();
  resize(640, 480);
}

void TFuncInfoDlg::Open() { ShowModal(); }

QString TFuncInfoDlg::ExampleText() const { return example_->text(); }

void TFuncInfoDlg::showEvent(QShowEvent* event) {
  TDlgForm::showEvent(event);
  // One dialog serves all openings, and libraries may have been loaded or unloaded since the last
  // one, so the available categories and the list are worked out again at each show.
  FormActivate();
}

void TFuncInfoDlg::hideEvent(QHideEvent* event) {
  // Kept outside the dialog, so that the category outlasts it when it is deleted with the main
  // window and built anew.
  g_last_category = category_;
  TDlgForm::hideEvent(event);
}

void TFuncInfoDlg::FormActivate() {
  const Category remembered = g_last_category;
  category_ = Category::None;  // so that the list is built again
  bool any_library_routine = false;
  for (const RoutineRec& routine : g_problem.Routines) any_library_routine |= routine.FromLibrary;
  // Starts at 1 because entry 0 is not a library module; BuildLibraryOutline counts in the same
  // way.
  for (size_t i = 1; i < g_problem.ModuleList.size(); ++i)
    any_library_routine |= g_problem.ModuleList[i]->FromLibrary;
  library_->setEnabled(any_library_routine);
  external_function_count_ = g_outside_routines.Functions.Count();
  const bool any_outside_routine =
      !g_outside_routines.Functions.IsEmpty() || !g_outside_routines.Procedures.IsEmpty();
  outside_->setEnabled(any_outside_routine);
  // Resetting the combo box would otherwise run its change handler.
  filling_ = true;
  material_group_->hide();
  material_group_->setCurrentIndex(0);
  filling_ = false;
  // A category that is no longer available falls through to the next, down to Fluids, which has no
  // condition. If SolidLiquid was remembered but its button is disabled, and there are no external
  // routines but a library routine is loaded, the browser opens with the library routines.
  switch (remembered) {
    case Category::PictureLibrary:
      // The library and its group stay as they were left.
      if (!pic_lib_->isHidden()) {
        pic_lib_->setChecked(true);
        PicLibRBClick();
        break;
      }
      [[fallthrough]];
    case Category::SolidLiquid:
      if (solid_liquid_->isEnabled()) {
        // Ticked before the handler runs, because the handler moves the tick to the fluids when
        // the property index cannot be read. Ticking afterwards would undo that.
        solid_liquid_->setChecked(true);
        SolidLiquidRBClick();
        break;
      }
      [[fallthrough]];
    case Category::OutsideRoutines:
      if (any_outside_routine) {
        ExternalfunctionsClick();
        outside_->setChecked(true);
        break;
      }
      [[fallthrough]];
    case Category::LibraryRoutines:
      if (any_library_routine) {
        UserlibraryClick();
        library_->setChecked(true);
        break;
      }
      [[fallthrough]];
    case Category::Fluids: {
      ThermoFunctionsClick();
      thermo_->setChecked(true);
      break;
    }
    case Category::None:
    case Category::Math:
    default:
      MathfunctionsClick();
      math_->setChecked(true);
      break;
  }
}

// Sets the visibility of the shared controls for a category, without filling them. It hides Auto
// Load, so SetAutoLoadBtn has to be called after it. The category handlers call it before their
// early return, so a click on the current category still puts the controls right.
void TFuncInfoDlg::ShowControlsOf(Category category) {
  const bool fluids = category == Category::Fluids;
  const bool materials = category == Category::SolidLiquid;
  const bool outline = category == Category::LibraryRoutines || category == Category::OutsideRoutines;
  view_->setVisible(category == Category::LibraryRoutines);
  functions_->setVisible(!outline);
  outline_->setVisible(outline);
  fluids_->setVisible(fluids || materials);
  nasa_group_->setVisible(fluids);
  // MaterialLookup reads this visibility to decide whether the group filters the materials.
  material_group_->setVisible(materials && solid_liquid_folder_ && HasMaterialGroups(*solid_liquid_folder_));
  independent_->setVisible(fluids);
  index_->setVisible(fluids);
  fluid_info_->setVisible(fluids || materials);
  fluid_info_->setText(materials ? "Property Info" : "Fluid Info");
  // A layout keeps its share of the width even with nothing in it shown.
  lists_->setStretchFactor(fluid_column_, fluids || materials ? 1 : 0);
  HidePictureControls();
  index_btn_->hide();
  help_->show();
  help_->setEnabled(true);
  auto_load_->hide();
}

void TFuncInfoDlg::SetAutoLoadBtn() {
  auto_load_->setVisible(auto_load_available_);
  auto_load_->setEnabled(g_folders.ProgramFolderWritable);
}

void TFuncInfoDlg::UserlibraryClick() {
  ShowControlsOf(Category::LibraryRoutines);
  SetAutoLoadBtn();
  // A click on the category already shown keeps its list and selection. Whoever needs a rebuild
  // sets category_ to None first, as FormActivate and AutoLoadBtnClick do.
  if (category_ == Category::LibraryRoutines) return;
  category_ = Category::LibraryRoutines;
  filling_ = true;
  BuildLibraryOutline();
  SelectSavedOutlineItem();
}

// Expects filling_ to be set by the caller and clears it just before Outline1Click, which would
// otherwise return at once. The saved index counts nodes in tree order, libraries included: with 3
// routines under the first library, index 4 is the second library. When the tree has become too
// short for the index, its first node is taken, and an empty tree has no current node.
void TFuncInfoDlg::SelectSavedOutlineItem() {
  QTreeWidgetItemIterator at(outline_);
  for (int i = 0; *at != nullptr && i < saved_index_[static_cast<size_t>(category_)]; ++i) ++at;
  outline_->setCurrentItem(*at != nullptr ? *at : outline_->topLevelItem(0));
  filling_ = false;
  Outline1Click();
}

void TFuncInfoDlg::ExternalfunctionsClick() {
  ShowControlsOf(Category::OutsideRoutines);
  SetAutoLoadBtn();
  if (category_ == Category::OutsideRoutines) return;
  category_ = Category::OutsideRoutines;
  filling_ = true;
  BuildOutsideOutline();
  SelectSavedOutlineItem();
}

// The compiled libraries in the order of loading, and under each its functions and procedures by name. The
// procedures built into the program stand at the top level.
void TFuncInfoDlg::BuildOutsideOutline() {
  outline_->clear();
  // Refreshed before the values are given out, because OutsideRoutine decodes them with the same
  // count. If the count changed without a rebuild of the tree, its nodes would lead to the wrong
  // routines.
  external_function_count_ = g_outside_routines.Functions.Count();
  std::vector<std::pair<const LoadedOutsideLibrary*, QTreeWidgetItem*>> files;
  for (const LoadedOutsideLibrary& file : g_outside_libraries) {
    auto* node = new QTreeWidgetItem(outline_, {PathToQString(file.File.filename())});
    // A value of 0 marks a library without a help file, for which Function Info is disabled, and
    // -1 one whose help file is stored under kFileRole. Routines have values above 0.
    node->setData(0, kValueRole, file.HelpFile.empty() ? 0 : -1);
    node->setData(0, kFileRole, PathToQString(file.HelpFile));
    files.emplace_back(&file, node);
  }
  struct Routine {
    std::string Key;  // the name, then F for a function or P for a procedure
    const OutsideRoutineRec* Record;
    int Value;
  };
  std::vector<Routine> routines;
  for (int number = 1; number <= g_outside_routines.Functions.Count(); ++number)
    routines.push_back(
        {g_outside_routines.Functions[number].Name + "F", &g_outside_routines.Functions[number], number});
  for (int number = 1; number <= g_outside_routines.Procedures.Count(); ++number)
    routines.push_back({g_outside_routines.Procedures[number].Name + "P",
                        &g_outside_routines.Procedures[number], external_function_count_ + number});
  // For equal names the closing letter puts the function ahead of the procedure.
  std::ranges::sort(routines, {}, &Routine::Key);
  for (const Routine& routine : routines) {
    // A routine whose path matches no loaded library is placed at the top level too, so it can
    // still be chosen.
    const auto file = std::ranges::find_if(files, [&](const auto& entry) {
      return !routine.Record->Path.empty() && SameNameIgnoringCase(entry.first->File, routine.Record->Path);
    });
    auto* node = file == files.end() ? new QTreeWidgetItem(outline_) : new QTreeWidgetItem(file->second);
    node->setText(0, ToQString(routine.Record->Name));
    node->setData(0, kValueRole, routine.Value);
  }
  outline_->expandAll();
}

// Reverses the numbering of BuildOutsideOutline, where procedures are numbered on after the
// functions. With 12 functions, value 12 is the last function and value 15 is procedure 3.
const OutsideRoutineRec* TFuncInfoDlg::OutsideRoutine(int value) const {
  if (value <= external_function_count_) return g_outside_routines.Functions.Find(value);
  return g_outside_routines.Procedures.Find(value - external_function_count_);
}

// Asks the routine itself. One that crashes on being asked is reported, and the example shown stays.
std::optional<std::string> TFuncInfoDlg::OutsideExample(int value) const {
  // A library node has no call of its own, and the blank replaces the example of the routine
  // chosen before. An empty optional, by contrast, tells SetExample to leave the text alone.
  if (value <= 0) return " ";
  const OutsideRoutineRec* routine = OutsideRoutine(value);
  if (routine == nullptr) return std::nullopt;
  // An older error is dropped first, so that the one shown below comes from this routine.
  ClearError();
  std::optional<std::string> example = routine->Example ? routine->Example() : std::string();
  if (!example) {
    ShowPendingError();
    return std::nullopt;
  }
  return example->empty() ? "no example available" : *example;
}

void TFuncInfoDlg::OutsideHelp(int value) {
  const QTreeWidgetItem* node = outline_->currentItem();
  // HelpBtnClick passes 0 when there is no current node, so a negative value means that the node
  // exists and holds a help file.
  if (value < 0)
    return ShowHelp({.HelpFile = PathFromText(ToEngineText(node->data(0, kFileRole).toString()))});
  const OutsideRoutineRec* routine = value > 0 ? OutsideRoutine(value) : nullptr;
  if (routine == nullptr) return;
  if (routine->Name == "CURVEFIT1D") return ShowHelpTopic(kCurveFitHelpTopic);
  if (routine->HelpFile.empty()) return ShowHelpTopic(kFunctionInfoHelpTopic);
  ShowHelp({.HelpFile = routine->HelpFile, .Topic = routine->Name});
}

// The loaded library files, and under each the routines and modules that it brought, but its private ones.
void TFuncInfoDlg::BuildLibraryOutline() {
  outline_->clear();
  std::vector<const LoadedLibraryFile*> files;
  // An unloaded library can still have its entry here, marked by the flag, and must not get a
  // node.
  for (const LoadedLibraryFile& file : g_loaded_libraries)
    if (!file.Unloaded) files.push_back(&file);
  std::ranges::sort(files, [](const LoadedLibraryFile* a, const LoadedLibraryFile* b) {
    return CompareNoCase(TextFromPath(a->File.filename()), TextFromPath(b->File.filename())) < 0;
  });
  for (const LoadedLibraryFile* file : files) {
    auto* node = new QTreeWidgetItem(outline_, {PathToQString(file->File.filename())});
    node->setData(0, kValueRole, file->HelpFile.empty() ? 0 : -1);
    node->setData(0, kFileRole, PathToQString(file->HelpFile));
  }
  const auto add = [this](const Path& file, const std::string& name, int value) {
    // Without MatchRecursive only top-level nodes are searched, so a routine under a library is
    // not taken for a parent. The match is on the file name without its folder, and a routine that
    // finds no node is placed at the top level.
    const QList<QTreeWidgetItem*> parents =
        outline_->findItems(PathToQString(file.filename()), Qt::MatchExactly);
    auto* node = parents.isEmpty() ? new QTreeWidgetItem(outline_) : new QTreeWidgetItem(parents.front());
    node->setText(0, ToQString(name));
    node->setData(0, kValueRole, value);
  };
  for (int number = 1; number <= g_problem.Routines.Count(); ++number) {
    const RoutineRec& routine = g_problem.Routines[number];
    if (routine.FromLibrary && !routine.Private) add(routine.SourceFile, routine.Name, number);
  }
  // The module's index goes into the value: module 3 gets 503. The value 500 itself still counts
  // as a routine number, so the tests elsewhere use "<=" for routines and ">" for modules.
  for (size_t i = 1; i < g_problem.ModuleList.size(); ++i) {
    const ModuleRec& module = *g_problem.ModuleList[i];
    // A set without a variable has nothing to call.
    if (module.FromLibrary && !module.Private && !module.DisplayOrder.empty())
      add(module.Origin, module.Name, kFirstModuleValue + static_cast<int>(i));
  }
  outline_->expandAll();
}

void TFuncInfoDlg::Outline1Click() {
  if (filling_) return;
  int index = 0;
  // Counts the nodes ahead of the current one in tree order, which is the count that
  // SelectSavedOutlineItem later walks off again.
  for (QTreeWidgetItemIterator at(outline_); *at != nullptr && *at != outline_->currentItem(); ++at) ++index;
  saved_index_[static_cast<size_t>(category_)] = index;
  const int value = outline_->currentItem() ? outline_->currentItem()->data(0, kValueRole).toInt() : 0;
  help_->setEnabled(value != 0);
  SetExample();
  view_->setVisible(category_ == Category::LibraryRoutines);
  // A distributable program shows the code only where its author lets the equations be seen.
  view_->setEnabled(category_ == Category::LibraryRoutines && value > 0 &&
                    VariantAllows(SlotFlag::EquationsVisible));
}

void TFuncInfoDlg::ViewClick() {
  // SetExample fills routine_file_ for the current entry and leaves it empty when there is no code
  // to list.
  if (routine_file_.empty()) return;
  const std::optional<HelpPage> page = ReadHelpPage(
      {.HelpFile = routine_file_, .Topic = TextFromPath(routine_file_.filename()), .Listing = true});
  if (!page) return;
  // The text to look for is taken from the example as it stands in the field. "CALL PUMP(a:b)"
  // loses everything up to and including "CALL ", 5 characters from where it is found, and leaves
  // "PUMP(a:b)"; an example without it is used whole.
  std::string key = ToEngineText(example_->text());
  if (const size_t call = key.find("CALL "); call != std::string::npos) key = key.substr(call + 5);
  TAddHelpDlg listing;
  listing.SetupWindow(*page, key);
  listing.ShowModal();
}

void TFuncInfoDlg::AutoLoadBtnClick() {
  TLibMangDlg manager;
  if (!manager.ShowModal() || !FileExists(LibraryManagerFile())) return;
  // Brings memory in line with the choices in the manager's file. The present state of each
  // library is compared with its choice, and one that is already as wanted is left alone and not
  // loaded a second time.
  for (const LibraryChoice& choice : ReadLibraryChoices(LibraryManagerFile())) {
    const Path file = PathFromText(choice.File);
    if (HasExtension(file, ".LIB")) {
      const bool loaded = IsTextLibraryLoaded(file);
      if (loaded && !choice.Load) UnloadTextLibrary(file);
      if (!loaded && choice.Load) ReadLibraryFile(file, Reload::Force);
    } else if (HasExtension(file, ".TXB")) {
      // There is room for one textbook: choosing another replaces the file in g_textbook, and only
      // the current one can be removed.
      const bool current = EqualsNoCase(TextFromPath(g_textbook.File), choice.File);
      if (current && !choice.Load) {
        RemoveTextBookMenu();
        g_textbook.File.clear();
      } else if (!current && choice.Load) {
        g_textbook.File = file;
        AddTextBookMenu();
      }
    } else if (IsOutsideLibrary(file)) {
      const bool loaded = IsOutsideLibraryLoaded(file);
      if (loaded && !choice.Load) UnloadOutsideLibrary(file);
      if (!loaded && choice.Load) ReadLibraryFile(file, Reload::Ask);
    }
  }
  DisposeFunctions();
  // Without this UserlibraryClick could return early and leave a tree whose numbers belong to the
  // libraries as they were before the changes.
  category_ = Category::None;
  UserlibraryClick();
  library_->setChecked(true);
}

void TFuncInfoDlg::SolidLiquidRBClick() {
  // The index is read at each click and before any control changes. When that fails, the browser
  // falls back to the fluids and this category stays disabled.
  const std::optional<std::vector<std::string>> index =
      solid_liquid_folder_ ? ReadPropertyIndex(*solid_liquid_folder_, g_settings.Units) : std::nullopt;
  if (!index) {
    const Path file = solid_liquid_folder_.value_or(Path()) / kSolidLiquidIndexName;
    ShowMessageBox(MessageText(Msg::FileNotFound, TextFromPath(file)), MessageKind::Warning);
    // Until the next start: the dialog is made once.
    solid_liquid_->setChecked(false);
    solid_liquid_->setEnabled(false);
    thermo_->setChecked(true);
    return ThermoFunctionsClick();
  }
  ShowControlsOf(Category::SolidLiquid);
  if (category_ == Category::SolidLiquid) return;
  category_ = Category::SolidLiquid;
  filling_ = true;
  functions_->clear();
  int position = 0;
  for (const std::string& listed : *index) AddItem(*functions_, ToQString(listed), position++);
  functions_->setCurrentRow(std::clamp(saved_index_[5], 0, functions_->count() - 1));
  filling_ = false;
  // Called directly because filling_ held back the selection signal that would have led here.
  MaterialLookup();
}

// The materials that have the chosen property, in the chosen group.
void TFuncInfoDlg::MaterialLookup() {
  // The earlier value is put back at the end, and not simply false, so that a caller that is
  // itself filling stays protected from the signals.
  const bool was_filling = std::exchange(filling_, true);
  fluids_->clear();
  if (solid_liquid_folder_ && functions_->currentItem() != nullptr) {
    // isVisibleTo asks whether the box would show within the dialog. isVisible would also be false
    // while the dialog itself is hidden, and the group would then be ignored. An empty group
    // stands for no group choice.
    const std::string group =
        material_group_->isVisibleTo(this) ? ToEngineText(material_group_->currentText()) : "";
    for (const std::string& material :
         MaterialsWithProperty(*solid_liquid_folder_, ToEngineText(functions_->currentItem()->text()), group))
      AddItem(*fluids_, ToQString(material), 0);
  }
  // A property with fewer materials falls back to the first row, but the saved index is kept, so
  // going back to a longer list finds the earlier material again.
  fluids_->setCurrentRow(saved_material_index_ < fluids_->count() ? saved_material_index_ : 0);
  // Saved here because ListBox1Click hands this category over before it reaches its own saving
  // step.
  saved_index_[5] = functions_->currentRow();
  filling_ = was_filling;
  SetExample();
}

void TFuncInfoDlg::SolidLiquidHelp(const std::string& topic) {
  ShowHelp({.HelpFile = g_folders.ProgramFolder / "USERLIB" / "ZOR_SYSTEM" / "SOLID-LIQUID_PROPS" /
                        kSolidLiquidHelpName,
            .Topic = topic});
}

void TFuncInfoDlg::MathfunctionsClick() {
  ShowControlsOf(Category::Math);
  if (category_ == Category::Math) return;
  category_ = Category::Math;
  filling_ = true;
  functions_->clear();
  // An item's value is its place in this whole catalogue, found by pointer difference, and not its
  // row in the list. The listed pointers must therefore point into this very array, since
  // SelectedFunction indexes it with the value.
  const std::span<const BuiltInFunctionRec> catalogue = BuiltInFunctions();
  for (const BuiltInFunctionRec* function : ListedMathFunctions())
    AddItem(*functions_, ToQString(function->Name), static_cast<int>(function - catalogue.data()));
  functions_->setCurrentRow(std::clamp(saved_index_[1], 0, functions_->count() - 1));
  filling_ = false;
  SetExample();
}

// The NASA button stays checked while another category hides its group, so the check mark alone
// does not say that the fluids shown are NASA gases.
bool TFuncInfoDlg::NasaListShown() const { return nasa_group_->isVisible() && nasa_list_->isChecked(); }

void TFuncInfoDlg::ThermoFunctionsClick() {
  // The handler also runs when the user switches between the ZOR and NASA lists with the fluids
  // already shown. The functions are then not cleared, so that the chosen one can be kept if it
  // applies to the new fluid.
  const bool entering = category_ != Category::Fluids;
  ShowControlsOf(Category::Fluids);
  category_ = Category::Fluids;
  filling_ = true;
  fluids_->clear();
  if (nasa_list_->isChecked()) {
    // Records are numbered from 1, as the rows of the substance table are, so a value alone does
    // not tell which of the two lists it came from.
    int record = 0;
    for (const std::string& name : NasaGasNames(NasaFile())) AddItem(*fluids_, ToQString(name), ++record);
  } else {
    for (int row = 1; row <= SubstanceCount(); ++row)
      AddItem(*fluids_, ToQString(g_substances[static_cast<size_t>(row)].Name), row);
  }
  if (entering) functions_->clear();
  fluids_->setCurrentRow(std::clamp(saved_fluid_index_, 0, fluids_->count() - 1));
  filling_ = false;
  // Which functions are listed depends on the fluid, so this first pass has to fill the list
  // before the saved function can be selected. On entering the category a second pass then fits
  // the input boxes to that function.
  UpdateIndependentProperties();
  if (entering) {
    filling_ = true;
    functions_->setCurrentRow(std::clamp(saved_index_[2], 0, functions_->count() - 1));
    filling_ = false;
    UpdateIndependentProperties();
  }
  SetExample();
}

// Gives null when nothing is chosen or the value lies outside the catalogue. In the SolidLiquid
// category the values are positions in its own property index, so a result there means nothing,
// and callers have to test the category before using it.
const BuiltInFunctionRec* TFuncInfoDlg::SelectedFunction() const {
  const int value = ValueOf(functions_->currentItem());
  if (value < 0) return nullptr;
  const std::span<const BuiltInFunctionRec> catalogue =
      category_ == Category::Fluids ? PropertyFunctions() : BuiltInFunctions();
  return value < std::ssize(catalogue) ? &catalogue[static_cast<size_t>(value)] : nullptr;
}

void TFuncInfoDlg::UpdateIndependentProperties() {
  const bool was_filling = std::exchange(filling_, true);
  if (fluids_->currentRow() < 0 && fluids_->count() > 0) fluids_->setCurrentRow(0);
  ip_box1_->setEnabled(true);
  const bool nasa = NasaListShown();
  // In the NASA list this is a record number and no row of g_substances, so the substance is
  // looked up only when that list is not in use.
  const int row = ValueOf(fluids_->currentItem());
  const SubstanceRec* substance =
      !nasa && row >= 1 && row <= SubstanceCount() ? &g_substances[static_cast<size_t>(row)] : nullptr;
  // NASA gases have no entry in the substance table and are treated as ideal gases, as is the case
  // with no fluid chosen.
  substance_class_ =
      nasa || substance == nullptr ? SubstanceClass::IdealGas : ClassOfSubstance(substance->Kind);

  // The functions that apply to this fluid, keeping the one chosen when it still applies.
  const QString chosen = functions_->currentItem() ? functions_->currentItem()->text() : QString();
  functions_->clear();
  const std::span<const BuiltInFunctionRec> catalogue = PropertyFunctions();
  for (const BuiltInFunctionRec& function : catalogue) {
    if (!PropertyFunctionApplies(function, substance_class_, nasa, substance ? substance->UpperName : ""))
      continue;
    const std::string units = PropertyFunctionUnits(function, g_settings.Units);
    AddItem(*functions_, ToQString(std::string(function.Name) + " " + units),
            static_cast<int>(&function - catalogue.data()));
  }
  // The text compared includes the units. When the old function is not in the new list, the first
  // one is chosen.
  const QList<QListWidgetItem*> same = functions_->findItems(chosen, Qt::MatchExactly);
  functions_->setCurrentItem(same.isEmpty() ? functions_->item(0) : same.front());

  // Asked only after the refill, since the earlier items are deleted and the current one may be a
  // different function.
  const BuiltInFunctionRec* function = SelectedFunction();
  if (fluids_->currentItem() != nullptr && function != nullptr) {
    const StateInputChoices choices = StateInputsFor(*function, substance_class_);
    independent_->setVisible(choices.GroupVisible);
    FillIndependentBox(*ip_box1_, choices.First);
    FillIndependentBox(*ip_box2_, choices.Second);
  }
  filling_ = was_filling;
}

// The input itself is stored as item data, because the text changes with the unit settings;
// ChoiceOf and IPBoxChange read the data back. The items have to be added before the index can be
// set.
void TFuncInfoDlg::FillIndependentBox(QComboBox& box, const StateInputBox& inputs) {
  box.clear();
  for (const StateInput input : inputs.Items)
    box.addItem(ToQString(StateInputText(input, g_settings.Units)), static_cast<int>(input));
  box.setCurrentIndex(inputs.Selected);
  box.setEnabled(inputs.Enabled);
  box.setVisible(inputs.Visible);
}

// A hidden box counts as no choice, even though it still has a current entry. In this way the
// example leaves out a second property that the function does not need.
std::optional<StateInput> TFuncInfoDlg::ChoiceOf(const QComboBox& box) const {
  if (!box.isVisibleTo(this) || box.currentIndex() < 0) return std::nullopt;
  return static_cast<StateInput>(box.currentData().toInt());
}

void TFuncInfoDlg::ListBox1Click() {
  if (filling_) return;
  if (category_ == Category::SolidLiquid) return MaterialLookup();
  if (category_ == Category::Fluids) UpdateIndependentProperties();
  // Saved after the update above, which rebuilds the list for a fluid and may move the selection
  // to another row.
  saved_index_[static_cast<size_t>(category_)] = functions_->currentRow();
  SetExample();
}

void TFuncInfoDlg::ListBox2Click() {
  if (filling_) return;
  if (category_ == Category::SolidLiquid) {
    saved_material_index_ = fluids_->currentRow();
    return SetExample();
  }
  if (category_ != Category::Fluids) return;
  saved_fluid_index_ = fluids_->currentRow();
  UpdateIndependentProperties();
  SetExample();
}

void TFuncInfoDlg::IPBoxChange(int box) {
  if (filling_) return;
  QComboBox& changed = box == 1 ? *ip_box1_ : *ip_box2_;
  QComboBox& other = box == 1 ? *ip_box2_ : *ip_box1_;
  const BuiltInFunctionRec* function = SelectedFunction();
  if (function == nullptr || changed.currentIndex() < 0) return;
  const bool was_filling = std::exchange(filling_, true);
  // Both boxes naming one property fix no state: the other moves on to the next.
  const auto without_units = [](const QComboBox& b) {
    return ToQString(CutUnits(ToEngineText(b.currentText()))).toUpper();
  };
  if (other.count() > 0 && without_units(changed) == without_units(other)) {
    // From box 1 the second goes one past the first; from box 2 the first steps on from where it stood.
    const int at = (box == 1 ? changed.currentIndex() : other.currentIndex()) + 1;
    other.setCurrentIndex(at < other.count() ? at : 0);
  }
  const auto chosen = static_cast<StateInput>(changed.currentData().toInt());
  // For an ideal gas, one property can be enough, depending on the function and on the property
  // just chosen. The other box is then hidden, and ChoiceOf leaves it out of the example.
  if (substance_class_ == SubstanceClass::IdealGas) {
    other.setVisible(OtherInputNeeded(*function, substance_class_, chosen));
  }
  filling_ = was_filling;
  SetExample();
}

// What a category with nothing to choose says in place of an example.
QString TFuncInfoDlg::EmptyCategoryNote() const {
  switch (category_) {
    case Category::LibraryRoutines:
      return outline_->currentItem() ? QString() : "There are no ZOR library files.";
    case Category::OutsideRoutines:
      return outline_->currentItem() ? QString() : "There are no external library routines";
    case Category::SolidLiquid:
      return functions_->currentItem()
                 ? QString()
                 : "The property data in USERLIB\\ZOR_SYSTEM\\SOLID-LIQUID_PROPS directory was not loaded.";
    default:
      return {};
  }
}

void TFuncInfoDlg::SetExample() {
  // A picture or table library shows its own examples.
  if (filling_ || category_ == Category::PictureLibrary) return;
  // Emptied first, so that View Code does not open the file of the entry chosen before when the
  // new one has no code.
  routine_file_.clear();
  if (const QString note = EmptyCategoryNote(); !note.isEmpty()) return example_->setText(note);
  std::string example;
  if (category_ == Category::OutsideRoutines) {
    const int value = outline_->currentItem() ? outline_->currentItem()->data(0, kValueRole).toInt() : 0;
    const std::optional<std::string> asked = OutsideExample(value);
    if (!asked) return;
    example = *asked;
  }
  if (category_ == Category::LibraryRoutines) {
    const int value = outline_->currentItem() ? outline_->currentItem()->data(0, kValueRole).toInt() : 0;
    // Routines and modules share one tree, and the value says which table to look in: 12 is
    // routine 12, while 503 is entry 3 of ModuleList. The lookups check that the entry still
    // exists before using it.
    if (value <= kFirstModuleValue && g_problem.Routines.Has(value)) {
      const RoutineRec& routine = g_problem.Routines[value];
      routine_file_ = routine.SourceFile;
      example = routine.SourceFile.empty() ? "not available" : LibraryCallExample(routine.HeaderText);
    } else if (value > kFirstModuleValue && value - kFirstModuleValue < std::ssize(g_problem.ModuleList)) {
      const ModuleRec& module = *g_problem.ModuleList[static_cast<size_t>(value - kFirstModuleValue)];
      routine_file_ = module.Origin;
      example = LibraryCallExample(module.HeaderText);
    }
  }
  if (category_ == Category::SolidLiquid && functions_->currentItem() != nullptr) {
    if (fluids_->currentRow() < 0 && fluids_->count() > 0) {
      // Selecting a row would run ListBox2Click, which calls this method again and overwrites the
      // saved material; filling_ prevents both.
      const bool was_filling = std::exchange(filling_, true);
      fluids_->setCurrentRow(0);
      filling_ = was_filling;
    }
    example = SolidLiquidExample(ToEngineText(functions_->currentItem()->text()),
                                 fluids_->currentItem() ? ToEngineText(fluids_->currentItem()->text()) : "");
  }
  const BuiltInFunctionRec* function = SelectedFunction();
  if (category_ == Category::Math && function != nullptr) {
    example = function->Template;
  } else if (category_ == Category::Fluids && function != nullptr && fluids_->currentItem() != nullptr) {
    example = PropertyExample(*function, ToEngineText(fluids_->currentItem()->text()), substance_class_,
                              ChoiceOf(*ip_box1_), ChoiceOf(*ip_box2_), ToEngineText(index_->text()));
  }
  // The argument separator is applied here, once, for whichever category produced the text.
  example_->setText(ToQString(WithArgumentSeparator(example)));
}

void TFuncInfoDlg::PasteClick() {
  example_->selectAll();
  // The text is read from the field, so changes that the user made to the example are pasted too.
  // It replaces what was on the clipboard.
  PutTextOnClipboard(ToEngineText(example_->text()));
  // The modal dialog is closed before the paste is sent to the Equations window. Naming QDialog
  // calls its own accept directly and passes by any override.
  QDialog::accept();
  if (TGForm* equations = FindChild(ChildWindowTag::Equations)) equations->Perform(EditOperation::Paste);
}

void TFuncInfoDlg::HelpBtnClick() {
  const BuiltInFunctionRec* function = SelectedFunction();
  switch (category_) {
    case Category::Math:
    case Category::Fluids:
      return ShowHelpTopic(function != nullptr && function->HelpTopic > 0 ? function->HelpTopic
                                                                          : kFunctionInfoHelpTopic);
    case Category::LibraryRoutines: {
      const QTreeWidgetItem* node = outline_->currentItem();
      const int value = node ? node->data(0, kValueRole).toInt() : 0;
      // A negative value is a library node with its own help file. A node with 0 has no help, and
      // its button is disabled by Outline1Click.
      if (value < 0)
        return ShowHelp({.HelpFile = PathFromText(ToEngineText(node->data(0, kFileRole).toString()))});
      if (value <= kFirstModuleValue && g_problem.Routines.Has(value)) {
        const RoutineRec& routine = g_problem.Routines[value];
        if (routine.SourceFile.empty()) return;
        return ShowHelp(LibraryRoutineHelp(routine.LibraryHelpFile, routine.SourceFile, routine.UpperName));
      }
      if (value > kFirstModuleValue && value - kFirstModuleValue < std::ssize(g_problem.ModuleList)) {
        const ModuleRec& module = *g_problem.ModuleList[static_cast<size_t>(value - kFirstModuleValue)];
        return ShowHelp(LibraryRoutineHelp(module.LibraryHelpFile, module.Origin, module.UpperName));
      }
      return;
    }
    case Category::SolidLiquid:
      return SolidLiquidHelp("");
    case Category::OutsideRoutines:
      return OutsideHelp(outline_->currentItem() ? outline_->currentItem()->data(0, kValueRole).toInt() : 0);
    default:
      return ShowHelpTopic(kFunctionInfoHelpTopic);
  }
}

void TFuncInfoDlg::FluidInfoClick() {
  if (category_ == Category::SolidLiquid) return SolidLiquidHelp("Substances");
  // Must come before the table lookup: a NASA record number could also be a valid row of
  // g_substances and would bring up the help of an unrelated fluid.
  if (NasaListShown()) return ShowHelpTopic(kNasaHelpTopic);
  saved_fluid_index_ = fluids_->currentRow();
  const int row = ValueOf(fluids_->currentItem());
  if (row < 1 || row > SubstanceCount()) return;
  const SubstanceRec& fluid = g_substances[static_cast<size_t>(row)];
  // A help topic takes precedence; the description is shown only for a fluid without one, and a
  // fluid with neither shows nothing.
  if (fluid.HelpTopic > 0) return ShowHelpTopic(fluid.HelpTopic);
  // A fluid from a user property file is described by the text after "|" on its title line.
  if (!fluid.Description.empty()) ShowMessageBox(fluid.Description, MessageKind::Information, false);
}

void FunctionInfo1Click() { TFuncInfoDlg::Instance().Open(); }

}  // namespace zor
