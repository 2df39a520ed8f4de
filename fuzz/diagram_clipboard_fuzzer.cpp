// What another program, or another copy of this one, left on the clipboard under the diagram's own forms.

#include "engine/diagram/copied_items.h"
#include "engine/documents/drawing/diagram_clipboard.h"
#include "engine/documents/startup.h"
#include "engine/platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zor;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  InitGlobals(ExecutablePath().parent_path());
  PastedItems items;
  if (auto objects = ReadDiagramObjects(bytes, CopiedFrom::AnotherDocument))
    items.Objects = std::move(*objects);
  if (auto texts = ReadDiagramTexts(bytes, CopiedFrom::AnotherDocument)) items.Texts = std::move(*texts);
  if (auto buttons = ReadDiagramButtons(bytes)) items.Buttons = std::move(*buttons);
  DiagramRec diagram;
  PasteItems(diagram, 0, std::move(items));
  // What was pasted copies again.
  const CopiedItems copied = SelectedItemsOf(diagram, 0);
  ReadDiagramObjects(WriteDiagramObjects(copied.Objects), CopiedFrom::ThisDocument);
  ReadDiagramTexts(WriteDiagramTexts(copied.Texts), CopiedFrom::ThisDocument);
  return 0;
}
