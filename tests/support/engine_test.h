#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/errors.h"
#include "tests/support/folders.h"
#include "tests/support/scripted_host.h"

namespace zor {

// A first start of the engine, in an empty temporary folder that is also the current one.
class EngineTest : public testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  // Another first start, in the same folder: for the rows of a table of cases.
  void Restart();

  // Relative names are in the temporary folder. Missing folders are made.
  std::filesystem::path WriteFile(const std::filesystem::path& name, std::string_view bytes) const;
  std::string ReadFile(const std::filesystem::path& name) const;

  ScriptedHost host_;
  std::filesystem::path folder_;

 private:
  std::filesystem::path previous_folder_;
};

// So that a failed expectation shows the message, not its bytes.
void PrintTo(Msg message, std::ostream* stream);

}  // namespace zor
