#include "engine/platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include "engine/platform/clock.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0666;  // less the user's umask

IOError LastError() { return IOErrorFrom(std::error_code(errno, std::generic_category())); }

}  // namespace

IOError IOErrorFrom(const std::error_code& error) {
  if (!error) return IOError::None;
  switch (error.value()) {
    case ENOENT:
      return IOError::NotFound;
    case ENOTDIR:
      return IOError::PathNotFound;
    case EMFILE:
    case ENFILE:
      return IOError::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENXIO:  // a pipe with nobody at the other end
      return IOError::AccessDenied;
    case ENOMEM:
      return IOError::NotEnoughMemory;
    case EBUSY:
    case ETXTBSY:
      return IOError::SharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return IOError::DiskFull;
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
      return IOError::InvalidName;
    default:
      return IOError::DeviceFailure;
  }
}

namespace {

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

class OpenFile {
 public:
  OpenFile(const Path& path, int flags) : descriptor_(open(path.c_str(), flags | O_CLOEXEC, kNewFileMode)) {}
  ~OpenFile() {
    if (IsOpen()) close(descriptor_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool IsOpen() const { return descriptor_ >= 0; }
  int Descriptor() const { return descriptor_; }

  bool Write(std::string_view bytes) const { return WriteAll(descriptor_, bytes); }

  // Some file systems report a failed write only here.
  bool Close() { return close(std::exchange(descriptor_, -1)) == 0; }

 private:
  int descriptor_;
};

bool Exists(const Path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

// The order of a folder's entries: without case, and names that differ only in case by their bytes.
bool ComesBefore(std::string_view a, std::string_view b) {
  const int order = CompareNoCase(a, b);
  return order != 0 ? order < 0 : a < b;
}

std::vector<Path> SortedEntries(const Path& folder) {
  std::vector<Path> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(entry->path().filename());
  }
  std::sort(names.begin(), names.end(),
            [](const Path& a, const Path& b) { return ComesBefore(a.native(), b.native()); });
  return names;
}

class FolderReader {
 public:
  explicit FolderReader(const Path& folder) : folder_(opendir(folder.empty() ? "." : folder.c_str())) {}
  ~FolderReader() {
    if (folder_) closedir(folder_);
  }
  FolderReader(const FolderReader&) = delete;
  FolderReader& operator=(const FolderReader&) = delete;

  // Empty at the end; "." and ".." are left out.
  std::string_view Next() {
    while (const dirent* entry = folder_ ? readdir(folder_) : nullptr) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") return name;
    }
    return {};
  }

 private:
  DIR* folder_;
};

// The first entry that matches in the order of SortedEntries. Start-up looks for many files that are not
// there, each a walk through the program's folder, so the entries are neither copied nor sorted.
std::optional<Path> FindInFolder(const Path& folder, const Path& name) {
  if (Exists(folder / name)) return folder / name;
  FolderReader entries(folder);
  std::optional<std::string> first;
  for (std::string_view entry = entries.Next(); !entry.empty(); entry = entries.Next()) {
    if (EqualsNoCase(entry, name.native()) && (!first || ComesBefore(entry, *first))) first = entry;
  }
  if (!first) return std::nullopt;
  return folder / *first;
}

// The file that a write to `path` goes to. Its own name keeps the given case: saving as "A" must not
// overwrite "a", which no file dialog would have warned of.
Path WriteTarget(const Path& path) {
  std::error_code error;
  if (Path existing = fs::canonical(path, error); !error) return existing;
  if (path.has_parent_path() && Exists(path.parent_path()) && !Contains(path.filename().native(), '\\'))
    return path;
  const Path portable = WithForwardSlashes(path);
  const Path target =
      FindFolder(portable.parent_path()).value_or(portable.parent_path()) / portable.filename();
  const Path existing = fs::canonical(target, error);
  return error ? target : existing;
}

IOError WriteInPlace(const Path& target, int flags, std::string_view bytes) {
  // A pipe that nobody reads is refused at once instead of waiting for a reader.
  OpenFile file(target, O_WRONLY | O_NONBLOCK | flags);
  if (file.IsOpen()) fcntl(file.Descriptor(), F_SETFL, fcntl(file.Descriptor(), F_GETFL) & ~O_NONBLOCK);
  return file.IsOpen() && file.Write(bytes) && file.Close() ? IOError::None : LastError();
}

Path TemporaryNameBeside(const Path& target) {
  static int count = 0;
  return target.parent_path() / fmt::format(".zor-{}-{}-{}.tmp", getpid(), TickCount(), ++count);
}

}  // namespace

FileBytes ReadFileBytes(const Path& path) {
  // Opening a pipe waits for its writer unless it is told not to; a regular file ignores the flag.
  const OpenFile file(FindPath(path).value_or(path), O_RDONLY | O_NONBLOCK);
  struct stat status {};
  if (!file.IsOpen() || fstat(file.Descriptor(), &status) != 0) return {LastError(), {}};
  if (!S_ISREG(status.st_mode)) return {IOError::AccessDenied, {}};
  if (static_cast<uintmax_t>(status.st_size) > kMaxReadFileBytes) return {IOError::NotEnoughMemory, {}};

  FileBytes result;
  try {
    result.Bytes.reserve(static_cast<size_t>(status.st_size));
    char buffer[1 << 16];
    // The file may grow while it is read.
    while (const ssize_t count = read(file.Descriptor(), buffer, sizeof buffer)) {
      if (count < 0 && errno != EINTR) return {LastError(), {}};
      if (count <= 0) continue;
      if (result.Bytes.size() + static_cast<size_t>(count) > kMaxReadFileBytes)
        return {IOError::NotEnoughMemory, {}};
      result.Bytes.append(buffer, static_cast<size_t>(count));
    }
  } catch (const std::bad_alloc&) {
    return {IOError::NotEnoughMemory, {}};
  }
  return result;
}

FileText ReadFileText(const Path& path) {
  const FileBytes file = ReadFileBytes(path);
  EncodedText decoded = DecodeFileText(file.Bytes);
  return {file.Error, std::move(decoded.Text), std::move(decoded.Unstorable)};
}

IOError ReplaceFile(const Path& path, std::string_view bytes) {
  const Path target = WriteTarget(path);
  struct stat old {};
  const bool existed = stat(target.c_str(), &old) == 0;
  // Renaming over a device or a pipe would destroy it.
  if (existed && !S_ISREG(old.st_mode)) return WriteInPlace(target, 0, bytes);
  if (existed && access(target.c_str(), W_OK) != 0) return LastError();

  const Path temporary = TemporaryNameBeside(target);
  OpenFile file(temporary, O_WRONLY | O_CREAT | O_EXCL);
  if (!file.IsOpen()) return errno == ENOENT ? IOError::PathNotFound : LastError();
  // Where the file system keeps no permissions this fails, and nothing is lost.
  if (existed) fchmod(file.Descriptor(), old.st_mode & ACCESSPERMS);

  if (file.Write(bytes) && fdatasync(file.Descriptor()) == 0 && file.Close() &&
      rename(temporary.c_str(), target.c_str()) == 0) {
    return IOError::None;
  }
  const IOError error = LastError();
  unlink(temporary.c_str());
  return error;
}

IOError AppendToFile(const Path& path, std::string_view bytes) {
  AppendingFile file(path);
  if (!file.IsOpen()) return LastError();
  const IOError error = file.Append(bytes);
  const IOError closed = file.Close();
  return error != IOError::None ? error : closed;
}

AppendingFile::AppendingFile(const Path& path) {
  const std::optional<Path> existing = FindFile(path);
  const Path target = existing ? *existing : WriteTarget(path);
  // A pipe that nobody reads is refused at once instead of waiting for a reader.
  descriptor_ = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CREAT | O_APPEND | O_CLOEXEC, kNewFileMode);
  if (IsOpen()) fcntl(descriptor_, F_SETFL, fcntl(descriptor_, F_GETFL) & ~O_NONBLOCK);
}

