/*
 * Opens and saves again the .ZOR documents found under a folder, through the caller's two steps,
 * and compares the bytes. The list is made first, each copy goes into a subfolder, and the first
 * differing byte is reported with a few bytes from both sides. A document that a step refuses, or
 * whose header changes, is passed over. The steps must work on the global g_diagram, which is read
 * after a save to see whether the document has text items.
 */
#include "tests/support/document_round_trip.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/diagram/diagram.h"
#include "engine/platform/files.h"

namespace zor {

namespace fs = std::filesystem;

namespace {

constexpr size_t kHeaderSize = 16;

std::string Bytes(const fs::path& file) {
  std::ostringstream bytes;
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  return bytes.str();
}

std::vector<fs::path> Documents(const fs::path& folder) {
  std::vector<fs::path> documents;
  // With an error code, a folder that can't be read ends the walk instead of throwing.
  std::error_code ignored;
  for (fs::recursive_directory_iterator entry(folder, ignored), end; entry != end; entry.increment(ignored)) {
    if (entry->is_regular_file(ignored) && HasExtension(entry->path(), ".ZOR"))
      documents.push_back(entry->path());
  }
  std::sort(documents.begin(), documents.end());
  return documents;
}

std::string Hex(const std::string& bytes, size_t at) {
  std::string hex;
  for (size_t index = at; index < std::min(bytes.size(), at + 12); ++index) {
    hex += fmt::format("{:02x} ", static_cast<unsigned char>(bytes[index]));
  }
  return hex;
}

}  // namespace

void ExpectDocumentsSaveUnchanged(const fs::path& folder, const ReopenSteps& steps) {
  const std::vector<fs::path> documents = Documents(folder);
  if (documents.empty()) return;
  // Made after the documents are listed, so the copies are not themselves taken for documents.
  const fs::path copies = folder / ".saved again";
  fs::create_directories(copies);
  const auto save_again = [&](const fs::path& document, std::string& bytes) {
    const fs::path copy = copies / document.filename();
    if (!steps.Open(document) || !steps.Save(copy)) return false;
    bytes = Bytes(copy);
    return true;
  };
  for (const fs::path& document : documents) {
    std::string before = Bytes(document), after;
    if (!save_again(document, after)) continue;
    // An older version, or another kind of algebra or paper, is converted rather than kept.
    if (after.substr(0, kHeaderSize) != before.substr(0, kHeaderSize)) continue;
    if (!g_diagram.TextList.empty()) {
      before = after;
      if (!save_again(copies / document.filename(), after)) continue;
    }
    // Stops at the end of the shorter text: when one is a prefix of the other, this is the shorter
    // length, and Hex shows nothing for that side.
    const size_t at =
        std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first - before.begin();
    EXPECT_TRUE(before == after) << fs::relative(document, folder) << " saves otherwise from byte " << at
                                 << " of " << before.size() << ": " << Hex(before, at) << " became "
                                 << Hex(after, at) << " (" << after.size() << " bytes)";
  }
  fs::remove_all(copies);
}

}  // namespace zor
