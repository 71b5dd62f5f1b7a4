#include "platform/files/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::error_code LastError() { return {errno, std::generic_category()}; }

// The file that a write replaces: the target of a symbolic link, else the path.
std::string ReplacedFile(const std::string& path) {
  std::error_code error;
  if (!fs::is_symlink(path, error)) return path;
  const fs::path target = fs::weakly_canonical(path, error);
  return error ? path : target.string();
}

// Makes the rename itself last; a failure here leaves the new file in place.
void FlushFolder(const std::string& file) {
  const std::string folder = fs::path(file).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A file that a rename would change in more than its contents.
bool KeptOnlyInPlace(const struct stat& old) { return !S_ISREG(old.st_mode) || old.st_nlink != 1; }

// A refusal that writing in place may get past: a folder the program may not
// write, an owner it cannot give back.
bool Refused(std::error_code error) {
  return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

}  // namespace

std::error_code ReplacingFile::Open(const std::string& path) {
  Discard();
  path_ = path;
  replaced_ = ReplacedFile(path);
  inPlace_ = false;
  error_.clear();
  struct stat old {};
  if (::stat(replaced_.c_str(), &old) != 0) {
    if (errno != ENOENT) return LastError();
    return OpenReplacement(nullptr);
  }
  // A folder of that name could never be written: say so now, not at the end.
  if (S_ISDIR(old.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (KeptOnlyInPlace(old)) return OpenInPlace();
  const std::error_code error = OpenReplacement(&old);
  return Refused(error) ? OpenInPlace() : error;
}

std::error_code ReplacingFile::OpenReplacement(const struct stat* old) {
  static std::atomic<unsigned> counter{0};
  // Nobody else may read the new contents before they carry the old file's
  // permissions.
  const mode_t mode = old != nullptr ? 0600 : 0666;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = replaced_ + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const std::error_code error = errno == EEXIST ? std::make_error_code(std::errc::file_exists) : LastError();
    temporary_.clear();
    return error;
  }
  if (old == nullptr) return {};
  // The new file takes the old one's owner and group (where the program may
  // give them, as root can), then its permissions, which a change of owner
  // would clear in part.
  struct stat made {};
  std::error_code error;
  if (::fstat(fd_, &made) != 0)
    error = LastError();
  else if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) && ::fchown(fd_, old->st_uid, old->st_gid) != 0)
    error = LastError();
  else if (::fchmod(fd_, old->st_mode & 07777) != 0)
    error = LastError();
  if (error) Discard();
  return error;
}

std::error_code ReplacingFile::OpenInPlace() {
  // Not blocking on the open: a pipe that nobody reads is refused at once
  // (ENXIO) instead of holding the program up, and a serial line is opened
  // without waiting for its carrier. The writes then block as usual.
  fd_ = ::open(replaced_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd_ < 0) return LastError();
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const std::error_code error = LastError();
    ::close(fd_);
    fd_ = -1;
    return error;
  }
  inPlace_ = true;
  return {};
}

std::error_code ReplacingFile::Write(std::string_view text) {
  if (!IsOpen()) return error_ ? error_ : std::make_error_code(std::errc::bad_file_descriptor);
  while (!error_ && !text.empty()) {
    const ssize_t written = ::write(fd_, text.data(), text.size());
    if (written < 0) {
      if (errno != EINTR) error_ = LastError();
      continue;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return error_;
}

std::error_code ReplacingFile::Commit() {
  if (!IsOpen()) return error_ ? error_ : std::make_error_code(std::errc::bad_file_descriptor);
  // A pipe, a terminal or a device without a disk behind it has nothing to
  // flush (EINVAL).
  if (!error_ && ::fsync(fd_) != 0 && !(inPlace_ && errno == EINVAL)) error_ = LastError();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && !error_) error_ = LastError();
  if (inPlace_) return error_;
  if (!error_ && ::rename(temporary_.c_str(), replaced_.c_str()) != 0) error_ = LastError();
  if (error_) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
    return error_;
  }
  temporary_.clear();
  FlushFolder(replaced_);
  return {};
}

void ReplacingFile::Discard() {
  if (!IsOpen()) return;
  ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}
