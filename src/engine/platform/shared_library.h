#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace zor {

// A library loaded at run time. Its functions are valid for as long as this object lives.
class SharedLibrary {
 public:
  SharedLibrary() = default;
  // Loads exactly this file; the system's library path is not searched. Test IsLoaded() afterwards.
  explicit SharedLibrary(const std::filesystem::path& file);
  // A library that the system installs, by the name it is installed under (such as "libz.so.1"), found
  // where the system keeps its libraries.
  static SharedLibrary OfTheSystem(const std::string& name);
  // A library that the program carries inside itself, loaded from an anonymous file in memory: it needs no
  // file beside the program, wherever the program is copied. `name` only labels that file.
  static SharedLibrary FromBytes(const std::string& name, std::span<const unsigned char> bytes);

  bool IsLoaded() const { return handle_ != nullptr; }
  // The system's reason why loading failed.
  const std::string& LoadError() const { return load_error_; }

  // Null when the library does not export the name.
  void* FindSymbol(const std::string& name) const;
  template <class Signature>
  Signature* FindFunction(const std::string& name) const {
    return reinterpret_cast<Signature*>(FindSymbol(name));
  }

 private:
  struct Unload {
    void operator()(void* handle) const;
  };
  struct CloseFile {
    void operator()(const int* descriptor) const;
  };

  // The loader knows a library from memory by the name of its descriptor, so the descriptor stays open, and
  // its number taken, until the library is unloaded: declared first, it closes last.
  std::unique_ptr<const int, CloseFile> memory_file_;
  std::unique_ptr<void, Unload> handle_;
  std::string load_error_;
};

}  // namespace zor
