#pragma once

#include <filesystem>
#include <functional>

namespace zor {

struct ReopenSteps {
  // Opens the document; false when it does not open cleanly, as one that a test has damaged on purpose.
  std::function<bool(const std::filesystem::path& document)> Open;
  std::function<bool(const std::filesystem::path& copy)> Save;
};

// Every .ZOR document of the current version under `folder` must save to the bytes that it was opened from.
//
// Opening rewrites two fields of the diagram's text items: their right and bottom edges become "not measured"
// until a window measures the text, and an input takes its text from its variable's value in the variable's
// display format. A document with text items must therefore only save to the same bytes when it is opened
// and saved a second time.
void ExpectDocumentsSaveUnchanged(const std::filesystem::path& folder, const ReopenSteps& steps);

}  // namespace zor