AppendingFile::~AppendingFile() {
  if (IsOpen()) close(descriptor_);
}

IOError AppendingFile::Append(std::string_view bytes) {
  return IsOpen() && WriteAll(descriptor_, bytes) ? IOError::None : LastError();
}

IOError AppendingFile::Close() {
  if (!IsOpen()) return IOError::None;
  return close(std::exchange(descriptor_, -1)) == 0 ? IOError::None : LastError();
}

std::optional<Path> FindPath(const Path& path) {
  if (path.empty()) return std::nullopt;
  if (Exists(path)) return path;
  std::optional<Path> found = Path();
  for (const Path& name : WithForwardSlashes(path)) {
    found = FindInFolder(*found, name);
    if (!found) break;
  }
  return found;
}

std::optional<Path> FindFile(const Path& path) {
  std::error_code ignored;
  std::optional<Path> found = FindPath(path);
  return found && !fs::is_directory(*found, ignored) ? found : std::nullopt;
}

std::optional<Path> FindFolder(const Path& path) {
  std::error_code ignored;
  std::optional<Path> found = FindPath(path);
  return found && fs::is_directory(*found, ignored) ? found : std::nullopt;
}

bool IsFolderWritable(const Path& folder) {
  const std::optional<Path> found = FindFolder(folder);
  return found && access(found->c_str(), W_OK | X_OK) == 0;
}

