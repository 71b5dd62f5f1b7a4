// A save keeps all that a plain write of the document would keep: a file the
// program may not write is refused, links are followed by the kernel and
// stay, the access control list and the extended attributes stay, any name
// the file system takes can be saved, a file that the system will not rename
// over is written in place, and a reader that quits is a failed save, not a
// killed program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/whole_file.h"
#include "tests/platform/files/document_folder.h"
#include "tests/support/child_run.h"
#include "tests/support/file_attributes.h"
#include "tests/support/in_place_files.h"

namespace {

namespace fs = std::filesystem;

std::string Cause(std::error_code error) { return error.message(); }
std::string Cause(std::errc error) { return std::make_error_code(error).message(); }

using SaveKeeps = DocumentFolder;

TEST_F(SaveKeeps, AFileTheProgramMayNotWriteIsRefusedAndStaysAsItWas) {
  const std::optional<OtherUser> nobody = Nobody();
  if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
  struct Case {
    const char* folder;
    bool secondName;
    bool byNobody;  // else by root, who may write it as a plain write may
    std::error_code outcome;
  };
  const Case cases[] = {
      {"read-only", false, true, std::make_error_code(std::errc::permission_denied)},
      {"read-only-two-names", true, true, std::make_error_code(std::errc::permission_denied)},
      {"read-only-by-root", false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string path = MakeUsersFile(scratch_.Path(), c.folder, *nobody, 0444);
    ASSERT_FALSE(path.empty());
    if (c.secondName) {
      ASSERT_EQ(::link(path.c_str(), Path(std::string(c.folder) + "/copy.hex").c_str()), 0);
    }
    const auto save = [&] { return WriteWholeFile(path, "new\n").message(); };
    const ChildRun run = c.byNobody ? RunAsUser(*nobody, save) : RunInChild(save);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.report, Cause(c.outcome));
    EXPECT_EQ(Get(path), c.outcome ? "old\n" : "new\n");
    EXPECT_EQ(Stat(path).st_mode & 07777, 0444u);
    EXPECT_EQ(Stat(path).st_uid, nobody->uid);
    EXPECT_EQ(Entries(c.folder), c.secondName ? 2u : 1u);
  }
}

TEST_F(SaveKeeps, ALinkToAFileNotMadeYetGetsItsFileAndStays) {
  fs::create_symlink("new.hex", Path("out.hex"));
  EXPECT_FALSE(WriteWholeFile(Path("out.hex"), "new\n"));
  EXPECT_TRUE(fs::is_symlink(Path("out.hex")));
  EXPECT_EQ(fs::read_symlink(Path("out.hex")), "new.hex");
  EXPECT_EQ(Get(Path("new.hex")), "new\n");
  EXPECT_EQ(Entries("."), 2u);
}

// The file a link names is replaced beside it, in its own folder: a full disk
// keeps it whole, and neither folder keeps a temporary file.
TEST_F(SaveKeeps, TheFileALinkNamesIsReplacedInItsOwnFolder) {
  fs::create_directory(Path("real"));
  fs::create_directory(Path("links"));
  Put(Path("real/a.ini"), "old\n");
  ASSERT_EQ(::chmod(Path("real/a.ini").c_str(), 0640), 0);
  fs::create_symlink("../real/a.ini", Path("links/a.ini"));
  ExpectReplacedBySave(Path("links/a.ini"));
  EXPECT_EQ(Get(Path("real/a.ini")), "new\n");
  EXPECT_TRUE(fs::is_symlink(Path("links/a.ini")));
  EXPECT_EQ(Stat(Path("real/a.ini")).st_mode & 07777, 0640u);
  EXPECT_EQ(Entries("real"), 1u);
  EXPECT_EQ(Entries("links"), 1u);
}

// In a shared sticky folder such as /tmp, the kernel does not let root follow
// a link that another user put there: a save to that name must not write the
// file the link names.
TEST_F(SaveKeeps, ALinkPlantedInASharedFolderIsNotFollowed) {
  const std::optional<OtherUser> nobody = Nobody();
  if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
  if (!SymlinksProtected()) GTEST_SKIP() << "the kernel follows planted links here (fs.protected_symlinks is 0)";
  const std::string planted = PlantLink(scratch_.Path(), *nobody);
  ASSERT_FALSE(planted.empty());
  EXPECT_EQ(WriteWholeFile(planted, "new\n"), std::errc::permission_denied);
  EXPECT_EQ(Get(Path("victim.hex")), "precious\n");
  EXPECT_TRUE(fs::is_symlink(planted));
  EXPECT_EQ(Entries("shared"), 1u);
}

// Still replaced (a full disk keeps the old contents), with the access
// control list and the extended attributes of the old file.
TEST_F(SaveKeeps, TheAccessListAndTheExtendedAttributesStay) {
  const std::string path = Path("out.hex");
  Put(path, "old\n");
  if (const std::string unsupported = GiveSharedAccess(path); !unsupported.empty()) GTEST_SKIP() << unsupported;
  const auto attributes = ExtendedAttributes(path);
  ASSERT_EQ(attributes.count("system.posix_acl_access"), 1u);
  ASSERT_EQ(attributes.count("user.origin"), 1u);
  ASSERT_EQ(Stat(path).st_mode & 07777, 0660u);
  ExpectReplacedBySave(path);
  EXPECT_EQ(ExtendedAttributes(path), attributes);
  EXPECT_EQ(Stat(path).st_mode & 07777, 0660u);
  EXPECT_EQ(Entries("."), 1u);
}

// A file capability is an attribute that only root may give: a user who
// saves over such a file of the user's own cannot carry it over to a new
// file, so the file is written in place, as a plain write would.
TEST_F(SaveKeeps, AnAttributeThatCannotBeCarriedOverIsWrittenInPlace) {
  const std::optional<OtherUser> nobody = Nobody();
  if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
  const std::string path = MakeUsersFile(scratch_.Path(), "own", *nobody, 0644);
  ASSERT_FALSE(path.empty());
  vfs_cap_data capability{};
  capability.magic_etc = VFS_CAP_REVISION_2;
  capability.data[0].permitted = 1u << CAP_NET_BIND_SERVICE;
  if (::setxattr(path.c_str(), "security.capability", &capability, sizeof capability, 0) != 0)
    GTEST_SKIP() << "no file capabilities here: " << std::strerror(errno);
  const ino_t inode = Stat(path).st_ino;
  const ChildRun run = RunAsUser(*nobody, [&] { return WriteWholeFile(path, "new\n").message(); });
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.report, Cause(std::error_code()));
  EXPECT_EQ(Get(path), "new\n");
  EXPECT_EQ(Stat(path).st_ino, inode);
  EXPECT_EQ(Entries("own"), 1u);
}

