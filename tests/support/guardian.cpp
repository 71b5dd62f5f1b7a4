#include "tests/support/guardian.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

// Closes every descriptor but those in `kept` (sorted); best effort where
// close_range is not allowed.
void CloseAllBut(const int* kept, size_t count) {
  unsigned from = 0;
  for (size_t i = 0; i < count; ++i) {
    const unsigned fd = static_cast<unsigned>(kept[i]);
    if (fd > from) ::close_range(from, fd - 1, 0);
    from = fd + 1;
  }
  ::close_range(from, ~0U, 0);
}

}  // namespace

Guardian::Guardian(std::function<void()> undo, std::initializer_list<int> keep) {
  int to[2];
  int from[2];
  if (::pipe2(to, O_CLOEXEC) != 0) return;
  if (::pipe2(from, O_CLOEXEC) != 0) {
    ::close(to[0]);
    ::close(to[1]);
    return;
  }
  std::array<int, 8> kept{};
  size_t count = 0;
  kept[count++] = to[0];
  kept[count++] = from[1];
  for (const int fd : keep)
    if (count < kept.size()) kept[count++] = fd;
  std::sort(kept.begin(), kept.begin() + static_cast<long>(count));

  const pid_t child = ::fork();
  if (child == 0) {
    // A session of its own, and the grandchild guards: ctest's kill of the
    // test's children does not reach it.
    ::setsid();
    if (::fork() != 0) ::_exit(0);
    ::close(to[1]);
    ::close(from[0]);
    CloseAllBut(kept.data(), count);
    char byte;
    while (::read(to[0], &byte, 1) < 0 && errno == EINTR) {
    }
    undo();
    ::_exit(0);
  }
  ::close(to[0]);
  ::close(from[1]);
  if (child < 0) {
    ::close(to[1]);
    ::close(from[0]);
    return;
  }
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  toGuardian_ = to[1];
  fromGuardian_ = from[0];
}

Guardian::~Guardian() {
  if (!Started()) return;
  ::close(toGuardian_);
  char byte;
  while (::read(fromGuardian_, &byte, 1) != 0 && errno == EINTR) {
  }
  ::close(fromGuardian_);
}
