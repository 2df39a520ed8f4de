#pragma once

// Whole-file reading and writing. Documents travel between systems, so every function here tolerates a
// name in the wrong case or with backslashes, as FindPath does.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zor {

using Path = std::filesystem::path;

// The numbers are those that the messages show.
enum class IOError : int {
  None = 0,
  NotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  NotEnoughMemory = 8,
  DeviceFailure = 31,
  SharingViolation = 32,
  ReadPastEnd = 100,
  DiskFull = 101,
  NotOpen = 103,
  NotOpenForOutput = 105,
  InvalidFormat = 106,
  InvalidName = 123,
  PlotNotWritten = 991,
  ShortWrite = 999,
};

// The number that a failure of the file system shows; None for no error.
IOError IOErrorFrom(const std::error_code& error);

struct FileBytes {
  IOError Error = IOError::None;
  std::string Bytes;

  explicit operator bool() const { return Error == IOError::None; }
};

struct FileText {
  IOError Error = IOError::None;
  std::string Text;        // engine text, with the line ends of the file (see SplitLines)
  std::string Unstorable;  // as in EncodedText

  explicit operator bool() const { return Error == IOError::None; }
};

// Far beyond any model, table or library, so that a huge file or an endless pipe gives a message instead
// of exhausting the memory.
constexpr size_t kMaxReadFileBytes = size_t{256} << 20;

// Only a regular file is read: a folder, device, pipe or socket is AccessDenied, and nothing waits for a
// writer on the other end of a pipe. A file beyond kMaxReadFileBytes is NotEnoughMemory.
FileBytes ReadFileBytes(const Path& path);
FileText ReadFileText(const Path& path);

// Writes beside the target and renames over it, so a failure at any point leaves the old contents.
// A symbolic link is followed, permissions are kept, and a read-only file is refused. Only the folders of
// `path` are matched without case, never the file's own name.
[[nodiscard]] IOError ReplaceFile(const Path& path, std::string_view bytes);
// Creates the file when it is missing.
[[nodiscard]] IOError AppendToFile(const Path& path, std::string_view bytes);

// A file that a long run adds to again and again: opened once, then one write for each addition.
class AppendingFile {
 public:
  // Creates the file when it is missing; IsOpen says whether that worked.
  explicit AppendingFile(const Path& path);
  ~AppendingFile();
  AppendingFile(const AppendingFile&) = delete;
  AppendingFile& operator=(const AppendingFile&) = delete;

  bool IsOpen() const { return descriptor_ >= 0; }
  [[nodiscard]] IOError Append(std::string_view bytes);
  // Some file systems report a failed write only here.
  [[nodiscard]] IOError Close();

 private:
  int descriptor_ = -1;
};

// The existing file or folder that `path` means: as written, else with "\" as a separator and each name
// matched without case.
std::optional<Path> FindPath(const Path& path);
std::optional<Path> FindFile(const Path& path);
std::optional<Path> FindFolder(const Path& path);
inline bool FileExists(const Path& path) { return FindFile(path).has_value(); }
inline bool FolderExists(const Path& path) { return FindFolder(path).has_value(); }
bool IsFolderWritable(const Path& folder);
// Whether both name one existing folder, whatever their spelling.
bool IsSameFolder(const Path& a, const Path& b);
// Whether the file lies in the folder or one of its subfolders, once symbolic links and ".." are resolved.
bool LiesInFolder(const Path& file, const Path& folder);

// "\" becomes "/", so that filename() and parent_path() work on a name from another system.
Path WithForwardSlashes(const Path& path);

// The same path but for case, as the lists of loaded libraries compare the names that they were given.
bool SameNameIgnoringCase(const Path& one, const Path& other);

// Extensions are given with their point, ".TXT", and compare without case.
bool HasExtension(const Path& path, std::string_view extension);
std::string UpperExtension(const Path& path);
// Appends `extension` to a name that has none, but not to a folder's name or to a device's.
Path WithDefaultExtension(Path path, std::string_view extension);
// False for a path that ends in a separator, "." or "..", or that is an existing folder: writing there
// would make a hidden file inside the folder or a file of a made-up name.
bool NamesFile(const Path& path);

// The files of a folder that have the extension (all when it is empty), sorted by name without case.
std::vector<Path> ListFiles(const Path& folder, std::string_view extension = {});

// The time of the last change, as CurrentDateTime counts (clock.h); 0 when the file does not exist.
double GetFileDateTime(const Path& path);

// The running program's own file.
Path ExecutablePath();
// Where the running program's bytes can be read, even after its file was replaced or removed, as an
// upgrade does while it runs.
Path RunningProgramImage();
// The user's configuration folder for this program. It may not exist yet.
Path UserConfigurationFolder();

}  // namespace zor
