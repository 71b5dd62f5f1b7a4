// The logs that grow while a run lasts: written under their own name from
// the start, and a failed write is reported once, with the file's name and
// the cause, keeping every line written before it.
#include "app/link/growing_log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"

namespace {

class GrowingLogTest : public ::testing::Test {
 protected:
  static std::string Read(const std::string& name) { return ScratchFolder::Read(name); }
  // Names in the folder: a file beside the log shows here.
  std::vector<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.Path()))
      names.insert(entry.path().filename().string());
    return {names.begin(), names.end()};
  }
  ScratchFolder scratch_{"log_file_test"};
};

TEST_F(GrowingLogTest, TheLogHoldsEachLineUnderItsOwnNameWhileItRuns) {
  ScratchFolder::Write("rs232_log.txt", "an older trace\n");
  GrowingLog log;
  ASSERT_TRUE(log.Open("rs232_log.txt", {}));
  EXPECT_EQ(Read("rs232_log.txt"), "");
  log.Write("Device - RS232-Logging\n\n");
  log.Write("PC->Device (B): 02 \n");
  EXPECT_EQ(Read("rs232_log.txt"), "Device - RS232-Logging\n\nPC->Device (B): 02 \n");
  EXPECT_EQ(Names(), std::vector<std::string>{"rs232_log.txt"});
  EXPECT_TRUE(log.Close());
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(Read("rs232_log.txt"), "Device - RS232-Logging\n\nPC->Device (B): 02 \n");
}

TEST_F(GrowingLogTest, AFailedWriteIsReportedOnceAndTheLinesThatFitStay) {
  const LimitedRun run = RunUnderFileSizeLimit(1000, [] {
    std::string reports;
    GrowingLog log;
    if (!log.Open("rs232_log.txt", [&](const std::string& name, std::error_code cause) {
          reports += name + ": " + cause.message() + ";";
        }))
      return std::string("not opened");
    for (int line = 0; line < 100; ++line) log.Write(std::string(40, 'x') + "\n");
    const bool closed = log.Close();
    return reports + (closed ? " closed" : " failed: " + log.Error().message()) + (log.IsOpen() ? " open" : "");
  });
  ASSERT_TRUE(run.exited);
  const std::string cause = std::make_error_code(std::errc::file_too_large).message();
  EXPECT_EQ(run.report, "rs232_log.txt: " + cause + "; failed: " + cause);
  // 24 whole lines fit into 1000 bytes; the 25th is not left in part.
  std::string fitted;
  for (int line = 0; line < 24; ++line) fitted += std::string(40, 'x') + "\n";
  EXPECT_EQ(Read("rs232_log.txt"), fitted);
  EXPECT_EQ(Names(), std::vector<std::string>{"rs232_log.txt"});
}

TEST_F(GrowingLogTest, ALogThatCannotBeStartedSaysWhy) {
  GrowingLog log;
  bool reported = false;
  EXPECT_FALSE(log.Open("missing/rs232_log.txt", [&](const std::string&, std::error_code) { reported = true; }));
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(log.Name(), "missing/rs232_log.txt");
  EXPECT_EQ(log.Error(), std::errc::no_such_file_or_directory);
  log.Write("nothing");
  EXPECT_FALSE(log.Close());
  EXPECT_FALSE(reported);
  EXPECT_TRUE(Names().empty());
}

TEST_F(GrowingLogTest, ANewLogTakesTheFirstFreeNameAndLeavesTheOthersAsTheyWere) {
  ScratchFolder::Write("adc_log_1.txt", "first\n");
  ScratchFolder::Write("adc_log_1_2.txt", "second\n");
  // A name that leads nowhere is taken as well: the new log would be written elsewhere.
  std::filesystem::create_symlink("missing/log.txt", "adc_log_1_3.txt");
  GrowingLog log;
  ASSERT_TRUE(log.OpenNew("adc_log_1", {}));
  EXPECT_EQ(log.Name(), "adc_log_1_4.txt");
  log.Write("fourth\n");
  EXPECT_TRUE(log.Close());
  EXPECT_EQ(Read("adc_log_1.txt"), "first\n");
  EXPECT_EQ(Read("adc_log_1_2.txt"), "second\n");
  EXPECT_EQ(Read("adc_log_1_4.txt"), "fourth\n");
  EXPECT_FALSE(std::filesystem::exists("missing"));
  GrowingLog other;
  ASSERT_TRUE(other.OpenNew("adc_log_2", {}));
  EXPECT_EQ(other.Name(), "adc_log_2.txt");
}

// Two programs that start their logs in the same folder in the same minute:
// each gets a file of its own, and neither empties the other's. Two processes
// start a log under the same name in each of many rounds, released together.
TEST_F(GrowingLogTest, TwoProgramsStartingALogInTheSameMinuteGetAFileEach) {
  constexpr int kRounds = 100;
  int go[2][2];
  int done[2];
  ASSERT_EQ(::pipe(go[0]), 0);
  ASSERT_EQ(::pipe(go[1]), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t programs[2];
  for (int program = 0; program < 2; ++program) {
    programs[program] = ::fork();
    ASSERT_GE(programs[program], 0);
    if (programs[program] == 0) {
      char signal = 0;
      for (int round = 0; round < kRounds && ::read(go[program][0], &signal, 1) == 1; ++round) {
        GrowingLog log;
        if (log.OpenNew("device_log_" + std::to_string(round), {}))
          log.Write("program " + std::to_string(program) + "\n");
        log.Close();
        if (::write(done[1], &signal, 1) != 1) break;
      }
      ::_exit(0);
    }
  }
  // A program that ends early ends the wait for its answers too.
  ::close(done[1]);
  for (int round = 0; round < kRounds; ++round) {
    const char signal = 'g';
    ASSERT_EQ(::write(go[0][1], &signal, 1), 1);
    ASSERT_EQ(::write(go[1][1], &signal, 1), 1);
    char answer = 0;
    ASSERT_EQ(::read(done[0], &answer, 1), 1);
    ASSERT_EQ(::read(done[0], &answer, 1), 1);
  }
  for (const int program : {0, 1}) {
    ::close(go[program][1]);
    ASSERT_EQ(::waitpid(programs[program], nullptr, 0), programs[program]);
  }
  ::close(done[0]);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const std::set<std::string> logs{Read("device_log_" + std::to_string(round) + ".txt"),
                                     Read("device_log_" + std::to_string(round) + "_2.txt")};
    EXPECT_EQ(logs, (std::set<std::string>{"program 0\n", "program 1\n"}));
  }
  EXPECT_EQ(Names().size(), 2u * kRounds);
}

TEST(GrowingLogText, TheWriteErrorText) {
  const std::error_code full = std::make_error_code(std::errc::no_space_on_device);
  EXPECT_EQ(FileWriteErrorText("rs232_log.txt", full, 0),
            "Fehler beim Schreiben der Datei \"rs232_log.txt\"!\n" + full.message());
  EXPECT_EQ(FileWriteErrorText("rs232_log.txt", full, 1), "Error writing file \"rs232_log.txt\"!\n" + full.message());
}

}  // namespace
