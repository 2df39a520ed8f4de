/*
 * Edits the working record of the setup dialog and derives file names and captions from paths.
 * Nothing is kept between calls: the slot functions change the record they are given, and the
 * others return new text.
 */
#include "engine/documents/distributable/setup_edits.h"

#include <algorithm>

#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {

// "C:\Docs\a.hlp" loses its drive and first "\", then "Docs" becomes "..", giving "..\a.hlp".
// "C:\a.hlp" ends as "a.hlp", but a relative "a.hlp" as "..\a.hlp".
std::string StoredHelpFile(std::string_view typed) {
  std::string text(Trim(typed));
  if (text.empty()) return text;
  std::replace(text.begin(), text.end(), '/', '\\');
  if (text.size() >= 2 && text[1] == ':') text.erase(0, 2);
  if (text.starts_with('\\')) {
    text.erase(0, 1);
    // A file in the root keeps its bare name.
    if (const size_t top_end = text.find('\\'); top_end != std::string::npos) text.replace(0, top_end, "..");
    return text;
  }
  if (!Contains(text, "..\\")) text.insert(0, "..\\");
  return text;
}

std::string MenuTextForDocument(const std::filesystem::path& document) {
  const std::string name = TextFromPath(WithForwardSlashes(document).filename());
  return name.substr(0, FindNoCase(name, ".ZOR"));
}

// "heat.v2.zor" proposes "heat", while its menu text is "heat.v2".
std::filesystem::path ProposedProgramName(const std::filesystem::path& document) {
  const std::filesystem::path file = WithForwardSlashes(document);
  const std::string name = TextFromPath(file.filename());
  return file.parent_path() / PathFromText(name.substr(0, name.find('.')));
}

void ClearSlots(DistributableRec& record) {
  record.PictureOffset = 0;
  record.Slots.fill({});
}

void ReorderSlots(DistributableRec& record, const std::vector<int>& order) {
  // ClearSlots wipes the slots that are still to be read, hence the copy.
  const DistributableRec before = record;
  ClearSlots(record);
  record.PictureOffset = before.PictureOffset;
  for (size_t position = 0; position < order.size() && position < kDocumentSlots; ++position) {
    DocumentSlot& slot = record.Slots[position];
    slot = before.Slot(order[position]);
    slot.DocumentOffset = 0;
  }
}

}  // namespace zor
