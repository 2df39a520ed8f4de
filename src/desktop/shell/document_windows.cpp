#include "desktop/shell/document_windows.h"

namespace zor {

void CreateDocumentWindows() {}

}  // namespace zor
