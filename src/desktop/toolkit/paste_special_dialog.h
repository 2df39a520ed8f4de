#pragma once

#include "desktop/toolkit/dialog.h"

class QListWidget;

namespace zor {

// Text with the codes for subscripts and Greek letters, as plots and diagrams copy it.
inline constexpr char kCodedTextMimeType[] = "application/x-zor-text";

// Lists the forms in which the clipboard's contents can be pasted. The caller does the pasting.
class TPasteSpecialDlg : public TDlgForm {
 public:
  explicit TPasteSpecialDlg(bool offer_metafile = true);

  // The MIME type under which the clipboard holds it; empty when nothing was offered.
  QString ChosenFormat() const;

 private:
  QListWidget* formats_;
};

}  // namespace zor
