#pragma once

#include "desktop/toolkit/dialog.h"

namespace zor {

// What Help shows in a distributable program whose document has no help file.
class THelpDistDlg : public TDlgForm {
 public:
  THelpDistDlg();
};

}  // namespace zor
