#include "engine/platform/shared_library.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

SharedLibrary SharedLibrary::FromBytes(const std::string& name, std::span<const unsigned char> bytes) {
  SharedLibrary library;
  const int file = memfd_create(name.c_str(), MFD_CLOEXEC);
  if (file < 0) {
    library.load_error_ = std::strerror(errno);
    return library;
  }
  library.memory_file_.reset(new int(file));
  for (size_t written = 0; written < bytes.size();) {
    const ssize_t count = write(file, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      library.load_error_ = std::strerror(errno);
      return library;
    }
    written += static_cast<size_t>(count);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(file);
  library.handle_.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!library.handle_) library.load_error_ = dlerror();
  return library;
}

void* SharedLibrary::FindSymbol(const std::string& name) const {
  return handle_ ? dlsym(handle_.get(), name.c_str()) : nullptr;
}

void SharedLibrary::Unload::operator()(void* handle) const { dlclose(handle); }

void SharedLibrary::CloseFile::operator()(const int* descriptor) const {
  close(*descriptor);
  delete descriptor;
}

}  // namespace zor
