// A document replaces its old file only where the rename keeps that file as
// it was; a device, a pipe, a terminal, a file with other names, a file in a
// closed folder or of an owner that cannot be given back is written in place,
// and a failed write there is the save's failure. The device nodes are made
// in the test's own folder; nothing of the machine's /dev is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/files/replacing_file.h"
#include "platform/files/whole_file.h"
#include "tests/platform/files/document_folder.h"
#include "tests/support/child_run.h"
#include "tests/support/in_place_files.h"

namespace {

using InPlace = DocumentFolder;

// A character device like the machine's /dev/full (1,7) or /dev/null (1,3).
TEST_F(InPlace, ADeviceIsWrittenAndStaysADevice) {
  struct Case {
    const char* name;
    unsigned minor;
    std::error_code outcome;
  };
  const Case cases[] = {{"full", 7, std::make_error_code(std::errc::no_space_on_device)}, {"null", 3, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (const std::string unusable = MakeDeviceNode(Path(c.name), c.minor); !unusable.empty())
      GTEST_SKIP() << unusable;
    EXPECT_EQ(WriteWholeFile(Path(c.name), "contents\n"), c.outcome);
    const struct stat after = Stat(Path(c.name));
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, makedev(1, c.minor));
  }
  EXPECT_EQ(Entries("."), 2u);
}

TEST_F(InPlace, ATerminalGetsTheContents) {
  const RawTerminal terminal;
  ASSERT_FALSE(terminal.Path().empty());
  EXPECT_FALSE(WriteWholeFile(terminal.Path(), "to the terminal\n"));
  EXPECT_EQ(ReadAvailable(terminal.Reader(), 16), "to the terminal\n");
  EXPECT_TRUE(S_ISCHR(Stat(terminal.Path()).st_mode));
}

TEST_F(InPlace, APipeGoesToItsReaderAndAPipeWithoutOneIsRefusedAtOnce) {
  const std::string pipe = Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  // Nobody reads: the save fails now instead of waiting for a reader.
  EXPECT_EQ(WriteWholeFile(pipe, "lost\n"), std::errc::no_such_device_or_address);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(WriteWholeFile(pipe, "through the pipe\n"));
  EXPECT_EQ(ReadAvailable(reader, 17), "through the pipe\n");
  ::close(reader);
  EXPECT_TRUE(S_ISFIFO(Stat(pipe).st_mode));
  EXPECT_EQ(Entries("."), 1u);
}

TEST_F(InPlace, AFileWithASecondNameKeepsBothNames) {
  Put(Path("out.hex"), "old\n");
  ASSERT_EQ(::link(Path("out.hex").c_str(), Path("copy.hex").c_str()), 0);
  EXPECT_FALSE(WriteWholeFile(Path("out.hex"), "new\n"));
  EXPECT_EQ(Get(Path("copy.hex")), "new\n");
  EXPECT_EQ(Stat(Path("out.hex")).st_ino, Stat(Path("copy.hex")).st_ino);
  EXPECT_EQ(Stat(Path("out.hex")).st_nlink, 2u);
}

// A piece written in place goes to the file at once: a failed save says so,
// and a dropped one keeps what was written.
TEST_F(InPlace, APieceThatFailsInPlaceIsTheSavesFailure) {
  if (const std::string unusable = MakeDeviceNode(Path("full"), 7); !unusable.empty()) GTEST_SKIP() << unusable;
  ReplacingFile file;
  ASSERT_FALSE(file.Open(Path("full")));
  EXPECT_TRUE(file.InPlace());
  EXPECT_EQ(file.Write("x"), std::errc::no_space_on_device);
  EXPECT_EQ(file.Commit(), std::errc::no_space_on_device);
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(InPlace, RootReplacesAFileOfAnotherUserAndGivesItBack) {
  const std::optional<OtherUser> nobody = Nobody();
  if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
  const std::string path = Path("out.hex");
  Put(path, "old\n");
  ASSERT_EQ(::chown(path.c_str(), nobody->uid, nobody->gid), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // Still replaced, not written in place: a full disk keeps the old file.
  ExpectReplacedBySave(path);
  const struct stat after = Stat(path);
  EXPECT_EQ(after.st_uid, nobody->uid);
  EXPECT_EQ(after.st_gid, nobody->gid);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries("."), 1u);
}

// Written by a user who may write the file but not replace it: a closed
// folder, or a file of an owner that the user cannot give back.
TEST_F(InPlace, AFileThatARenameWouldChangeIsWrittenInPlaceByAUser) {
  const std::optional<OtherUser> nobody = Nobody();
  if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
  for (const UserOnlyInPlace& c : kUserOnlyInPlace) {
    SCOPED_TRACE(c.folder);
    const std::string path = c.Make(scratch_.Path(), *nobody);
    ASSERT_FALSE(path.empty());
    const ChildRun run = RunAsUser(*nobody, [&] { return WriteWholeFile(path, "new\n").message(); });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.report, std::error_code().message());
    EXPECT_EQ(Get(path), "new\n");
    const struct stat after = Stat(path);
    EXPECT_EQ(after.st_uid, c.Owner(*nobody));
    EXPECT_EQ(after.st_gid, c.Group(*nobody));
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(Entries(c.folder), 1u);
  }
}

}  // namespace
