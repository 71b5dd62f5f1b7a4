#include "platform/files/plain_write.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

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

}  // namespace

int OpenForWriting(const std::string& path, int flags) {
  constexpr int kWriting = O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(path.c_str(), kWriting | O_NONBLOCK | flags, 0666);
  // Only a lease refuses a non-blocking open this way (the kernel has asked
  // its holder to give it up); a plain open waits for that.
  if (fd < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
    do {
      fd = ::open(path.c_str(), kWriting | flags, 0666);
    } while (fd < 0 && errno == EINTR);
  }
  if (fd < 0) return -1;
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

std::error_code WriteAll(int fd, std::string_view text, size_t* written) {
  PipeSignalHeld held;
  size_t done = 0;
  std::error_code error;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (errno == EPIPE) held.Broken();
      error = LastError();
      break;
    }
    // Some drivers and user-space file systems take nothing without an
    // error; trying again would never end.
    if (n == 0) {
      error = std::make_error_code(std::errc::no_space_on_device);
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (written != nullptr) *written = done;
  return error;
}
