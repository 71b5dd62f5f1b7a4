// The records and the file of the service window's weight log.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/service/device_log.h"
#include "app/service/restart_wait.h"
#include "tests/support/scratch_folder.h"

namespace {

// A two-channel answer whose channel 1 carries +12.50, +10.00 and +2.50 and whose channel 2
// carries -1.25, -1.75 and +0.50. The cases below show mode 1 taking each channel's first value
// and mode 2 its second.
ChannelAnswer TwoChannels() {
  return CutChannelAnswer("G C1:+  12.50:+  10.00:+   2.50: C2:-   1.25:-   1.75:+   0.50", 2);
}

// Mode 1 (gross) ends its part with a newline, while mode 2 (net) leaves the line open for the sum
// part. A second channel is appended after ";;" with its own number. Mode 0 gives an empty string
// whatever the channel count.
TEST(DeviceLogRecord, ChannelPartsByModeAndChannelCount) {
  struct Case {
    int mode;
    int channels;
    const char* expected;
  };
  const Case cases[] = {
      {1, 1, "12:00:01;1;+;  12.50\n"},
      {1, 2, "12:00:01;1;+;  12.50;;2;-;   1.25\n"},
      {2, 1, "12:00:01;1;+;  10.00"},
      {2, 2, "12:00:01;1;+;  10.00;;2;-;   1.75"},
      {0, 2, ""},
  };
  // One parsed answer serves every case, so only the mode and the channel count change between
  // rows.
  const ChannelAnswer answer = TwoChannels();
  for (const Case& c : cases) {
    // Tags any failing expectation with its row, since all rows run inside one test.
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", channels " << c.channels);
    EXPECT_EQ(DeviceLogChannelPart(c.mode, "12:00:01", answer, c.channels), c.expected);
  }
}

// A whole record is the channel part followed by either a bare "\n" or the sum part. The sum part
// supplies the "S;B" fields and the line end itself.
TEST(DeviceLogRecord, WholeRecordsOfGrossAndNetMode) {
  const ChannelAnswer answer = TwoChannels();
  // Gross, one channel, no sum channel: the line and then an empty line.
  EXPECT_EQ(DeviceLogChannelPart(1, "08:15:00", answer, 1) + "\n", "08:15:00;1;+;  12.50\n\n");
  // Net, two channels, with the sum channel: one line.
  EXPECT_EQ(DeviceLogChannelPart(2, "08:15:00", answer, 2) + DeviceLogSumPart("+  11.75"),
            "08:15:00;1;+;  10.00;;2;-;   1.75;;S;B;  11.75\n");
  // Missing fields give empty fields, never a broken record.
  EXPECT_EQ(DeviceLogChannelPart(2, "08:15:00", CutChannelAnswer("", 1), 1), "08:15:00;0;;");
  // Even an empty sum text keeps the separators, the "S;B" label and the line end, so every record
  // has the same field count.
  EXPECT_EQ(DeviceLogSumPart(""), ";;S;B;\n");
}

// Each test gets its own scratch folder. Read fetches a file from it by name, so the log files
// land in that folder.
class DeviceLogFile : public ::testing::Test {
 protected:
  static std::string Read(const std::string& name) { return ScratchFolder::Read(name); }
  ScratchFolder scratch_{"device_log_test"};
  // Binds to the scratch folder's path. It must stay declared after scratch_, because members are
  // built in declaration order and the folder has to exist before the reference is taken.
  const std::filesystem::path& dir_ = scratch_.Path();
};

// The file layout is a title line, an empty line, the Start line, an empty line, then the records
// exactly as written. Close adds "\nStop: ..." with no final newline. The name is "device_log_"
// plus the stamp plus ".txt".
TEST_F(DeviceLogFile, HeaderRecordsAndStopLine) {
  DeviceLog log;
  ASSERT_TRUE(log.Open("10122026_1355", "Thursday 10.12.26 13:55:02"));
  EXPECT_EQ(log.Name(), "device_log_10122026_1355.txt");
  log.Write("13:55:03;1;+;  12.50\n");
  log.Write("\n");
  log.Close("Thursday 10.12.26 13:55:09");
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(Read("device_log_10122026_1355.txt"),
            "RTV482 - Logging\n\nStart: Thursday 10.12.26 13:55:02\n\n"
            "13:55:03;1;+;  12.50\n\n"
            "\nStop: Thursday 10.12.26 13:55:09");
}

