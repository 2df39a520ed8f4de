#pragma once

#include <array>

#include "desktop/toolkit/dialog.h"
#include "engine/documents/function_examples.h"
#include "engine/documents/libraries/contents_files.h"

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QScrollBar;
class QTableWidget;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace zor {

struct OutsideRoutineRec;

// Everything that an equation can call, each with a ready call to paste into the Equations window: the
// built-in functions, the property functions with their fluids, the routines of the loaded libraries, the
// tables of solids and liquids, and the picture and table libraries.
// Made at its first opening and kept, so that it opens where it was left.
class TFuncInfoDlg : public TDlgForm {
 public:
  enum class Category : int {
    None = 0,
    Math = 1,
    Fluids = 2,
    LibraryRoutines = 3,
    OutsideRoutines = 4,
    SolidLiquid = 5,
    PictureLibrary = 6
  };

  static TFuncInfoDlg& Instance();
  // Shows it modally; pastes when Paste closed it.
  void Open();

  QString ExampleText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  TFuncInfoDlg();

  void FormActivate();
  void MathfunctionsClick();
  void ThermoFunctionsClick();
  void ListBox1Click();
  void ListBox2Click();
  void IPBoxChange(int box);
  void UpdateIndependentProperties();
  QString EmptyCategoryNote() const;
  void SetExample();
  void PasteClick();
  void HelpBtnClick();
  void FluidInfoClick();
  void UserlibraryClick();
  void BuildLibraryOutline();
  void ExternalfunctionsClick();
  void BuildOutsideOutline();
  void SelectSavedOutlineItem();
  const OutsideRoutineRec* OutsideRoutine(int value) const;
  std::optional<std::string> OutsideExample(int value) const;
  void OutsideHelp(int value);
  void Outline1Click();
  void ViewClick();
  void SolidLiquidRBClick();
  void MaterialLookup();
  void SolidLiquidHelp(const std::string& topic);
  void SetAutoLoadBtn();
  void AutoLoadBtnClick();

  // The picture and table libraries.
  void BuildPictureControls(QButtonGroup& categories, QGridLayout& radio_row, QBoxLayout& lists);
  void HidePictureControls();
  void FindPictureLibraries();
  void LoadPicLibList(int value);
  void ReadPictureList(const Path& contents);
  void ReadTableList(const Path& contents);
  bool ShowsTableLibrary() const;
  const PictureEntry* ShownPictureEntry() const;
  void PicLibRBClick();
  void PicLibBoxChange();
  void PicLibSubMenuBoxChange();
  void PicLibScrollChange();
  void ViewPicLibClick();
  void PictureHelp(bool from_index);
  void GridListClick();
  void ID4Click();

  const BuiltInFunctionRec* SelectedFunction() const;
  bool NasaListShown() const;
  void ShowControlsOf(Category category);
  void FillIndependentBox(QComboBox& box, const StateInputBox& inputs);
  std::optional<StateInput> ChoiceOf(const QComboBox& box) const;

  Category category_ = Category::None;
  std::array<int, 7> saved_index_ = {};
  int saved_fluid_index_ = 0;
  int saved_material_index_ = 0;
  std::optional<Path> solid_liquid_folder_;  // as found when the dialog was made
  SubstanceClass substance_class_ = SubstanceClass::RealSubstance;
  bool filling_ = false;  // the lists are being rebuilt, not chosen from
  Path routine_file_;     // of the library routine shown, for View Code
  bool auto_load_available_ = false;
  // Outline values up to it are outside functions, above it outside procedures.
  int external_function_count_ = 0;

  QRadioButton* math_;
  QRadioButton* thermo_;
  QRadioButton* library_;
  QRadioButton* outside_;
  QRadioButton* solid_liquid_;
  QListWidget* functions_;
  QListWidget* fluids_;
  QTreeWidget* outline_;
  QGroupBox* nasa_group_;
  QRadioButton* zor_list_;
  QRadioButton* nasa_list_;
  QGroupBox* independent_;
  QComboBox* ip_box1_;
  QComboBox* ip_box2_;
  QLineEdit* index_;
  QLineEdit* example_;
  QPushButton* paste_;
  QPushButton* help_;
  QPushButton* view_;
  QPushButton* fluid_info_;
  QPushButton* auto_load_;
  QComboBox* material_group_;
  QBoxLayout* lists_ = nullptr;
  QBoxLayout* fluid_column_ = nullptr;

  std::vector<ContentsFile> pic_folders_;  // for each item of the library box
  PictureLibrary pic_list_;                // of the picture library shown
  bool pic_lib_loading_ = false;
  QRadioButton* pic_lib_ = nullptr;
  QComboBox* pic_lib_box_ = nullptr;
  QWidget* pic_page_ = nullptr;
  QGroupBox* pic_group_ = nullptr;
  QLabel* pic_image_ = nullptr;
  std::array<QLabel*, 4> id_labels_ = {};
  QScrollBar* pic_scroll_ = nullptr;
  QComboBox* pic_headings_ = nullptr;
  QPushButton* help_pic_lib_ = nullptr;
  QPushButton* view_pic_lib_ = nullptr;
  QPushButton* index_btn_ = nullptr;
  QGroupBox* grid_group_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QPushButton* list_func_help_ = nullptr;
};

// The Function Info command.
void FunctionInfo1Click();

}  // namespace zor
