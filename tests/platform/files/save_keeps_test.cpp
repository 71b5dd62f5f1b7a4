// A save keeps all that a plain write of the document would keep, and fails
// only where a plain write fails: a file the program may not write is
// refused, links are followed by the kernel and stay, the access control
// list and every extended attribute stay, any name the file system takes can
// be saved, a file mounted on its own is written in place wherever its folder
// lies, a file under a lease is waited for, an append-only folder keeps no
// temporary file, and a reader that quits is a failed save, not a killed
// program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/replacing_file.h"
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

// Another process that holds a read lease on a file, and gives it up when the
// kernel asks for it (a writer opens the file).
class LeaseHolder {
 public:
  explicit LeaseHolder(const std::string& path) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
      refused_ = std::strerror(errno);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(channel[0]);
      Hold(path.c_str(), channel[1]);
    }
    ::close(channel[1]);
    reader_ = channel[0];
    if (pid_ < 0) refused_ = std::strerror(errno);
    char first = 0;
    if (pid_ > 0 && (::read(reader_, &first, 1) != 1 || first != '+'))
      refused_ = "no lease here: " + std::string(first != 0 ? 1 : 0, first) + Rest();
  }
  ~LeaseHolder() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    Rest();
    if (reader_ >= 0) ::close(reader_);
  }
  LeaseHolder(const LeaseHolder&) = delete;
  LeaseHolder& operator=(const LeaseHolder&) = delete;

  // Empty while the lease is held, else why it cannot be.
  const std::string& Refused() const { return refused_; }
  // Ends the holder and tells whether the kernel had asked it to give the
  // lease up ("given up") or not ("not asked").
  std::string Outcome() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    return Rest();
  }

 private:
  // The holder's process: only system calls.
  [[noreturn]] static void Hold(const char* path, int report) {
    sigset_t awaited;
    ::sigemptyset(&awaited);
    ::sigaddset(&awaited, SIGIO);  // the kernel's request to give the lease up
    ::sigaddset(&awaited, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &awaited, nullptr);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fcntl(fd, F_SETLEASE, F_RDLCK) != 0) {
      const char* why = std::strerror(errno);
      [[maybe_unused]] const ssize_t told = ::write(report, why, std::strlen(why));
      ::_exit(1);
    }
    [[maybe_unused]] ssize_t told = ::write(report, "+", 1);
    siginfo_t info{};
    while (::sigwaitinfo(&awaited, &info) < 0) {
    }
    // The request came with the writer's open, before the test ends the
    // holder: it is pending by then if it was not taken first.
    sigset_t pending;
    ::sigpending(&pending);
    const bool asked = info.si_signo == SIGIO || ::sigismember(&pending, SIGIO) == 1;
    if (asked) ::fcntl(fd, F_SETLEASE, F_UNLCK);
    told = asked ? ::write(report, "given up", 8) : ::write(report, "not asked", 9);
    ::_exit(0);
  }

  std::string Rest() {
    std::string text;
    char buffer[256];
    for (ssize_t n; reader_ >= 0 && (n = ::read(reader_, buffer, sizeof buffer)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
    if (pid_ > 0) {
      while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
      }
      pid_ = -1;
    }
    return text;
  }

  pid_t pid_ = -1;
  int reader_ = -1;
  std::string refused_;
};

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

// Every extended attribute stays, also those that the distribution's copy
// list leaves out (an index's "user.Beagle.*", "security.evm" where the test
// may set it).
TEST_F(SaveKeeps, EveryExtendedAttributeStays) {
  const std::string path = Path("out.hex");
  Put(path, "old\n");
  for (const char* name : {"user.Beagle.idx", "user.keep"}) {
    if (::setxattr(path.c_str(), name, "1", 1, 0) != 0)
      GTEST_SKIP() << "the file system takes no extended attribute: " << std::strerror(errno);
  }
  ::setxattr(path.c_str(), "security.evm", "\x01", 1, 0);  // root only
  const auto attributes = ExtendedAttributes(path);
  ASSERT_GE(attributes.size(), 2u);
  ExpectReplacedBySave(path);
  EXPECT_EQ(ExtendedAttributes(path), attributes);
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

// A file mounted on its own, as a container mounts one, cannot be renamed
// over, and its folder may be read-only or full while the file itself has
// room: it is written in place, and the file beneath stays.
TEST_F(SaveKeeps, AFileMountedOnItsOwnIsWrittenInPlaceWhereverItsFolderLies) {
  const std::string source = Path("source.hex");
  const std::string target = Path("box/out.hex");
  fs::create_directory(Path("box"));
  for (const auto& [folder, what] : kFoldersAround) {
    SCOPED_TRACE(what);
    Put(source, "mounted\n");
    Put(target, "beneath\n");
    const FileMount mount(source, target, folder);
    if (const std::string refused = MountOverRefused(mount); !refused.empty()) GTEST_SKIP() << refused;
    const ChildRun run = RunInChild([&] {
      if (!MountOver(mount)) return std::string("not mounted");
      const std::string saved = WriteWholeFile(target, "new\n").message();
      return saved + "; reads " + Get(target) + "; " + std::to_string(Entries("box")) + " in the folder";
    });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.report, Cause(std::error_code()) + "; reads new\n; 1 in the folder");
    EXPECT_EQ(Get(source), "new\n");
    EXPECT_EQ(Get(target), "beneath\n");
    EXPECT_EQ(Entries("box"), 1u);
  }
}

