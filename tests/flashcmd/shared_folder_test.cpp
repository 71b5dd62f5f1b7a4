// SAVEBUFFER into a shared sticky folder such as /tmp: a file, a named pipe
// or a link that another user put there under the name saved to fails the
// step, as a plain write is refused, and gets nothing of the read-out. The
// tests set the kernel's protections as Debian sets them and put them back;
// they run alone while they hold them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "tests/flashcmd/hex_read_out.h"
#include "tests/support/child_run.h"
#include "tests/support/in_place_files.h"
#include "tests/support/kernel_setting.h"

namespace {

namespace fs = std::filesystem;

class SharedFolderReadOut : public HexReadOut {
 protected:
  void SetUp() override {
    nobody_ = Nobody();
    if (!nobody_) GTEST_SKIP() << "needs root and the user nobody";
  }
  std::optional<OtherUser> nobody_;
};

TEST_F(SharedFolderReadOut, AFileOrPipeThatAnotherUserPutThereFailsTheStep) {
  const PlantedFilesRefused protection;
  if (!protection.Refused().empty()) GTEST_SKIP() << protection.Refused();
  const std::string file = PlantFile(dir_.file(""), *nobody_);
  const std::string pipe = PlantFile(dir_.file(""), *nobody_, true);
  ASSERT_FALSE(file.empty());
  ASSERT_FALSE(pipe.empty());
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);

  for (const char* name : {"shared/out.hex", "shared/pipe"}) {
    SCOPED_TRACE(name);
    expectFailed(run(SaveTo(name)), std::string("flashcore: cannot open HEX file ") + name + ": Permission denied\n");
  }

  EXPECT_EQ(TempDir::read(file), "theirs\n");
  EXPECT_EQ(Stat(file).st_uid, nobody_->uid);
  EXPECT_TRUE(S_ISFIFO(Stat(pipe).st_mode));
  char byte;
  EXPECT_LE(::read(reader, &byte, 1), 0) << "the pipe's reader got the read-out";
  ::close(reader);
}

TEST_F(SharedFolderReadOut, ALinkPlantedThereFailsTheStep) {
  const KernelSetting links("fs.protected_symlinks", "1");
  if (!links.Refused().empty()) GTEST_SKIP() << links.Refused();
  const std::string planted = PlantLink(dir_.file(""), *nobody_);
  ASSERT_FALSE(planted.empty());
  expectFailed(run(SaveTo("shared/out.hex")), "flashcore: cannot open HEX file shared/out.hex: Permission denied\n");
  EXPECT_EQ(TempDir::read(dir_.file("victim.hex")), "precious\n");
  EXPECT_TRUE(fs::is_symlink(planted));
}

}  // namespace
