#include "tests/support/file_attributes.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/acl.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string GiveSharedAccess(const std::string& path) {
  // 65534: nobody, named by number so that the list needs no user database.
  acl_t acl = ::acl_from_text("user::rw-,user:65534:rw-,group::r--,mask::rw-,other::---");
  if (acl == nullptr) return std::string("no access control list: ") + std::strerror(errno);
  const int set = ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl);
  const int error = errno;
  ::acl_free(acl);
  if (set != 0) return std::string("the file system takes no access control list: ") + std::strerror(error);
  static constexpr char kOrigin[] = "service folder";
  if (::setxattr(path.c_str(), "user.origin", kOrigin, sizeof kOrigin - 1, 0) != 0)
    return std::string("the file system takes no extended attribute: ") + std::strerror(errno);
  return {};
}

std::map<std::string, std::string> ExtendedAttributes(const std::string& path) {
  std::map<std::string, std::string> attributes;
  std::string names(65536, '\0');
  const ssize_t listed = ::listxattr(path.c_str(), names.data(), names.size());
  if (listed <= 0) return attributes;
  names.resize(static_cast<size_t>(listed));
  for (size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const std::string name = names.c_str() + at;
    std::string value(65536, '\0');
    const ssize_t got = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    value.resize(got < 0 ? 0 : static_cast<size_t>(got));
    attributes[name] = value;
  }
  return attributes;
}

namespace {

// Sets or clears the append-only mark of the folder `fd`; only system calls,
// for the guardian.
bool MarkAppendOnly(int fd, bool on) {
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) return false;
  flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
  return ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
}

}  // namespace

AppendOnlyFolder::AppendOnlyFolder(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int flags = 0;
  if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) {
    refused_ = std::string("no file flags here: ") + std::strerror(errno);
    return;
  }
  const int fd = fd_;
  guardian_ = std::make_unique<Guardian>([fd] { MarkAppendOnly(fd, false); }, std::initializer_list<int>{fd});
  if (!guardian_->Started()) {
    refused_ = "no guardian process to take the mark off again";
    guardian_.reset();
    return;
  }
  if (!MarkAppendOnly(fd_, true)) refused_ = std::string("a folder cannot be made append-only here: ") + std::strerror(errno);
}

AppendOnlyFolder::~AppendOnlyFolder() {
  guardian_.reset();
  if (fd_ >= 0) ::close(fd_);
}
