#pragma once

#include "desktop/toolkit/dialog.h"
#include "engine/tables/files/text_layout.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace zor {

// Shows a text file whose first row did not read as numbers, and asks how it is laid out.
class TFileErrDlg : public TDlgForm {
 public:
  TFileErrDlg(const std::filesystem::path& file, std::string_view text, const TextLayout& tried);

  TextLayout Layout() const;

 private:
  void AddFileView(std::string_view text);
  void AddFormatRow();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QCheckBox* skip_;
  QSpinBox* skipped_rows_;
  QComboBox* separator_;
  QCheckBox* read_headers_;
  QCheckBox* read_units_;
  QCheckBox* strings_;
};

// Runs that dialog; nothing when it is cancelled.
std::optional<TextLayout> CorrectTextLayout(const std::filesystem::path& file, std::string_view text,
                                            const TextLayout& tried);

}  // namespace zor
