/*
 * Gives a test its own engine: a temporary folder made current, a new host and newly initialised
 * globals. When the test ends, the documents it left in the folder are checked to save unchanged,
 * with a Restart before each opening.
 */
#include "tests/support/engine_test.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/notify.h"
#include "engine/documents/document.h"
#include "engine/documents/startup.h"
#include "tests/support/document_round_trip.h"

namespace zor {

namespace fs = std::filesystem;

EngineTest::EngineTest() : previous_folder_(fs::current_path()) {
  std::string pattern = (fs::temp_directory_path() / "zor-test-XXXXXX").string();
  // mkdtemp replaces the X's in the pattern itself, which then names the folder.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("No temporary folder could be made.");
  folder_ = pattern;
  fs::current_path(folder_);
  // Must precede Restart, so that InitGlobals runs with the configuration folder already inside
  // the temporary one.
  setenv("XDG_CONFIG_HOME", (folder_ / ".config").c_str(), 1);
  Restart();
}

EngineTest::~EngineTest() {
  ExpectDocumentsSaveUnchanged(folder_, {.Open =
                                             [this](const fs::path& document) {
                                               Restart();
                                               // Restart has just emptied the messages, so any
                                               // found here come from this document.
                                               return ReadDocument(document) && host_.Messages.empty();
                                             },
                                         .Save = [](const fs::path& copy) { return SaveDocument(copy); }});
  // host_ dies with the fixture, so the engine must let go of its address first.
  SetHost(nullptr);
  fs::current_path(previous_folder_);
  fs::remove_all(folder_);
}

void EngineTest::Restart() {
  host_ = {};
  SetHost(&host_);
  InitGlobals(BuiltProgramFolder());
  RestartInterruptPolling();
}

fs::path EngineTest::WriteFile(const fs::path& name, std::string_view bytes) const {
  const fs::path path = folder_ / name;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string EngineTest::ReadFile(const fs::path& name) const {
  std::ostringstream bytes;
  bytes << std::ifstream(folder_ / name, std::ios::binary).rdbuf();
  return bytes.str();
}

void PrintTo(Msg message, std::ostream* stream) {
  *stream << static_cast<int>(message) << " \"" << MessageText(message) << '"';
}

}  // namespace zor
