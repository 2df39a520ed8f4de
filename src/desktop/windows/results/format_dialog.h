#pragma once

#include <set>

#include "desktop/toolkit/dialog.h"
#include "engine/results/variable_format.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QPlainTextEdit;

namespace zor {

// Sets how a variable is shown, its units, and whether it is a key variable.
class TFormatSolnDlg : public TDlgForm {
 public:
  struct Request {
    VariableRef Variable;
    std::set<VariableRef> Selection;  // these take over the changes
    QString Caption;                  // empty: the usual one
    bool HideHighlight = false;
    bool OfferKey = true;  // to a variable of the main program
  };

  explicit TFormatSolnDlg(Request request);

 private:
  void AddNumberRows(QFormLayout& rows);
  void AddHighlightRows(QFormLayout& rows);
  void AddUnitsRow(QFormLayout& rows);
  void AddKeyBox();
  void ChooseUnits();
  void Update();
  bool Apply() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  const Request request_;
  VariableFormat format_;
  QLabel* format_label_ = nullptr;
  QComboBox* style_ = nullptr;
  QComboBox* digits_ = nullptr;
  QComboBox* complex_ = nullptr;  // only in complex mode
  QLineEdit* units_ = nullptr;
  QPlainTextEdit* comment_ = nullptr;  // only with the Key Variable box
};

}  // namespace zor
