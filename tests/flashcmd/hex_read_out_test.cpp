// SAVEBUFFER keeps all that a plain write of the file would keep. Names that a
// rename would change in more than their contents (a device, a terminal, a
// pipe, a file with a second name, in a closed folder or of another owner, a
// file mounted on its own) are written in place and stay what they were; a
// write that fails there is the step's failure. A replaced file keeps its
// owner, its access control list and its extended attributes; a link stays a
// link; a file mounted on its own is written in place wherever its folder
// lies; a file the user may not write and a reader that quits fail the step.
// Device nodes are made in the test's own folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "tests/flashcmd/hex_read_out.h"
#include "tests/support/child_run.h"
#include "tests/support/file_attributes.h"
#include "tests/support/in_place_files.h"

namespace {

namespace fs = std::filesystem;

TEST_F(HexReadOut, ADeviceIsWrittenAndStaysADevice) {
  const std::string full = dir_.file("full");
  const std::string null = dir_.file("null");
  for (const auto& [path, minor] : {std::pair{full, 7u}, std::pair{null, 3u}})
    if (const std::string unusable = MakeDeviceNode(path, minor); !unusable.empty()) GTEST_SKIP() << unusable;
  expectFailed(run(SaveTo(full)), "flashcore: cannot write HEX file " + full + ": No space left on device\n");
  expectSaved(run(SaveTo(null)), null);
  for (const auto& [path, minor] : {std::pair{full, 7u}, std::pair{null, 3u}}) {
    EXPECT_TRUE(S_ISCHR(Stat(path).st_mode)) << path;
    EXPECT_EQ(Stat(path).st_rdev, makedev(1, minor)) << path;
  }
}

TEST_F(HexReadOut, ATerminalGetsTheFile) {
  const RawTerminal terminal;
  ASSERT_FALSE(terminal.Path().empty());
  expectSaved(run(SaveTo(terminal.Path())), terminal.Path());
  EXPECT_EQ(ReadAvailable(terminal.Reader(), kSaved.size()), kSaved);
}

TEST_F(HexReadOut, APipeGoesToItsReaderAndAPipeWithoutOneFailsAtOnce) {
  const std::string pipe = dir_.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  expectFailed(run(SaveTo(pipe)), "flashcore: cannot open HEX file " + pipe + ": No such device or address\n");
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  expectSaved(run(SaveTo(pipe)), pipe);
  EXPECT_EQ(ReadAvailable(reader, kSaved.size()), kSaved);
  ::close(reader);
  EXPECT_TRUE(S_ISFIFO(Stat(pipe).st_mode));
}

TEST_F(HexReadOut, AFileWithASecondNameKeepsBothNames) {
  const std::string path = dir_.write("out.hex", "old\n");
  ASSERT_EQ(::link(path.c_str(), dir_.file("copy.hex").c_str()), 0);
  expectSaved(run(SaveTo("out.hex")), "out.hex");
  EXPECT_EQ(TempDir::read(dir_.file("copy.hex")), kSaved);
  EXPECT_EQ(Stat(path).st_nlink, 2u);
}

TEST_F(HexReadOut, ALinkToAFileNotMadeYetGetsItsFileAndStays) {
  fs::create_symlink("new.hex", dir_.file("out.hex"));
  expectSaved(run(SaveTo("out.hex")), "out.hex");
  EXPECT_TRUE(fs::is_symlink(dir_.file("out.hex")));
  EXPECT_EQ(TempDir::read(dir_.file("new.hex")), kSaved);
}

TEST_F(HexReadOut, TheAccessListAndTheExtendedAttributesStay) {
  const std::string path = dir_.write("out.hex", "old\n");
  if (const std::string unsupported = GiveSharedAccess(path); !unsupported.empty()) GTEST_SKIP() << unsupported;
  const auto attributes = ExtendedAttributes(path);
  ASSERT_EQ(attributes.size(), 2u);
  expectSaved(run(SaveTo("out.hex")), "out.hex");
  EXPECT_EQ(TempDir::read(path), kSaved);
  EXPECT_EQ(ExtendedAttributes(path), attributes);
  EXPECT_EQ(Stat(path).st_mode & 07777, 0660u);
}

TEST_F(HexReadOut, AnyNameTheFileSystemTakesCanBeSaved) {
  const std::string name = std::string(251, 'n') + ".hex";  // 255 bytes, the most a name may have
  expectSaved(run(SaveTo(name)), name);
  EXPECT_EQ(TempDir::read(dir_.file(name)), kSaved);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.file("")), fs::directory_iterator()), 1);
}

