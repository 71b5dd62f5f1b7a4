#pragma once
// Runs a piece of test code in a child process, so that what it changes of
// the process (limits, user, signals) ends with it. The code's text result
// travels back through a pipe.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

struct ChildRun {
  bool exited = false;  // the child ended normally (not by a signal)
  std::string report;   // what the code returned
};

ChildRun RunInChild(const std::function<std::string()>& code);

// A user without privileges, for code that must run as somebody other than
// the test's own user: "nobody", where the test runs as root and may become
// it; nullopt elsewhere.
struct OtherUser {
  uid_t uid = 0;
  gid_t gid = 0;
};
std::optional<OtherUser> Nobody();

// Makes this process `user`, without supplementary groups; false when it
// cannot. Only system calls: it may run between fork and exec.
bool BecomeUser(const OtherUser& user);

// A file mounted over another, as a container mounts a single file; the
// folder of the file it covers may be made read-only or full first.
struct FileMount {
  enum class Folder {
    AsItIs,
    ReadOnly,  // the folder bound read-only onto itself
    Full,      // a file system with room for the covered file and nothing more
  };
  FileMount(std::string source, std::string target, Folder folder = Folder::AsItIs);

  std::string source;  // the file mounted
  std::string target;  // the file it covers
  Folder folder;
  std::string around;  // the folder of `target`
};

// Each way the folder around a mounted file may be, named for a test's trace.
inline constexpr std::pair<FileMount::Folder, const char*> kFoldersAround[] = {
    {FileMount::Folder::AsItIs, "a folder as it is"},
    {FileMount::Folder::ReadOnly, "a read-only folder"},
    {FileMount::Folder::Full, "a full folder"},
};

// Gives this process a mount namespace of its own and makes `mount` there;
// false when it cannot. Only system calls: it may run between fork and exec.
bool MountOver(const FileMount& mount);
// The two steps of MountOver, for a test that mounts while a file is open.
bool OwnMountNamespace();
bool MountHere(const FileMount& mount);
// Tries MountOver in a child of its own: empty where it works, else why not.
std::string MountOverRefused(const FileMount& mount);

// Runs `code` in a child that has become `user`.
ChildRun RunAsUser(const OtherUser& user, const std::function<std::string()>& code);
