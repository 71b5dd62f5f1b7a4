#include "tests/support/kernel_setting.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// "fs.protected_regular" -> "/proc/sys/fs/protected_regular".
std::string SettingPath(std::string name) {
  std::replace(name.begin(), name.end(), '.', '/');
  return "/proc/sys/" + name;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::string value;
  in >> value;
  return value;
}

// Writes `value` to the setting; only system calls, for the guardian.
bool Write(const char* path, const std::string& value) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::write(fd, value.data(), value.size()) == static_cast<ssize_t>(value.size());
  return ::close(fd) == 0 && written;
}

}  // namespace

KernelSetting::KernelSetting(const std::string& name, const std::string& value) : path_(SettingPath(name)) {
  // Taken before the value is read: another run's test that holds the
  // setting has put it back by the time this one gets the lock.
  const std::string lock = (std::filesystem::temp_directory_path() / ("rtv482-test-" + name + ".lock")).string();
  lock_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0) {
    refused_ = "no lock for " + name + ": " + std::strerror(errno);
    return;
  }
  found_ = Read(path_);
  if (found_.empty()) {
    refused_ = "this kernel has no " + name;
    return;
  }
  if (found_ == value) return;
  // The guardian holds the lock as well until the value is back.
  guardian_ = std::make_unique<Guardian>([this] { Write(path_.c_str(), found_); }, std::initializer_list<int>{lock_});
  if (!guardian_->Started()) {
    refused_ = "no guardian process to put " + name + " back";
    guardian_.reset();
    return;
  }
  if (!Write(path_.c_str(), value)) refused_ = name + " is " + found_ + " and cannot be set here: " + std::strerror(errno);
}

KernelSetting::~KernelSetting() {
  guardian_.reset();
  if (lock_ >= 0) ::close(lock_);
}
