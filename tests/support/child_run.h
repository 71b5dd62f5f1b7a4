#pragma once
// Runs a piece of test code in a child process, so that what it changes of
// the process (limits, user, signals) ends with it. The code's text result
// travels back through a pipe.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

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

// Gives this process a mount namespace of its own and mounts the file
// `source` over the file `target` there, as a container mounts a file; false
// when it cannot. Only system calls: it may run between fork and exec.
bool MountOver(const char* source, const char* target);
// Tries MountOver in a child of its own: empty where it works, else why not.
std::string MountOverRefused(const std::string& source, const std::string& target);

// Runs `code` in a child that has become `user`.
ChildRun RunAsUser(const OtherUser& user, const std::function<std::string()>& code);
