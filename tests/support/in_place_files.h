#pragma once
// What the tests of documents written in place share: files that a user may
// write but not replace, files that another user planted in a shared folder,
// device nodes of the test's own, a terminal of the test's own, the reading
// end of a pipe or terminal, and a reader that quits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/child_run.h"

// A file "out.hex" ("old\n", mode 0666) in `folder` that `user` may write but
// not replace: in a folder the user may not write, or of root in a folder
// open to all, where the user could not give the new file back to root.
struct UserOnlyInPlace {
  const char* folder;
  bool closedFolder;  // else: a file of root in an open folder

  // The file's owner and group as made.
  uid_t Owner(const OtherUser& user) const { return closedFolder ? user.uid : 0; }
  gid_t Group(const OtherUser& user) const { return closedFolder ? user.gid : 0; }

  // Makes the folder below `parent` and the file in it; returns the file's
  // path, empty when it could not be made.
  std::string Make(const std::filesystem::path& parent, const OtherUser& user) const {
    namespace fs = std::filesystem;
    const fs::path dir = parent / folder;
    fs::create_directory(dir);
    const fs::perms readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir, closedFolder ? readable : fs::perms::all);
    const std::string path = (dir / "out.hex").string();
    std::ofstream(path, std::ios::binary) << "old\n";
    if (::chmod(path.c_str(), 0666) != 0 || ::chown(path.c_str(), Owner(user), Group(user)) != 0) return {};
    return path;
  }
};
inline constexpr UserOnlyInPlace kUserOnlyInPlace[] = {{"closed", true}, {"open", false}};

// A folder `folder` of `user`'s own below `parent`, holding the user's
// "out.hex" ("old\n", `mode`); returns the file's path, empty when it could
// not be made.
inline std::string MakeUsersFile(const std::filesystem::path& parent, const std::string& folder,
                                 const OtherUser& user, mode_t mode) {
  const std::filesystem::path dir = parent / folder;
  std::filesystem::create_directory(dir);
  const std::string path = (dir / "out.hex").string();
  std::ofstream(path, std::ios::binary) << "old\n";
  if (::chown(dir.c_str(), user.uid, user.gid) != 0 || ::chown(path.c_str(), user.uid, user.gid) != 0 ||
      ::chmod(path.c_str(), mode) != 0)
    return {};
  return path;
}

// A shared sticky folder "shared" below `parent`, open to all users as /tmp
// is; its path.
inline std::filesystem::path MakeSharedFolder(const std::filesystem::path& parent) {
  namespace fs = std::filesystem;
  fs::create_directory(parent / "shared");
  fs::permissions(parent / "shared", fs::perms::all | fs::perms::sticky_bit);
  return parent / "shared";
}

// A link that `user` planted in the shared folder below `parent` (as in
// /tmp): "shared/out.hex" names "victim.hex" ("precious\n"), a file of the
// test's own user. Returns the link's path, empty when it could not be made.
inline std::string PlantLink(const std::filesystem::path& parent, const OtherUser& user) {
  const std::filesystem::path link = MakeSharedFolder(parent) / "out.hex";
  std::ofstream(parent / "victim.hex", std::ios::binary) << "precious\n";
  std::filesystem::create_symlink("../victim.hex", link);
  return ::lchown(link.c_str(), user.uid, user.gid) == 0 ? link.string() : std::string();
}

// A file "out.hex" ("theirs\n") or, with `pipe`, a named pipe "pipe", that
// `user` put into the shared folder below `parent` for anybody to write
// (mode 0666), as if to catch what another user saves under that name.
// Returns its path, empty when it could not be made.
inline std::string PlantFile(const std::filesystem::path& parent, const OtherUser& user, bool pipe = false) {
  const std::filesystem::path path = MakeSharedFolder(parent) / (pipe ? "pipe" : "out.hex");
  if (pipe ? ::mkfifo(path.c_str(), 0666) != 0 : !(std::ofstream(path, std::ios::binary) << "theirs\n")) return {};
  return ::chown(path.c_str(), user.uid, user.gid) == 0 && ::chmod(path.c_str(), 0666) == 0 ? path.string()
                                                                                              : std::string();
}

// What `path` itself is (a link is not followed).
inline struct stat Stat(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

// Makes the character device node `path` (major 1, `minor`: 7 acts as
// /dev/full, 3 as /dev/null). Empty when it can be written, else why not: a
// folder on a file system mounted "nodev" lets the node be made but not
// opened.
inline std::string MakeDeviceNode(const std::string& path, unsigned minor) {
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0)
    return "device nodes cannot be made here: " + std::string(std::strerror(errno));
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return "device nodes here cannot be opened (a nodev mount?): " + std::string(std::strerror(errno));
  ::close(fd);
  return {};
}

// A pseudo-terminal of the test's own, raw so that line ends pass as
// written: a document is written to Path(), and arrives at Reader().
class RawTerminal {
 public:
  RawTerminal() {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    termios raw{};
    ::tcgetattr(slave_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    path_ = ::ttyname(slave_);
  }
  ~RawTerminal() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  // Empty when no terminal could be opened.
  const std::string& Path() const { return path_; }
  int Reader() const { return master_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

// What the reading end `fd` holds, up to `size` bytes, waiting for them no
// longer than a generous deadline.
inline std::string ReadAvailable(int fd, size_t size, std::chrono::seconds patience = std::chrono::seconds(30)) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (text.size() < size && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, size - text.size()));
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

// Reads `size` bytes from the named pipe `path` once a writer has put them
// there, then quits, closing its end while the writer may still be writing.
// It waits for the writer as long as a program under test may take to start.
class QuittingReader {
 public:
  QuittingReader(const std::string& path, size_t size) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (fd_ >= 0) thread_ = std::thread([this, size] { received_ = ReadAvailable(fd_, size, std::chrono::seconds(120)); ::close(fd_); });
  }
  ~QuittingReader() {
    if (thread_.joinable()) thread_.join();
  }
  QuittingReader(const QuittingReader&) = delete;
  QuittingReader& operator=(const QuittingReader&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // What it read; waits until it has quit.
  const std::string& Received() {
    if (thread_.joinable()) thread_.join();
    return received_;
  }

 private:
  int fd_;
  std::string received_;
  std::thread thread_;
};
