#include "tests/support/child_run.h"

#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

ChildRun RunInChild(const std::function<std::string()>& code) {
  int channel[2];
  if (::pipe(channel) != 0) return {};
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    ::close(channel[0]);
    std::string report;
    try {
      report = code();
    } catch (const std::exception& e) {
      report = std::string("uncaught: ") + e.what();
    }
    for (size_t sent = 0; sent < report.size();) {
      const ssize_t n = ::write(channel[1], report.data() + sent, report.size() - sent);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  ChildRun run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    run.report.append(buffer, static_cast<size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.exited = WIFEXITED(status);
  return run;
}

std::optional<OtherUser> Nobody() {
  if (::geteuid() != 0) return std::nullopt;
  const passwd* user = ::getpwnam("nobody");
  if (user == nullptr || user->pw_uid == 0) return std::nullopt;
  return OtherUser{user->pw_uid, user->pw_gid};
}

bool BecomeUser(const OtherUser& user) {
  return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
}

bool MountOver(const char* source, const char* target) {
  // Private, so that nothing mounted here reaches the machine's own mounts.
  return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount(source, target, nullptr, MS_BIND, nullptr) == 0;
}

std::string MountOverRefused(const std::string& source, const std::string& target) {
  const ChildRun probe = RunInChild([&] { return MountOver(source.c_str(), target.c_str()) ? "" : std::strerror(errno); });
  if (!probe.exited) return "the probe did not end";
  return probe.report.empty() ? "" : "no mount namespace of the test's own: " + probe.report;
}

ChildRun RunAsUser(const OtherUser& user, const std::function<std::string()>& code) {
  return RunInChild([&] {
    if (!BecomeUser(user)) return std::string("cannot become user ") + std::to_string(user.uid);
    return code();
  });
}
