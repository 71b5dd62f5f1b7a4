// A log written under its own name as it grows: every piece is in the file
// the moment it is written, and a failure keeps the whole pieces before it.
#include "platform/files/growing_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/child_run.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/in_place_files.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class Growing : public ::testing::Test {
 protected:
  static std::string Get(const std::string& name) { return ScratchFolder::Read(name); }
  static size_t Entries() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("."), fs::directory_iterator()));
  }
  ScratchFolder scratch_{"growing_file_test"};
};

TEST_F(Growing, EveryPieceIsInTheFileAsSoonAsItIsWritten) {
  ScratchFolder::Write("trace.txt", "an older trace\n");
  GrowingFile file;
  ASSERT_FALSE(file.Open("trace.txt"));
  // Opened as "w+": the older contents are gone at once.
  EXPECT_EQ(Get("trace.txt"), "");
  EXPECT_FALSE(file.Write("first\n"));
  EXPECT_EQ(Get("trace.txt"), "first\n");
  EXPECT_FALSE(file.Write("second\n"));
  EXPECT_EQ(Get("trace.txt"), "first\nsecond\n");
  EXPECT_FALSE(file.Close());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(Get("trace.txt"), "first\nsecond\n");
  EXPECT_EQ(Entries(), 1u);  // no file beside it
}

TEST_F(Growing, AFullDiskKeepsTheWholePiecesThatFitAndRefusesTheRest) {
  const LimitedRun run = RunUnderFileSizeLimit(100, [] {
    GrowingFile file;
    if (file.Open("log.txt")) return std::string("not opened");
    std::string report;
    // 29 characters and a line end: three lines fit, the fourth only in part.
    for (int line = 1; line <= 5 && report.empty(); ++line)
      if (const std::error_code error = file.Write(std::string(29, static_cast<char>('0' + line)) + "\n"))
        report = "line " + std::to_string(line) + ": " + error.message();
    report += "; then: " + file.Write("x").message();
    report += "; close: " + file.Close().message();
    return report;
  });
  ASSERT_TRUE(run.exited);
  const std::string cause = std::make_error_code(std::errc::file_too_large).message();
  EXPECT_EQ(run.report, "line 4: " + cause + "; then: " + cause + "; close: " + cause);
  EXPECT_EQ(Get("log.txt"), std::string(29, '1') + "\n" + std::string(29, '2') + "\n" + std::string(29, '3') + "\n");
}

TEST_F(Growing, AFileThatCannotBeOpenedSaysWhy) {
  fs::create_directory("folder.txt");
  struct Case {
    const char* path;
    std::errc cause;
  };
  for (const Case& c : {Case{"no/such/folder/log.txt", std::errc::no_such_file_or_directory},
                        Case{"folder.txt", std::errc::is_a_directory}}) {
    GrowingFile file;
    EXPECT_EQ(file.Open(c.path), c.cause) << c.path;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Path(), c.path);
    EXPECT_EQ(file.Write("x"), c.cause) << c.path;
    EXPECT_EQ(file.Close(), c.cause) << c.path;
  }
  EXPECT_EQ(Entries(), 1u);
}

// A log named after a pipe, to watch it live ("mkfifo" and "cat"): a pipe
// that nobody reads is refused at once instead of holding the program up.
TEST_F(Growing, APipeThatNobodyReadsIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo("trace.txt", 0666), 0);
  const ChildRun run = RunInChild([] {
    ::alarm(60);  // a watchdog: only an open that waits for a reader takes this long
    GrowingFile file;
    return file.Open("trace.txt").message() + "; open: " + (file.IsOpen() ? "yes" : "no");
  });
  EXPECT_TRUE(run.exited) << "held up at the open";
  EXPECT_EQ(run.report, std::make_error_code(std::errc::no_such_device_or_address).message() + "; open: no");
  EXPECT_TRUE(S_ISFIFO(Stat("trace.txt").st_mode));
}

// The reader of a log's pipe quits (Ctrl-C on "cat"): the next write fails
// with EPIPE and the log stops, as on any write error; the program goes on.
TEST_F(Growing, AReaderThatQuitsEndsTheLogNotTheProgram) {
  ASSERT_EQ(::mkfifo("trace.txt", 0666), 0);
  const ChildRun run = RunInChild([] {
    ::signal(SIGPIPE, SIG_DFL);  // as a program starts, whatever the test's runner does
    QuittingReader reader("trace.txt", 10);
    GrowingFile file;
    if (!reader.IsOpen() || file.Open("trace.txt")) return std::string("not opened");
    std::string report = "header: " + file.Write("Device - RS232-Logging\n\n").message();
    report += "; read " + std::to_string(reader.Received().size());
    report += "; line: " + file.Write("PC->Device (B): 02 \n").message();
    report += "; then: " + file.Write("x").message();
    return report + "; close: " + file.Close().message();
  });
  EXPECT_TRUE(run.exited) << "ended by a signal";
  const std::string broken = std::make_error_code(std::errc::broken_pipe).message();
  EXPECT_EQ(run.report, "header: " + std::error_code().message() + "; read 10; line: " + broken + "; then: " + broken +
                            "; close: " + broken);
}

TEST_F(Growing, ANewFileIsMadeOnlyUnderAFreeName) {
  ScratchFolder::Write("log.txt", "another program's log\n");
  GrowingFile file;
  EXPECT_EQ(file.Create("log.txt"), std::errc::file_exists);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(Get("log.txt"), "another program's log\n");
  ASSERT_FALSE(file.Create("log_2.txt"));
  EXPECT_FALSE(file.Write("mine\n"));
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(Get("log_2.txt"), "mine\n");
  EXPECT_EQ(Get("log.txt"), "another program's log\n");
}

}  // namespace