TEST_F(SaveKeeps, AnyNameTheFileSystemTakesCanBeSaved) {
  const std::string name = std::string(251, 'n') + ".hex";  // 255 bytes, the most a name may have
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over an existing file" : "a new file");
    if (existing) Put(Path(name), "old\n");
    const std::string text = existing ? "second\n" : "first\n";
    EXPECT_FALSE(WriteWholeFile(Path(name), text));
    EXPECT_EQ(Get(Path(name)), text);
    EXPECT_EQ(Entries("."), 1u);
  }
}

// A file mounted over another, as a container mounts one, cannot be renamed
// over (EBUSY): it is written in place, and the file beneath stays.
TEST_F(SaveKeeps, AFileMountedOverAnotherIsWrittenInPlace) {
  const std::string source = Path("source.hex");
  const std::string target = Path("out.hex");
  Put(source, "mounted\n");
  Put(target, "beneath\n");
  if (const std::string refused = MountOverRefused(source, target); !refused.empty()) GTEST_SKIP() << refused;
  const ChildRun run = RunInChild([&] {
    if (!MountOver(source.c_str(), target.c_str())) return std::string("not mounted");
    const std::string saved = WriteWholeFile(target, "new\n").message();
    return saved + "; reads " + Get(target);
  });
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.report, Cause(std::error_code()) + "; reads new\n");
  EXPECT_EQ(Get(source), "new\n");
  EXPECT_EQ(Get(target), "beneath\n");
  EXPECT_EQ(Entries("."), 2u);
}

// A reader that takes a little and quits while the rest is still coming: the
// save fails with EPIPE, and the program's signal handling is as it was.
TEST_F(SaveKeeps, AReaderThatQuitsIsAFailedSaveAndTheProgramGoesOn) {
  const std::string pipe = Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  const ChildRun run = RunInChild([&] {
    QuittingReader reader(pipe, 10);
    if (!reader.IsOpen()) return std::string("no reader");
    // Larger than any pipe's buffer: the writer is still writing when the reader quits.
    const std::error_code error = WriteWholeFile(pipe, std::string(4 << 20, 'x'));
    sigset_t blocked, pending;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    ::sigpending(&pending);
    struct sigaction action {};
    ::sigaction(SIGPIPE, nullptr, &action);
    return error.message() + "; read " + std::to_string(reader.Received().size()) +
           (::sigismember(&blocked, SIGPIPE) ? "; blocked" : "") +
           (::sigismember(&pending, SIGPIPE) ? "; pending" : "") + (action.sa_handler == SIG_DFL ? "" : "; handled");
  });
  EXPECT_TRUE(run.exited) << "ended by a signal";
  EXPECT_EQ(run.report, Cause(std::errc::broken_pipe) + "; read 10");
  EXPECT_TRUE(S_ISFIFO(Stat(pipe).st_mode));
  EXPECT_EQ(Entries("."), 1u);
}

}  // namespace
