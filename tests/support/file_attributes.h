#pragma once
// What a file carries besides its contents and mode: its access control list
// and its extended attributes, for the tests of what a save keeps.
#include <map>
#include <string>

// The access control list of a service folder's file (the owner and the
// user nobody may write, the group may read, others nothing) and the
// extended attribute "user.origin". Empty when done, else why the file
// system cannot take them.
std::string GiveSharedAccess(const std::string& path);

// The file's extended attributes by name, the access control list
// ("system.posix_acl_access") among them, with their raw values.
std::map<std::string, std::string> ExtendedAttributes(const std::string& path);