// A file mounted over the one being replaced while the save is on its way:
// the rename at the commit is refused (EBUSY), and the new contents go into
// the file that the save opened, as a plain write that opened it would. They
// are read from the temporary file's own descriptor: the user saves a file
// that the user may write but not read, so the temporary file, which takes
// the same permissions, cannot be opened again by its name.
TEST_F(SaveKeeps, ARenameRefusedAtTheCommitWritesTheFileOpenedInPlace) {
  const std::optional<OtherUser> nobody = Nobody();
  if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
  const std::string source = Path("source.hex");
  Put(source, "mounted\n");
  const std::string target = MakeUsersFile(scratch_.Path(), "own", *nobody, 0200);
  ASSERT_FALSE(target.empty());
  const FileMount mount(source, target);
  if (const std::string refused = MountOverRefused(mount); !refused.empty()) GTEST_SKIP() << refused;
  const std::string contents = std::string(100000, 'x') + "new\n";
  const ChildRun run = RunInChild([&] {
    // Root only for the mount; the save is nobody's.
    if (!OwnMountNamespace()) return std::string("no mount namespace");
    if (::setegid(nobody->gid) != 0 || ::seteuid(nobody->uid) != 0) return std::string("cannot act as nobody");
    ReplacingFile file;
    if (file.Open(target) || file.InPlace()) return std::string("not replacing");
    file.Write(contents);
    if (::seteuid(0) != 0 || !MountHere(mount) || ::seteuid(nobody->uid) != 0) return std::string("not mounted");
    const std::string committed = file.Commit().message();
    return committed + "; in place: " + (file.InPlace() ? "yes" : "no");
  });
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.report, Cause(std::error_code()) + "; in place: yes");
  EXPECT_EQ(Get(target), contents);
  EXPECT_EQ(Stat(target).st_mode & 07777, 0200u);
  EXPECT_EQ(Get(source), "mounted\n");
  EXPECT_EQ(Entries("own"), 1u);
}

// A file that another program holds a read lease on (as a file server holds
// a delegation on a shared folder's file) is waited for until the kernel has
// had the lease given up, as a plain write waits.
TEST_F(SaveKeeps, AFileUnderALeaseIsWaitedFor) {
  const std::string path = Path("out.hex");
  Put(path, "old\n");
  LeaseHolder holder(path);
  if (!holder.Refused().empty()) GTEST_SKIP() << holder.Refused();
  EXPECT_FALSE(WriteWholeFile(path, "new\n"));
  EXPECT_EQ(Get(path), "new\n");
  EXPECT_EQ(holder.Outcome(), "given up");
  EXPECT_EQ(Entries("."), 1u);
}

// A folder marked append-only takes new names but lets none be removed or
// renamed: a save makes no temporary file there. An existing file is written
// in place; a new one is made as a plain write makes it.
TEST_F(SaveKeeps, AnAppendOnlyFolderGetsNoTemporaryFile) {
  fs::create_directory(Path("kept"));
  Put(Path("kept/out.hex"), "old\n");
  const ino_t inode = Stat(Path("kept/out.hex")).st_ino;
  const AppendOnlyFolder kept(Path("kept"));
  if (!kept.Refused().empty()) GTEST_SKIP() << kept.Refused();
  EXPECT_FALSE(WriteWholeFile(Path("kept/out.hex"), "new\n"));
  EXPECT_FALSE(WriteWholeFile(Path("kept/new.hex"), "first\n"));
  EXPECT_EQ(Get(Path("kept/out.hex")), "new\n");
  EXPECT_EQ(Stat(Path("kept/out.hex")).st_ino, inode);
  EXPECT_EQ(Get(Path("kept/new.hex")), "first\n");
  EXPECT_EQ(Entries("kept"), 2u);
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
