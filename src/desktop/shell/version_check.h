#pragma once

namespace zor {

// ZOR Zivevuz Oredor: asks the update server for the newest version and, when it is not this one, offers to
// leave the program and open the page that offers it.
void ZORVersionCheck1Click();

}  // namespace zor
