// In a shared sticky folder such as /tmp, the kernel keeps a program from
// writing into a file, a named pipe or a link that another user put there
// under the name it saves to, so that root's document never lands where that
// user may read or change it. A save is refused there as a plain write is.
// The tests set the kernel's protections as Debian sets them and put them
// back; they run alone while they hold them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/whole_file.h"
#include "tests/platform/files/document_folder.h"
#include "tests/support/child_run.h"
#include "tests/support/in_place_files.h"
#include "tests/support/kernel_setting.h"

namespace {

namespace fs = std::filesystem;

class SharedFolder : public DocumentFolder {
 protected:
  void SetUp() override {
    nobody_ = Nobody();
    if (!nobody_) GTEST_SKIP() << "needs root and the user nobody";
  }
  std::optional<OtherUser> nobody_;
};

TEST_F(SharedFolder, AFileOrPipeThatAnotherUserPutThereIsRefused) {
  const PlantedFilesRefused protection;
  if (!protection.Refused().empty()) GTEST_SKIP() << protection.Refused();
  const std::string file = PlantFile(scratch_.Path(), *nobody_);
  const std::string pipe = PlantFile(scratch_.Path(), *nobody_, true);
  ASSERT_FALSE(file.empty());
  ASSERT_FALSE(pipe.empty());
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);

  EXPECT_EQ(WriteWholeFile(file, "root's read-out\n"), std::errc::permission_denied);
  EXPECT_EQ(WriteWholeFile(pipe, "root's read-out\n"), std::errc::permission_denied);

  EXPECT_EQ(Get(file), "theirs\n");
  for (const std::string& path : {file, pipe}) {
    EXPECT_EQ(Stat(path).st_uid, nobody_->uid) << path;
    EXPECT_EQ(Stat(path).st_mode & 07777, 0666u) << path;
  }
  EXPECT_TRUE(S_ISFIFO(Stat(pipe).st_mode));
  char byte;
  EXPECT_LE(::read(reader, &byte, 1), 0) << "the pipe's reader got root's save";
  ::close(reader);
  EXPECT_EQ(Entries("shared"), 2u);
}

// The kernel does not let root follow a link that another user planted in
// a shared folder: a save to that name must not write the file it names.
TEST_F(SharedFolder, ALinkPlantedThereIsNotFollowed) {
  const KernelSetting links("fs.protected_symlinks", "1");
  if (!links.Refused().empty()) GTEST_SKIP() << links.Refused();
  const std::string planted = PlantLink(scratch_.Path(), *nobody_);
  ASSERT_FALSE(planted.empty());
  EXPECT_EQ(WriteWholeFile(planted, "new\n"), std::errc::permission_denied);
  EXPECT_EQ(Get(Path("victim.hex")), "precious\n");
  EXPECT_TRUE(fs::is_symlink(planted));
  EXPECT_EQ(Entries("shared"), 1u);
}

}  // namespace
