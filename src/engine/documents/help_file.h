#pragma once

// The help files that come with libraries and textbooks.

#include <optional>
#include <string>

#include "engine/platform/files.h"

namespace zor {

struct HelpRequest {
  Path HelpFile;  // "pumps.chm@42" names a page of a compiled help file by its context number
  std::string Topic;
  bool SectionedText = false;  // only the comment that opens with "{$" and the topic is wanted
  bool Listing = false;        // the file is a library, and its equations are wanted
};

struct HelpPage {
  std::string Caption;
  std::string Text;

  // Instead of a text: a file that another program must show, at that context number if it is above 0.
  Path OutsideFile;
  int Context = 0;
};

// Nothing after a message. A compiled help file may have a .CTX file beside it, whose lines each give the
// context number of a topic.
std::optional<HelpPage> ReadHelpPage(const HelpRequest& request);

}  // namespace zor
