#include "platform/files/replacing_file.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/plain_write.h"

namespace {

namespace fs = std::filesystem;

std::error_code LastError() { return {errno, std::generic_category()}; }

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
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

// The file behind `fd` is mounted on its own (a single file bound into a
// folder, as a container does): it cannot be renamed over, and its folder
// may lie on another file system, read-only or full.
bool MountedOnItsOwn(int fd) {
  struct statx about {};
  return ::statx(fd, "", AT_EMPTY_PATH, 0, &about) == 0 && (about.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
         (about.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

// The folder keeps every entry it gets (append-only): a temporary file made
// there could be neither renamed nor removed.
bool KeepsEveryEntry(int folder) {
  struct statx about {};
  if (::statx(folder, "", AT_EMPTY_PATH, 0, &about) == 0 && (about.stx_attributes_mask & STATX_ATTR_APPEND) != 0)
    return (about.stx_attributes & STATX_ATTR_APPEND) != 0;
  // A file system that does not tell through statx may through its flags.
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  const bool append = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
  ::close(fd);
  return append;
}

// A refusal of a new file in the folder that writing in place may get past.
bool Refused(std::error_code error) {
  return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
         error == std::errc::read_only_file_system;
}

// A rename that the system refuses for this file (one mounted over another,
// a folder's rules, a file system without renames), where a plain write
// still works.
bool RenameRefused(int error) {
  return error == EBUSY || error == EXDEV || error == EPERM || error == EACCES || error == ENOSYS ||
         error == EOPNOTSUPP;
}

// Every extended attribute but the POSIX access control lists, which
// perm_copy_fd carries already. The distribution's copy list, which
// attr_copy_fd follows without this, leaves some names out. One that the
// program may not set (security.evm where the kernel signs it) makes the
// file written in place.
int CarriedAsAttribute(const char* name, struct error_context*) {
  return std::strcmp(name, "system.posix_acl_access") != 0 && std::strcmp(name, "system.posix_acl_default") != 0;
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
  struct stat named {};
  const int looked = ::lstat(path.c_str(), &named) == 0 ? 0 : errno;
  if (looked == ENOENT) {
    folder_ = OpenFolder(path, name_);
    if (folder_ < 0) return Failed(LastError());
    if (!KeepsEveryEntry(folder_)) return OpenNew();
    // Made as a plain write makes it, below.
    CloseFd(folder_);
  }
  existing_ = OpenForWriting(path, 0);
  if (existing_ < 0) return Failed(LastError());
  struct stat opened {};
  if (::fstat(existing_, &opened) != 0) return Failed(LastError());
  if (!S_ISREG(opened.st_mode) || opened.st_nlink != 1 || MountedOnItsOwn(existing_)) return WriteInPlace(opened);
  // The folder of the file the kernel opened: for a link, that of its target.
  const std::string file = looked == 0 && S_ISLNK(named.st_mode) ? DescriptorPath(existing_) : path;
  if (file.empty()) return WriteInPlace(opened);
  folder_ = OpenFolder(file, name_);
  if (folder_ < 0 || !SameFile(folder_, name_, opened) || KeepsEveryEntry(folder_)) return WriteInPlace(opened);
  // Nobody else may read the new contents before they carry the old file's
  // permissions.
  if (const std::error_code error = OpenReplacement(0600))
    return Refused(error) ? WriteInPlace(opened) : Failed(error);
  if (!CarryOver(opened)) return WriteInPlace(opened);
  return {};
}

std::error_code ReplacingFile::OpenNew() {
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
    fd_ = ::openat(folder_, temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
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
  // the access control list and every extended attribute.
  struct stat made {};
  if (::fstat(fd_, &made) != 0) return false;
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd_, old.st_uid, old.st_gid) != 0)
    return false;
  if (::fchmod(fd_, old.st_mode & 07777) != 0) return false;
  // The names serve only the libraries' messages, which are not asked for.
  if (::perm_copy_fd(path_.c_str(), existing_, path_.c_str(), fd_, nullptr) != 0) return false;
  return ::attr_copy_fd(path_.c_str(), existing_, path_.c_str(), fd_, CarriedAsAttribute, nullptr) == 0;
}

std::error_code ReplacingFile::WriteInPlace(const struct stat& opened) {
  const int fd = existing_;
  existing_ = -1;
  Discard();
  fd_ = fd;
  inPlace_ = true;
  // A regular file starts empty, as a plain write would make it.
  if (S_ISREG(opened.st_mode) && ::ftruncate(fd_, 0) != 0) return Failed(LastError());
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
  if (!inPlace_ && !error_) {
    // A file system that reports a failed write only at a close (NFS, FUSE)
    // does so here, before the old file is replaced; the descriptor itself
    // stays open for a copy in place.
    const int flushed = ::dup(fd_);
    if (flushed < 0 || ::close(flushed) != 0) {
      error_ = LastError();
    } else if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) == 0) {
      temporary_.clear();
      FlushFolder(folder_);
    } else if (RenameRefused(errno)) {
      error_ = CopyInPlace();
      inPlace_ = true;
    } else {
      error_ = LastError();
    }
  }
  // Closed only now: a refused rename is copied from this very descriptor.
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && !error_) error_ = LastError();
  Discard();
  return error_;
}

std::error_code ReplacingFile::CopyInPlace() {
  // A name that had no file is made as a plain write makes it.
  if (existing_ < 0) existing_ = OpenForWriting(path_, 0);
  if (existing_ < 0) return LastError();
  std::error_code error;
  if (::ftruncate(existing_, 0) != 0) error = LastError();
  char buffer[65536];
  for (off_t at = 0; !error;) {
    const ssize_t got = ::pread(fd_, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = LastError();
    if (got <= 0) break;
    error = WriteAll(existing_, std::string_view(buffer, static_cast<size_t>(got)));
    at += got;
  }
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
