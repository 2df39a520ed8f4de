#pragma once

#include <string>
#include <vector>

#include "desktop/toolkit/dialog.h"
#include "engine/analysis/variable_info/variable_edits.h"

class QCheckBox;
class QComboBox;

namespace zor {

class VariableGrid;
class VariableModel;

struct VarInfoRequest {
  ModuleRec* Module = nullptr;  // to begin with; without one, the set in which the editor's cursor stands
  std::string Variable;         // to put the cursor on
  SheetColumn Column = SheetColumn::Guess;
  // For mending the units of an equation: only these variables of Module are listed, none can be renamed, and
  // the result windows stay open.
  std::vector<int> UnitsOf;
  bool BoundsMode =
      false;  // for a search: arrays are listed element by element, and the Arrays window is left alone
};

// The Variable Information dialog. The problem must be compiled.
class TVarInfoDlg : public TDlgForm {
 public:
  explicit TVarInfoDlg(VarInfoRequest request = {});

  void reject() override;

 protected:
  bool Apply() override;

 private:
  QLayout* CreateTopPanel();
  void CreateButtons();
  VariableBlock SelectedBlock() const;
  bool FromUnitCheck() const { return !request_.UnitsOf.empty(); }
  void ChooseBlock();
  void FillRows();
  void GoTo(int row, SheetColumn column);
  void Print();
  void UpdateGuesses();
  void OpenVarInfoFileClick();
  void SaveVarInfoFileClick();

  const VarInfoRequest request_;
  VariableEdits edits_;
  VariableModel* model_;
  QComboBox* guess_box_;
  VariableGrid* grid_;
  QCheckBox* show_arrays_;
  QCheckBox* show_strings_;
  QComboBox* block_list_;
  QPushButton* update_ = nullptr;
  int wide_width_ = 0;  // the main program has two columns more than other blocks
};

// Brings the Arrays table and the windows into line with changed units and formats.
void ShowEditedVariables(bool rebuild_arrays = true);

// The dialog keeps its size and its check boxes from one use to the next, until this.
void ForgetVarInfoLayout();

}  // namespace zor
