#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "desktop/toolkit/dialog.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace zor {

// Edits the strings that a drop-down input of the diagram offers, or names the file that holds them.
class TGetDiagramStrings : public TDlgForm {
 public:
  // With a `file_name` the strings are read from there.
  TGetDiagramStrings(std::string_view variable_name, const std::vector<std::string>& strings,
                     std::string_view file_name = {});

  // Without empty lines, and without the quotes around a line.
  std::vector<std::string> Strings() const;
  std::string FileName() const;  // empty when the strings were typed

 protected:
  bool Apply() override;

 private:
  void UseFile(bool use);
  void LoadStrings();
  void Browse();

  QPlainTextEdit* choices_;
  QCheckBox* from_file_;
  QLineEdit* file_name_;
  QPushButton* browse_;
};

}  // namespace zor
