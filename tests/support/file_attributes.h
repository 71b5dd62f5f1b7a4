#pragma once
// What a file carries besides its contents and mode: its access control list,
// its extended attributes and its flags, for the tests of what a save keeps.
#include <map>
#include <memory>
#include <string>

#include "tests/support/guardian.h"

// The access control list of a service folder's file (the owner and the
// user nobody may write, the group may read, others nothing) and the
// extended attribute "user.origin". Empty when done, else why the file
// system cannot take them.
std::string GiveSharedAccess(const std::string& path);

// The file's extended attributes by name, the access control list
// ("system.posix_acl_access") among them, with their raw values.
std::map<std::string, std::string> ExtendedAttributes(const std::string& path);

// Marks the folder `path` append-only (chattr +a: names may be added, none
// removed or renamed) while it lives; a guardian takes the mark off again
// however the test ends, so that the folder can be removed.
class AppendOnlyFolder {
 public:
  explicit AppendOnlyFolder(const std::string& path);
  ~AppendOnlyFolder();
  AppendOnlyFolder(const AppendOnlyFolder&) = delete;
  AppendOnlyFolder& operator=(const AppendOnlyFolder&) = delete;

  // Empty while the folder is append-only, else why the file system or the
  // test's user cannot make it so.
  const std::string& Refused() const { return refused_; }

 private:
  int fd_ = -1;
  std::string refused_;
  std::unique_ptr<Guardian> guardian_;  // takes the mark off
};
