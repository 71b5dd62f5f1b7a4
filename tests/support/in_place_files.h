#pragma once
// What the tests of documents written in place share: files that a user may
// write but not replace, a terminal of the test's own, and the reading end of
// a pipe or terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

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

// What `path` itself is (a link is not followed).
inline struct stat Stat(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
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
inline std::string ReadAvailable(int fd, size_t size) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (text.size() < size && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}
