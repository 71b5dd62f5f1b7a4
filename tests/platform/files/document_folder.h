#pragma once
// A folder of the test's own for the documents that a test saves, which
// other users may pass through as they would through a user's own folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/files/whole_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"

class DocumentFolder : public ::testing::Test {
 protected:
  DocumentFolder() {
    namespace fs = std::filesystem;
    fs::permissions(scratch_.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  std::string Path(const std::string& name) const { return (scratch_.Path() / name).string(); }
  static std::string Get(const std::string& path) { return ScratchFolder::Read(path); }
  static void Put(const std::string& path, const std::string& text) { ScratchFolder::Write(path, text); }
  // Names in the folder: a temporary file left behind shows here.
  size_t Entries(const std::string& folder) const {
    namespace fs = std::filesystem;
    return static_cast<size_t>(std::distance(fs::directory_iterator(Path(folder)), fs::directory_iterator()));
  }

  // Saves over `path` (holding "old\n") as over a file that is replaced, not
  // written in place: on a full disk the save fails and the old contents
  // stay whole; then a save writes "new\n".
  static void ExpectReplacedBySave(const std::string& path) {
    const LimitedRun full =
        RunUnderFileSizeLimit(4096, [&] { return WriteWholeFile(path, std::string(20000, 'x')).message(); });
    ASSERT_TRUE(full.exited);
    EXPECT_EQ(full.report, std::make_error_code(std::errc::file_too_large).message());
    EXPECT_EQ(Get(path), "old\n");
    EXPECT_FALSE(WriteWholeFile(path, "new\n"));
    EXPECT_EQ(Get(path), "new\n");
  }

  ScratchFolder scratch_{"document_test"};
};
