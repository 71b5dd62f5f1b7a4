#include "tests/support/child_run.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <utility>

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

FileMount::FileMount(std::string source, std::string target, Folder folder)
    : source(std::move(source)), target(std::move(target)), folder(folder) {
  around = std::filesystem::path(this->target).parent_path().string();
  if (around.empty()) around = ".";
}

bool MountOver(const FileMount& mount) { return OwnMountNamespace() && MountHere(mount); }

bool OwnMountNamespace() {
  // Private, so that nothing mounted here reaches the machine's own mounts.
  return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool MountHere(const FileMount& mount) {
  const char* around = mount.around.c_str();
  switch (mount.folder) {
    case FileMount::Folder::AsItIs:
      break;
    case FileMount::Folder::ReadOnly:
      if (::mount(around, around, nullptr, MS_BIND, nullptr) != 0 ||
          ::mount(nullptr, around, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return false;
      break;
    case FileMount::Folder::Full: {
      // Two inodes: the folder itself and the file covered.
      if (::mount("tmpfs", around, "tmpfs", 0, "size=64k,nr_inodes=2") != 0) return false;
      const int covered = ::open(mount.target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (covered < 0) return false;
      ::close(covered);
      break;
    }
  }
  return ::mount(mount.source.c_str(), mount.target.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

std::string MountOverRefused(const FileMount& mount) {
  const ChildRun probe = RunInChild([&] { return MountOver(mount) ? "" : std::strerror(errno); });
  if (!probe.exited) return "the probe did not end";
  return probe.report.empty() ? "" : "no mount namespace of the test's own: " + probe.report;
}

ChildRun RunAsUser(const OtherUser& user, const std::function<std::string()>& code) {
  return RunInChild([&] {
    if (!BecomeUser(user)) return std::string("cannot become user ") + std::to_string(user.uid);
    return code();
  });
}
