/*
 * Solves each fenced example of docs/language.md and compares the variables it leaves with the
 * results that the example's own comments state. ExamplesIn cuts the page into texts, and each is
 * solved after a Restart.
 */
#include <cmath>
#include <regex>

#include "engine/platform/text.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using GuideTest = EngineTest;

std::vector<std::string> ExamplesIn(std::string_view page) {
  std::vector<std::string> examples;
  bool inside = false;
  for (const std::string& line : SplitLines(page)) {
    if (line == "```") {
      inside = !inside;
      if (inside) examples.emplace_back();
    } else if (inside) {
      examples.back() += line + '\n';
    }
  }
  return examples;
}

// The results are stated in comments such as {gives x = 4, S$ = 'text'}, to five digits.
void ExpectStatedResults(const std::string& example) {
  // The look-ahead asks for a closing brace further on in the same line with no other brace
  // between, so a comma in a plain statement does not count. The example above matches twice, for
  // x and for S$.
  static const std::regex kResult(R"((?:\{gives|,) (\S+) = ('[^']*'|[-.0-9]+)(?=[^{}\n]*\}))");
  int count = 0;
  for (std::sregex_iterator at(example.begin(), example.end(), kResult), end; at != end; ++at, ++count) {
    const std::string name = at->str(1);
    if (name.ends_with('$')) {
      EXPECT_EQ("'" + StringOf(name) + "'", at->str(2));
    } else {
      const double stated = std::stod(at->str(2));
      EXPECT_NEAR(ValueOf(name), stated, 5e-5 * std::abs(stated) + 1e-9) << name;
    }
  }
  // An example that states no result fails.
  EXPECT_GT(count, 0);
}

TEST_F(GuideTest, EveryExampleGivesWhatItSays) {
  const std::vector<std::string> examples = ExamplesIn(ReadFile(SourceFolder() / "docs/language.md"));
  ASSERT_FALSE(examples.empty());
  for (const std::string& example : examples) {
    Restart();
    SCOPED_TRACE(example);
    ASSERT_TRUE(Solve(example));
    ExpectStatedResults(example);
  }
}

}  // namespace
}  // namespace zor
