#include "platform/files/growing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/plain_write.h"

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

}  // namespace

std::error_code GrowingFile::Open(const std::string& path) { return OpenWith(path, O_TRUNC); }

std::error_code GrowingFile::Create(const std::string& path) { return OpenWith(path, O_EXCL); }

std::error_code GrowingFile::OpenWith(const std::string& path, int flags) {
  Close();
  path_ = path;
  error_.clear();
  size_ = 0;
  fd_ = OpenForWriting(path, flags);
  if (fd_ < 0) error_ = LastError();
  return error_;
}

std::error_code GrowingFile::Write(std::string_view text) {
  if (!IsOpen()) return error_ ? error_ : std::make_error_code(std::errc::bad_file_descriptor);
  if (error_) return error_;
  size_t written = 0;
  error_ = WriteAll(fd_, text, &written);
  if (!error_) {
    size_ += static_cast<off_t>(text.size());
  } else if (written > 0) {
    // A piece cut off in the middle would leave half a line behind. Should
    // the cut fail as well, the failure above is still the one reported.
    [[maybe_unused]] const int cut = ::ftruncate(fd_, size_);
  }
  return error_;
}

std::error_code GrowingFile::Close() {
  if (!IsOpen()) return error_;
  const int fd = fd_;
  fd_ = -1;
  if (!error_ && ::fsync(fd) != 0 && errno != EINVAL) error_ = LastError();
  if (::close(fd) != 0 && !error_) error_ = LastError();
  return error_;
}
