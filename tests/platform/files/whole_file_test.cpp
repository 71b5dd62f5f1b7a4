/*
 * Tests WriteWholeFile, ReadWholeFile and ReplacingFile in a fresh folder made for each test. Each
 * test writes through the code under test, reads back with plain streams and lists the folder's
 * names, checking contents, permissions and links, and that no temporary file is left behind.
 * Failures are checked as std::errc values, and size-limit cases run through
 * RunUnderFileSizeLimit, whose report carries the error message back. ReplacingFile is driven as
 * Open, Write pieces, then Commit or Discard.
 */
#include "platform/files/whole_file.h"

#include "platform/files/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

class WholeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "whole-file-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so the string's buffer must be writable; if it fails,
    // the ASSERT ends SetUp and dir_ stays empty.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  // remove_all also clears any temporary file a failing test leaves behind.
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Names in the folder, so that a test sees a temporary file left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    // Sorting makes the listing comparable to a vector whatever order the directory yields.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(WholeFile, ReplacesTheContentsAndKeepsThePermissions) {
  const std::string path = Path("a.ini");
  EXPECT_FALSE(WriteWholeFile(path, "first\n"));
  EXPECT_EQ(Get(path), "first\n");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  EXPECT_FALSE(WriteWholeFile(path, "second\n"));
  EXPECT_EQ(Get(path), "second\n");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // Masking with 07777 drops the file-type bits, so only the permission and special bits are
  // compared with 0640.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(), std::vector<std::string>{"a.ini"});
}

TEST_F(WholeFile, ALinkKeepsPointingAtTheFileItNames) {
  fs::create_directory(dir_ / "real");
  Put(Path("real/a.ini"), "old\n");
  // An absolute target, so the link resolves whatever the working folder is.
  fs::create_symlink(dir_ / "real" / "a.ini", dir_ / "link.ini");
  EXPECT_FALSE(WriteWholeFile(Path("link.ini"), "new\n"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.ini"));
  EXPECT_EQ(Get(Path("real/a.ini")), "new\n");
}

TEST_F(WholeFile, AFailedWriteReportsItsCauseAndLeavesNothingBehind) {
  EXPECT_EQ(WriteWholeFile(Path("no/such/folder/a.ini"), "x"), std::errc::no_such_file_or_directory);
  fs::create_directory(dir_ / "folder.ini");
  Put(Path("folder.ini/inside"), "kept");
  // A folder under the name is refused with EISDIR, and the files inside it must stay untouched.
  EXPECT_EQ(WriteWholeFile(Path("folder.ini"), "x"), std::errc::is_a_directory);
  EXPECT_EQ(Get(Path("folder.ini/inside")), "kept");
  EXPECT_EQ(Names(), std::vector<std::string>{"folder.ini"});
}

TEST_F(WholeFile, AWriteBeyondTheFileSizeLimitKeepsTheOldFileWhole) {
  const std::string path = Path("a.ini");
  const std::string old = "[A]\n; written by hand\nkey=1\n";
  Put(path, old);
  // 20000 bytes exceed the 4096-byte limit, so the write fails with EFBIG; the old contents must
  // stay whole and no temporary file may remain.
  const LimitedRun run = RunUnderFileSizeLimit(4096, [&] {
    return WriteWholeFile(path, std::string(20000, 'x')).message();
  });
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.report, std::make_error_code(std::errc::file_too_large).message());
  EXPECT_EQ(Get(path), old);
  EXPECT_EQ(Names(), std::vector<std::string>{"a.ini"});
}

TEST_F(WholeFile, ReadsRegularFilesOnly) {
  std::string contents = "unchanged";
  EXPECT_EQ(ReadWholeFile(Path("missing"), contents), std::errc::no_such_file_or_directory);
  EXPECT_EQ(ReadWholeFile(dir_.string(), contents), std::errc::is_a_directory);
  // A character device is not a regular file and is refused with EINVAL; after every failure,
  // contents keeps its old value.
  EXPECT_EQ(ReadWholeFile("/dev/zero", contents), std::errc::invalid_argument);
  EXPECT_EQ(contents, "unchanged");
  // The three-byte string keeps its NUL, so the read must be binary and take the size from the
  // file, not stop at the zero.
  Put(Path("a"), std::string("a\0b", 3));
  EXPECT_FALSE(ReadWholeFile(Path("a"), contents));
  EXPECT_EQ(contents, std::string("a\0b", 3));
}

// A document written piece by piece, as the log-memory dump is.
using PieceByPiece = WholeFile;

TEST_F(PieceByPiece, TheOldFileStaysUntilTheCommitAndThenHoldsEveryPiece) {
  const std::string path = Path("trace.txt");
  Put(path, "old trace\n");
  ReplacingFile file;
  ASSERT_FALSE(file.Open(path));
  EXPECT_FALSE(file.Write("first\n"));
  EXPECT_FALSE(file.Write("second\n"));
  EXPECT_EQ(Get(path), "old trace\n");
  // Until Commit, the pieces go to a second file in the same folder while the old name still reads
  // the old contents.
  EXPECT_EQ(Names().size(), 2u);  // the old file and the temporary one
  EXPECT_FALSE(file.Commit());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(Get(path), "first\nsecond\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"trace.txt"});
}

TEST_F(PieceByPiece, AnUncommittedFileLeavesTheOldOneAndNoTemporaryFile) {
  const std::string path = Path("trace.txt");
  Put(path, "old trace\n");
  {
    ReplacingFile file;
    ASSERT_FALSE(file.Open(path));
    file.Write("new");
  }
  EXPECT_EQ(Get(path), "old trace\n");
  ReplacingFile dropped;
  ASSERT_FALSE(dropped.Open(path));
  dropped.Write("new");
  dropped.Discard();
  EXPECT_EQ(Get(path), "old trace\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"trace.txt"});
}

TEST_F(PieceByPiece, AFailedPieceKeepsItsCauseAndTheCommitKeepsTheOldFile) {
  const std::string path = Path("trace.txt");
  const std::string old = "old trace\n";
  Put(path, old);
  const LimitedRun run = RunUnderFileSizeLimit(1000, [&] {
    ReplacingFile file;
    if (file.Open(path)) return std::string("not opened");
    std::string report;
    for (int line = 0; line < 100 && report.empty(); ++line)
      if (const std::error_code error = file.Write(std::string(40, 'x') + "\n")) report = "line " + std::to_string(line);
    // Later pieces are refused with the same cause, and the commit returns it.
    report += "; then: " + file.Write("more").message();
    report += "; commit: " + file.Commit().message();
    return report;
  });
  ASSERT_TRUE(run.exited);
  const std::string cause = std::make_error_code(std::errc::file_too_large).message();
  EXPECT_EQ(run.report, "line 24; then: " + cause + "; commit: " + cause);
  EXPECT_EQ(Get(path), old);
  EXPECT_EQ(Names(), std::vector<std::string>{"trace.txt"});
}

TEST_F(PieceByPiece, NoTemporaryFileInAMissingFolder) {
  ReplacingFile file;
  EXPECT_EQ(file.Open(Path("no/such/folder/trace.txt")), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(file.IsOpen());
  // After a failed Open, Write reports EBADF, not the cause of the failed open.
  EXPECT_EQ(file.Write("x"), std::errc::bad_file_descriptor);
}

}  // namespace
