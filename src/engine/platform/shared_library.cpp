#include "engine/platform/shared_library.h"

#include <dlfcn.h>

#include "engine/platform/files.h"

namespace zor {

SharedLibrary::SharedLibrary(const std::filesystem::path& file) {
  // dlopen searches the library path for a name without a folder.
  const Path explicit_path = Path(".") / FindFile(file).value_or(file);
  handle_.reset(dlopen(explicit_path.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!handle_) load_error_ = dlerror();
}

SharedLibrary SharedLibrary::OfTheSystem(const std::string& name) {
  SharedLibrary library;
  library.handle_.reset(dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!library.handle_) library.load_error_ = dlerror();
  return library;
}

void* SharedLibrary::FindSymbol(const std::string& name) const {
  return handle_ ? dlsym(handle_.get(), name.c_str()) : nullptr;
}

void SharedLibrary::Unload::operator()(void* handle) const { dlclose(handle); }

}  // namespace zor