bool LiesInFolder(const Path& file, const Path& folder) {
  if (folder.empty()) return false;
  std::error_code unresolved;
  const Path whole = fs::weakly_canonical(fs::absolute(file, unresolved), unresolved);
  const Path root = fs::weakly_canonical(fs::absolute(folder, unresolved), unresolved);
  if (unresolved) return false;
  const auto [end_of_root, in_file] = std::mismatch(root.begin(), root.end(), whole.begin(), whole.end());
  // A closing separator of the folder leaves an empty last name.
  return end_of_root == root.end() || (std::next(end_of_root) == root.end() && end_of_root->empty());
}

Path WithForwardSlashes(const Path& path) { return ReplaceAll(path.native(), "\\", "/"); }

bool SameNameIgnoringCase(const Path& one, const Path& other) {
  return EqualsNoCase(one.native(), other.native());
}

bool HasExtension(const Path& path, std::string_view extension) {
  return EqualsNoCase(UpperExtension(path), extension);
}

std::string UpperExtension(const Path& path) {
  return ToUpper(WithForwardSlashes(path).extension().native());
}

Path WithDefaultExtension(Path path, std::string_view extension) {
  const std::string name = WithForwardSlashes(path).native();
  const bool is_device = name.starts_with("/dev/") || name.starts_with("/proc/");
  if (UpperExtension(path).empty() && NamesFile(path) && !is_device) path += extension;
  return path;
}

bool NamesFile(const Path& path) {
  const Path name = WithForwardSlashes(path).filename();
  return !name.empty() && name != "." && name != ".." && !FolderExists(path);
}

std::vector<Path> ListFiles(const Path& folder, std::string_view extension) {
  std::vector<Path> files;
  const std::optional<Path> found = FindFolder(folder);
  if (!found) return files;
  for (const Path& name : SortedEntries(*found)) {
    std::error_code ignored;
    if ((extension.empty() || HasExtension(name, extension)) && fs::is_regular_file(*found / name, ignored)) {
      files.push_back(*found / name);
    }
  }
  return files;
}

double GetFileDateTime(const Path& path) {
  const std::optional<Path> found = FindPath(path);
  struct stat status {};
  return found && stat(found->c_str(), &status) == 0 ? ToDateTime(status.st_mtim) : 0;
}

bool IsSameFolder(const Path& a, const Path& b) {
  std::error_code ignored;
  return fs::equivalent(a, b, ignored);
}

Path ExecutablePath() {
  std::error_code ignored;
  return fs::read_symlink("/proc/self/exe", ignored);
}

Path RunningProgramImage() { return "/proc/self/exe"; }

// By the XDG convention for base directories. Without an absolute HOME (a service, or a start through
// "env -i") the home of the account is taken: a folder relative to the current one would put the settings
// wherever the program was started, often into its own folder, which every user shares.
Path UserConfigurationFolder() {
  const char* configured = std::getenv("XDG_CONFIG_HOME");
  if (configured != nullptr && *configured == '/') return Path(configured) / "zor";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home == '/') return Path(home) / ".config" / "zor";
  std::vector<char> buffer(std::max<long>(sysconf(_SC_GETPW_R_SIZE_MAX), 16'384));
  passwd account{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &account, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir == '/')
    return Path(found->pw_dir) / ".config" / "zor";
  // An account without a home keeps no settings, rather than share them.
  return Path("/nonexistent/.config/zor");
}

}  // namespace zor
