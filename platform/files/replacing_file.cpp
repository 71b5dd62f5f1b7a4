#include "platform/files/replacing_file.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::error_code LastError() { return {errno, std::generic_category()}; }

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Holds SIGPIPE back in this thread while it lives, so that a write into a
// pipe whose reader has quit fails with EPIPE instead of ending the program.
// A SIGPIPE that the write raised is taken before the mask is restored; one
// that was pending already is left for the program.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    ::sigemptyset(&pipe_);
    ::sigaddset(&pipe_, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    sigset_t pending;
    ::sigpending(&pending);
    pendingBefore_ = ::sigismember(&pending, SIGPIPE) == 1;
  }
  ~PipeSignalHeld() {
    if (broken_ && !pendingBefore_) {
      const timespec none{};
      while (::sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

  void Broken() { broken_ = true; }

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool pendingBefore_ = false;
  bool broken_ = false;
};

// Writes all of `text` to `fd`; the cause of the first failure.
std::error_code WriteAll(int fd, std::string_view text) {
  PipeSignalHeld held;
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) held.Broken();
      return LastError();
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return {};
}

// The path of the file behind `fd`, as the kernel found it; empty where the
// system cannot tell.
std::string DescriptorPath(int fd) {
  std::error_code error;
  const fs::path target = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
  return error || !target.is_absolute() ? std::string() : target.string();
}

// A path descriptor of the folder that holds `path`, and the name in it.
int OpenFolder(const std::string& path, std::string& name) {
  const fs::path file(path);
  name = file.filename().string();
  const std::string folder = file.parent_path().string();
  return ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// `name` in `folder` is the very file `opened` describes.
bool SameFile(int folder, const std::string& name, const struct stat& opened) {
  struct stat entry {};
  return ::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(entry.st_mode) &&
         entry.st_dev == opened.st_dev && entry.st_ino == opened.st_ino;
}

// A refusal of a new file in the folder that writing in place may get past.
bool Refused(std::error_code error) {
  return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

// A rename that the system refuses for this file (one mounted over another,
// a folder's rules), where a plain write still works.
bool RenameRefused(int error) {
  return error == EBUSY || error == EXDEV || error == EPERM || error == EACCES;
}

// Makes the rename itself last; a failure here leaves the new file in place.
void FlushFolder(int folder) {
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::error_code ReplacingFile::Open(const std::string& path) {
  Discard();
  path_ = path;
  inPlace_ = false;
  error_.clear();
  if (path.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
  // Not blocking on the open: a pipe that nobody reads is refused at once
  // instead of holding the program up, and a serial line is opened without
  // waiting for its carrier.
  constexpr int kWriting = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  existing_ = ::open(path.c_str(), kWriting);
  const std::error_code openError = existing_ < 0 ? LastError() : std::error_code();
  struct stat named {};
  const bool link = ::lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode);
  if (openError) {
    if (openError != std::errc::no_such_file_or_directory) return openError;
    if (!link) return OpenNew();
    // A link to a file not made yet: the kernel makes it, as for a plain
    // write; from here it is the file the link names, as any other.
    existing_ = ::open(path.c_str(), kWriting | O_CREAT, 0666);
    if (existing_ < 0) return LastError();
  }
  struct stat opened {};
  if (::fstat(existing_, &opened) != 0) return Failed(LastError());
  if (!S_ISREG(opened.st_mode) || opened.st_nlink != 1) return WriteInPlace(opened);
  // The folder of the file the kernel opened: for a link, that of its target.
  const std::string file = link ? DescriptorPath(existing_) : path;
  if (file.empty()) return WriteInPlace(opened);
  folder_ = OpenFolder(file, name_);
  if (folder_ < 0 || !SameFile(folder_, name_, opened)) return WriteInPlace(opened);
  // Nobody else may read the new contents before they carry the old file's
  // permissions.
  if (const std::error_code error = OpenReplacement(0600))
    return Refused(error) ? WriteInPlace(opened) : Failed(error);
  if (!CarryOver(opened)) return WriteInPlace(opened);
  return {};
}

std::error_code ReplacingFile::OpenNew() {
  folder_ = OpenFolder(path_, name_);
  if (folder_ < 0) return Failed(LastError());
  if (name_.empty()) return Failed(std::make_error_code(std::errc::no_such_file_or_directory));
  if (const std::error_code error = OpenReplacement(0666)) return Failed(error);
  return {};
}

std::error_code ReplacingFile::Failed(std::error_code error) {
  Discard();
  return error;
}

std::error_code ReplacingFile::OpenReplacement(mode_t mode) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    fd_ = ::openat(folder_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ >= 0) return {};
  const std::error_code error = errno == EEXIST ? std::make_error_code(std::errc::file_exists) : LastError();
  temporary_.clear();
  return error;
}

bool ReplacingFile::CarryOver(const struct stat& old) const {
  // The owner and group first, where the program may give them (as root can);
  // then the permissions, which a change of owner would clear in part; then
  // the access control list and the extended attributes, as a copy that
  // keeps everything would carry them.
  struct stat made {};
  if (::fstat(fd_, &made) != 0) return false;
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd_, old.st_uid, old.st_gid) != 0)
    return false;
  if (::fchmod(fd_, old.st_mode & 07777) != 0) return false;
  // The names serve only the libraries' messages, which are not asked for.
  if (::perm_copy_fd(path_.c_str(), existing_, path_.c_str(), fd_, nullptr) != 0) return false;
  return ::attr_copy_fd(path_.c_str(), existing_, path_.c_str(), fd_, nullptr, nullptr) == 0;
}

std::error_code ReplacingFile::WriteInPlace(const struct stat& opened) {
  const int fd = existing_;
  existing_ = -1;
  Discard();
  fd_ = fd;
  inPlace_ = true;
  // The writes block as usual; a regular file starts empty, as a plain write
  // would make it.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      (S_ISREG(opened.st_mode) && ::ftruncate(fd_, 0) != 0)) {
    const std::error_code error = LastError();
    Discard();
    return error;
  }
  return {};
}

std::error_code ReplacingFile::Write(std::string_view text) {
  if (!IsOpen()) return error_ ? error_ : std::make_error_code(std::errc::bad_file_descriptor);
  if (!error_) error_ = WriteAll(fd_, text);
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
  if (!inPlace_ && !error_) {
    if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) == 0) {
      temporary_.clear();
      FlushFolder(folder_);
    } else if (existing_ >= 0 && RenameRefused(errno)) {
      error_ = CopyInPlace();
      inPlace_ = true;
    } else {
      error_ = LastError();
    }
  }
  Discard();
  return error_;
}

std::error_code ReplacingFile::CopyInPlace() {
  const int source = ::openat(folder_, temporary_.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return LastError();
  std::error_code error;
  if (::ftruncate(existing_, 0) != 0) error = LastError();
  char buffer[65536];
  while (!error) {
    const ssize_t got = ::read(source, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = LastError();
    if (got <= 0) break;
    error = WriteAll(existing_, std::string_view(buffer, static_cast<size_t>(got)));
  }
  ::close(source);
  if (!error && ::fsync(existing_) != 0) error = LastError();
  const int fd = existing_;
  existing_ = -1;
  if (::close(fd) != 0 && !error) error = LastError();
  return error;
}

void ReplacingFile::Discard() {
  CloseFd(fd_);
  CloseFd(existing_);
  if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
  temporary_.clear();
  CloseFd(folder_);
  name_.clear();
}