// A second Open with the same stamp picks the name with "_2" added instead of reusing the first
// file.
TEST_F(DeviceLogFile, ASecondRunInTheSameMinuteKeepsTheFirstLog) {
  DeviceLog first;
  ASSERT_TRUE(first.Open("10122026_1355", "start 1"));
  first.Write("first\n");
  first.Close("stop 1");
  DeviceLog second;
  ASSERT_TRUE(second.Open("10122026_1355", "start 2"));
  EXPECT_EQ(second.Name(), "device_log_10122026_1355_2.txt");
  second.Close("stop 2");
  // The first file still holds only its own run, so the second Open neither truncated it nor
  // appended to it.
  EXPECT_EQ(Read("device_log_10122026_1355.txt"), "RTV482 - Logging\n\nStart: start 1\n\nfirst\n\nStop: stop 1");
}

// A forked child writes two records and is then killed with SIGKILL. Neither Close nor any
// destructor runs in it, so the file must already hold the records when each Write returns.
TEST_F(DeviceLogFile, AProgramKilledInTheMiddleOfALogLeavesTheRecordsWrittenBefore) {
  int ready[2];
  // The child writes one byte to this pipe after its records. The parent's read blocks until that
  // byte arrives, so the kill can never come before the writes.
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Child side: it closes its read end so that the parent sees end-of-file if the child dies
  // before writing the mark.
  if (child == 0) {
    ::close(ready[0]);
    DeviceLog log;
    if (log.Open("10122026_1355", "Thursday 10.12.26 13:55:02")) {
      log.Write("13:55:03;1;+;  12.50\n");
      log.Write("13:55:04;1;+;  12.75\n");
    }
    // Tells the test that the records are written, then runs on until killed.
    const char mark = 'w';
    // The result is ignored here. If the write fails, the parent's read returns 0 and the check on
    // got fails.
    [[maybe_unused]] const ssize_t told = ::write(ready[1], &mark, 1);
    // Keeps the child alive until the kill and stops it from returning into the test framework's
    // code inside the child.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char mark = 0;
  // Returns 1 when the mark arrives, or 0 if the child exited first, because both write ends are
  // then closed.
  const ssize_t got = ::read(ready[0], &mark, 1);
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  // The child is reaped before any ASSERT can return from the test, so even a failed check leaves
  // no child behind.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(got, 1);
  // The child must have died from the kill itself, not from an exit of its own before or after
  // writing.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // No Stop line is expected: only the records that were written before the kill.
  EXPECT_EQ(Read("device_log_10122026_1355.txt"),
            "RTV482 - Logging\n\nStart: Thursday 10.12.26 13:55:02\n\n"
            "13:55:03;1;+;  12.50\n"
            "13:55:04;1;+;  12.75\n");
}

// "gone" is made inside the current folder, which is the scratch folder, since it is removed again
// as dir_ / "gone".
TEST_F(DeviceLogFile, AFolderThatIsGoneGivesNoLog) {
  // The current folder is removed under the program: nothing can be created in it.
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  std::filesystem::remove(dir_ / "gone");
  DeviceLog log;
  const bool opened = log.Open("10122026_1355", "start");
  // Goes back to the scratch folder before any check, so that nothing later runs inside a removed
  // folder.
  std::filesystem::current_path(dir_);
  EXPECT_FALSE(opened);
  EXPECT_FALSE(log.IsOpen());
  log.Write("nothing\n");  // harmless without a file
  // Close on a log that never opened is called here as well and must not fail.
  log.Close("stop");
}

// A soft reset without power-on zeroing waits 6000 on every device type, and zeroing waits 10000
// whatever the reset kind. A hard reset without zeroing gives type 4 two waits, 6500 and then
// 8000, and the other types a single 8000.
TEST(RestartWaits, ByPowerOnZeroingResetKindAndDeviceType) {
  struct Case {
    bool zeroing;
    bool soft;
    int type;
    std::vector<int> waits;
  };
  const Case cases[] = {
      {false, true, 1, {6000}},   {false, true, 4, {6000}},        {true, true, 1, {10000}},
      {true, false, 4, {10000}},  {false, false, 4, {6500, 8000}}, {false, false, 1, {8000}},
      {false, false, 2, {8000}},  {false, false, 3, {8000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zeroing << c.soft << " type " << c.type);
    // Designated initializers name each field of the restart settings, so every row shows which
    // flag it sets.
    EXPECT_EQ(RestartWaits({.powerOnZeroing = c.zeroing, .softReset = c.soft, .deviceType = c.type}), c.waits);
  }
}

}  // namespace
