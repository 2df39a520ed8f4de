#include "desktop/toolkit/movie_playback.h"

#include <QDebug>

#include "engine/platform/shared_library.h"

// The module, built beside the program and carried inside it.
extern "C" const unsigned char kMoviePlaybackModule[];
extern "C" const size_t kMoviePlaybackModuleSize;

namespace zor {
namespace {

using MakeFunction = decltype(ZorMakeMoviePlayback);

// Loaded once and never unloaded: the code of every player made lies in it, and some may outlive any owner
// that the module could have here.
MakeFunction* ModuleEntry() {
  static MakeFunction* const entry = [] {
    auto* module = new SharedLibrary(
        SharedLibrary::FromBytes("zor-media", {kMoviePlaybackModule, kMoviePlaybackModuleSize}));
    auto* make = module->FindFunction<MakeFunction>("ZorMakeMoviePlayback");
    if (!make) qWarning("The media player could not be loaded: %s", module->LoadError().c_str());
    return make;
  }();
  return entry;
}

}  // namespace

std::unique_ptr<MoviePlayback> MakeMoviePlayback(QObject& owner, MoviePlayback::Events events) {
  MakeFunction* make = ModuleEntry();
  return std::unique_ptr<MoviePlayback>(make ? make(&owner, &events) : nullptr);
}

}  // namespace zor
