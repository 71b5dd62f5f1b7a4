/*
 * Lowers RLIMIT_FSIZE with SIGXFSZ ignored, either in a child run or while a scoped object lives,
 * whose destructor restores the limit and handler.
 */
#include "tests/support/file_size_limit.h"

#include <csignal>

LimitedRun RunUnderFileSizeLimit(rlim_t limit, const std::function<std::string()>& code) {
  return RunInChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit fileSize{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return std::string("setrlimit failed");
    return code();
  });
}

ScopedFileSizeLimit::ScopedFileSizeLimit(rlim_t limit) {
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  // If the old limit cannot be read, active_ stays false and only the handler is restored.
  if (::getrlimit(RLIMIT_FSIZE, &old_) != 0) return;
  const rlimit lowered{limit, old_.rlim_max};
  active_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  if (active_) ::setrlimit(RLIMIT_FSIZE, &old_);
  std::signal(SIGXFSZ, oldHandler_);
}