// A file mounted on its own, as in a container, cannot be renamed over, and
// its folder may be read-only or full while the file has room.
TEST_F(HexReadOut, AFileMountedOnItsOwnIsWrittenInPlaceWhereverItsFolderLies) {
  const std::string source = dir_.file("source.hex");
  fs::create_directory(dir_.file("box"));
  const std::string target = dir_.file("box/out.hex");
  for (const auto& [folder, what] : kFoldersAround) {
    SCOPED_TRACE(what);
    dir_.write("source.hex", "mounted\n");
    dir_.write("box/out.hex", "beneath\n");
    if (const std::string refused = MountOverRefused(FileMount(source, target, folder)); !refused.empty())
      GTEST_SKIP() << refused;
    ChildProcess::Setup s = setup(SaveTo("box/out.hex"));
    s.mountOver = FileMount("source.hex", "box/out.hex", folder);
    expectSaved(runFlashcmd(s), "box/out.hex");
    EXPECT_EQ(TempDir::read(source), kSaved);
    EXPECT_EQ(TempDir::read(target), "beneath\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.file("box")), fs::directory_iterator()), 1);
  }
}

// A read-out larger than a pipe holds, into a pipe whose reader takes ten
// bytes and quits: the step fails, and the programmer is not killed.
TEST_F(HexReadOut, AReaderThatQuitsFailsTheStep) {
  startLoader(config("MCU04"));
  const std::string pipe = dir_.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  QuittingReader reader(pipe, 10);
  ASSERT_TRUE(reader.IsOpen());
  const ProgramRun r = run({"ONFAIL", "ABORT", "ADDRANGE", "0", "0xFFFF", "FILLBUFFER", "0x5A", "SAVEBUFFER", pipe,
                            "HEX386"},
                           {"-device", "MCU04"});
  expectFailed(r, "flashcore: cannot write HEX file " + pipe + ": Broken pipe\n");
  EXPECT_EQ(reader.Received(), filledHexFile(16, 0x5A).substr(0, 10));
}

// The cases of another user: root saves over a file of nobody; nobody saves
// into a closed folder, and over a file of root in an open one.
class HexReadOutOfAnotherUser : public HexReadOut {
 protected:
  void SetUp() override {
    nobody_ = Nobody();
    if (!nobody_) GTEST_SKIP() << "needs root and the user nobody";
    // The run as nobody passes through the folder.
    fs::permissions(dir_.file(""), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const ChildRun reach = RunAsUser(*nobody_, [] { return ::access(kFlashcmd.c_str(), X_OK) == 0 ? "yes" : "no"; });
    if (reach.report != "yes") GTEST_SKIP() << "nobody cannot run " << kFlashcmd;
  }

  // A run as nobody, on a boot loader of its own: the port that the run
  // before held for itself stays closed to other users while the loader
  // keeps its end open.
  ProgramRun runAsNobody(const Words& operations) {
    startLoader(config("MCU02"));
    EXPECT_EQ(::chown(loader().slavePath().c_str(), nobody_->uid, nobody_->gid), 0);
    ChildProcess::Setup s = setup(operations);
    s.user = nobody_;
    return runFlashcmd(s);
  }

  std::optional<OtherUser> nobody_;
};

TEST_F(HexReadOutOfAnotherUser, RootReplacesAFileOfNobodyAndGivesItBack) {
  const std::string path = dir_.write("out.hex", "old\n");
  ASSERT_EQ(::chown(path.c_str(), nobody_->uid, nobody_->gid), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  expectSaved(run(SaveTo("out.hex")), "out.hex");
  EXPECT_EQ(TempDir::read(path), kSaved);
  const struct stat after = Stat(path);
  EXPECT_EQ(after.st_uid, nobody_->uid);
  EXPECT_EQ(after.st_gid, nobody_->gid);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}

TEST_F(HexReadOutOfAnotherUser, NobodyWritesAFileThatARenameWouldChangeInPlace) {
  for (const UserOnlyInPlace& c : kUserOnlyInPlace) {
    SCOPED_TRACE(c.folder);
    const std::string path = c.Make(dir_.file(""), *nobody_);
    ASSERT_FALSE(path.empty());
    const std::string name = std::string(c.folder) + "/out.hex";
    expectSaved(runAsNobody(SaveTo(name)), name);
    EXPECT_EQ(TempDir::read(path), kSaved);
    EXPECT_EQ(Stat(path).st_uid, c.Owner(*nobody_));
    EXPECT_EQ(Stat(path).st_gid, c.Group(*nobody_));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.file(c.folder)), fs::directory_iterator()), 1);
  }
}

TEST_F(HexReadOutOfAnotherUser, AFileTheUserMayNotWriteIsRefusedAndStays) {
  const std::string path = MakeUsersFile(dir_.file(""), "own", *nobody_, 0444);
  ASSERT_FALSE(path.empty());
  expectFailed(runAsNobody(SaveTo("own/out.hex")), "flashcore: cannot open HEX file own/out.hex: Permission denied\n");
  EXPECT_EQ(TempDir::read(path), "old\n");
  // Root may write it, as a plain write may; it stays nobody's and read-only.
  expectSaved(run(SaveTo("own/out.hex")), "own/out.hex");
  EXPECT_EQ(TempDir::read(path), kSaved);
  EXPECT_EQ(Stat(path).st_mode & 07777, 0444u);
  EXPECT_EQ(Stat(path).st_uid, nobody_->uid);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.file("own")), fs::directory_iterator()), 1);
}

}  // namespace
