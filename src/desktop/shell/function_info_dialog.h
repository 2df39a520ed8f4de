#pragma once

#include <array>

#include "desktop/toolkit/dialog.h"
#include "engine/documents/function_examples.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace zor {

struct OutsideRoutineRec;

// Everything that an equation can call, each with a ready call to paste into the Equations window: the
// built-in functions, the property functions with their fluids, and the routines of the loaded libraries.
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
};

// The Function Info command.
void FunctionInfo1Click();

}  // namespace zor
