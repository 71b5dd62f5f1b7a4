// comlink loaded by its Windows name and driven against peers on
// pseudo-terminals: the boot-loader simulator, or the test itself; and
// comlinkx, the same transport as a second library with a port of its own.
#include "comlink/comlink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/library.h"
#include "tests/support/deliverables.h"
#include "tests/sim/bootloader/bootloader_sim.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A pseudo-terminal whose far end the test plays itself.
struct Peer {
  // Both ends stay open for the Peer's lifetime: the library opens the slave by its path, and the
  // test reads and writes the master.
  int master = -1;
  int slave = -1;
  std::string path;
  Peer() {
    char name[256] = {};
    termios raw{};
    // Raw modes pass bytes unchanged, with no echo and no line-end translation, so what the
    // library writes arrives exactly as sent.
    cfmakeraw(&raw);
    EXPECT_EQ(openpty(&master, &slave, name, &raw, nullptr), 0);
    path = name;
  }
  ~Peer() {
    close(master);
    close(slave);
  }
  void send(std::string_view text) const {
    ASSERT_EQ(write(master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // Collects count bytes, or whatever came within 10 s, polling in 100 ms slices; each read asks
  // for no more than is still missing, so bytes beyond count stay queued for a later call.
  std::string receive(size_t count) const {
    std::string text;
    const auto deadline = Clock::now() + 10s;
    while (text.size() < count && Clock::now() < deadline) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(master, buffer, std::min(sizeof buffer, count - text.size()));
      if (n > 0) text.append(buffer, static_cast<size_t>(n));
    }
    return text;
  }
  // Reads the output rate from the slave's terminal settings, which the library's descriptor on
  // the same terminal changes, so a test can see what an open or rate change did.
  speed_t speed() const {
    termios modes{};
    tcgetattr(slave, &modes);
    return cfgetospeed(&modes);
  }
};

// The system call that thread `tid` of this process is blocked in, or -1
// while it runs.
long BlockedSyscall(pid_t tid) {
  // While the thread is blocked the file's first field is the call number; otherwise it holds text
  // or -1, and either way -1 comes back.
  std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  return file >> number ? number : -1;
}

// Calls that wait on descriptors and wake when one of them is ready.
bool IsWaitOnDescriptors(long syscall) {
  // The older calls are guarded because some architectures define only the p-variants, which are
  // listed unguarded.
  for (long wait : {
#ifdef SYS_poll
           long{SYS_poll},
#endif
#ifdef SYS_select
           long{SYS_select},
#endif
#ifdef SYS_epoll_wait
           long{SYS_epoll_wait},
#endif
           long{SYS_ppoll}, long{SYS_pselect6}, long{SYS_epoll_pwait}}) {
    if (syscall == wait) return true;
  }
  return false;
}

// Fixture that loads comlink.dll afresh for each test and binds its exports to the prototypes
// declared in comlink.h.
class Comlink : public ::testing::Test {
 protected:
  void SetUp() override {
    library_.reset(platform::win::LoadLibraryA(deliverable("comlink.dll").c_str()));
    ASSERT_TRUE(library_) << platform::win::LastLibraryError();
    open = bind<OpenRS232Function>("OpenRS232");
    writeFrame = bind<WriteRS232Function>("WriteRS232");
    readRs232 = bind<ReadRS232Function>("ReadRS232");
    read2c = bind<ReadRS2322cFunction>("ReadRS2322c");
    closePort = bind<ComlinkFunction>("Close");
    updateBaudrate = bind<UpdateBaudrateFunction>("UpdateBaudrate");
    clearDtr = bind<ComlinkFunction>("ClearDtr");
    setDtr = bind<ComlinkFunction>("SetDtr");
    clearRts = bind<ComlinkFunction>("ClearRts");
    setRts = bind<ComlinkFunction>("SetRts");
  }
  void TearDown() override {
    // Closing here keeps one test's port from staying open into the next, and the variables are
    // dropped so a later test cannot pick up an old path.
    if (closePort) closePort();
    unsetenv("SERIAL_COM1");
    unsetenv("SERIAL_COM2");
  }

  template <class F>
  F bind(const char* name) {
    void* symbol = library_.symbol(name);
    // EXPECT rather than ASSERT: a missing export is reported by name and its pointer is left
    // null.
    EXPECT_NE(symbol, nullptr) << name;
    return reinterpret_cast<F>(symbol);
  }

  // The library resolves the name COM1 through SERIAL_COM1, so a pseudo-terminal can stand behind
  // it; the other arguments are parity code 0, 8 data bits and stop-bit code 2. The result is 1 on
  // success and 0 on failure.
  int openCom1(const std::string& path, int baud = 115200) {
    setenv("SERIAL_COM1", path.c_str(), 1);
    return open("COM1", baud, 0, 8, 2);
  }

  // A read into a buffer that shows how far the library wrote: every byte
  // starts as 'z'.
  std::string readReply(unsigned maxLength, char terminator, unsigned timeoutMs, std::vector<char>* raw = nullptr) {
    // The string ends at the first untouched 'z', so a reply may not itself contain 'z'; when the
    // library stores only a NUL the string is that one NUL, which is why tests check raw[0]
    // instead.
    std::vector<char> buffer(8192, 'z');
    EXPECT_EQ(readRs232(buffer.data(), maxLength, terminator, timeoutMs), 1);
    if (raw) *raw = buffer;
    const auto end = std::find(buffer.begin(), buffer.end(), 'z');
    return std::string(buffer.begin(), end);
  }

  platform::win::Library library_;
  OpenRS232Function open = nullptr;
  WriteRS232Function writeFrame = nullptr;
  ReadRS232Function readRs232 = nullptr;
  ReadRS2322cFunction read2c = nullptr;
  ComlinkFunction closePort = nullptr;
  UpdateBaudrateFunction updateBaudrate = nullptr;
  ComlinkFunction clearDtr = nullptr, setDtr = nullptr, clearRts = nullptr, setRts = nullptr;
};

// Runs the simulator's exchange: a 'U' answered by 'U', then a record whose reply ends with CR LF,
// then a command whose reply is read up to its full stop and which the simulator logs as an erase.
TEST_F(Comlink, TalksToTheBootLoaderOnCom1) {
  sim::BootloaderSim loader;
  ASSERT_EQ(openCom1(loader.slavePath()), 1);
  EXPECT_EQ(writeFrame("U"), 1);
  EXPECT_EQ(readReply(0, 'U', 1000), "U");
  EXPECT_EQ(writeFrame(":020000050F00EA"), 1);
  EXPECT_EQ(readReply(0, '\n', 1000), ":020000050F00EA20.\r\n");
  // A command reply read up to its full stop.
  EXPECT_EQ(writeFrame(":0100000307F5"), 1);
  EXPECT_EQ(readReply(0, '.', 1000), ":0100000307F5.");
  EXPECT_EQ(loader.log().back().what, "erase device");
}

TEST_F(Comlink, ReadsADisplayReplyByCountWithoutAddingANul) {
  sim::BootloaderSim loader;
  ASSERT_EQ(openCom1(loader.slavePath()), 1);
  writeFrame("U");
  readReply(0, 'U', 1000);
  writeFrame(":05000004000000FF00F8");
  std::vector<char> raw;
  // Maximum length 647 with terminator 0 ends the read by count alone; raw[647] still being 'z'
  // shows no NUL was stored behind the 647 bytes.
  const std::string reply = readReply(647, 0, 5000, &raw);
  ASSERT_EQ(reply.size(), 647u);
  EXPECT_EQ(reply.substr(0, 23), ":05000004000000FF00F8\r\n");
  // 647 - 39 is the start of the last 39 bytes: five characters of address and '=', 32 hex digits
  // and CR LF.
  EXPECT_EQ(reply.substr(647 - 39), "00F0=FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\r\n");
  EXPECT_EQ(raw[647], 'z');
}

TEST_F(Comlink, MaximumLengthEndsAReadBeforeItsTerminator) {
  sim::BootloaderSim loader;
  ASSERT_EQ(openCom1(loader.slavePath()), 1);
  writeFrame("U");
  readReply(0, 'U', 1000);
  writeFrame(":020000050F00EA");
  std::vector<char> raw;
  // With maximum length 10 the read stops after ten bytes although the reply runs on to '\n', and
  // byte 10 is left untouched.
  EXPECT_EQ(readReply(10, '\n', 1000, &raw), ":020000050");
  EXPECT_EQ(raw[10], 'z');
}

TEST_F(Comlink, ATimeOutLeavesAnEmptyStringAndTheResultOne) {
  Peer peer;
  ASSERT_EQ(openCom1(peer.path), 1);
  const auto start = Clock::now();
  std::vector<char> raw;
  // No byte arrives, so the read lasts its whole 150 ms and leaves a lone NUL; the upper bound
  // only catches a read that ignores its time-out.
  readReply(0, '\n', 150, &raw);
  const auto elapsed = Clock::now() - start;
  EXPECT_EQ(raw[0], '\0');
  EXPECT_GE(elapsed, 150ms);
  EXPECT_LT(elapsed, 5s);
  // Bytes that came without the terminator are not a reply either.
  peer.send("partial");
  readReply(0, '\n', 150, &raw);
  EXPECT_EQ(raw[0], '\0');
}

TEST_F(Comlink, ReadWithNeitherTerminatorNorLengthRunsToTheTimeOut) {
  Peer peer;
  ASSERT_EQ(openCom1(peer.path), 1);
  peer.send("abc");
  const auto start = Clock::now();
  std::vector<char> raw;
  // Neither a terminator nor a maximum length can end this read, so the three waiting bytes are
  // not returned and only a NUL is stored at the time-out.
  readReply(0, 0, 200, &raw);
  EXPECT_GE(Clock::now() - start, 200ms);
  EXPECT_EQ(raw[0], '\0');
}

TEST_F(Comlink, TimeOutCountsOnlyItsLow16Bits) {
  Peer peer;
  ASSERT_EQ(openCom1(peer.path), 1);
  const auto start = Clock::now();
  // 65536 + 150 keeps only 150 in its low 16 bits, so the read ends after about 150 ms rather than
  // about 65.7 s.
  readReply(0, '\n', 65536 + 150);
  const auto elapsed = Clock::now() - start;
  EXPECT_GE(elapsed, 150ms);
  EXPECT_LT(elapsed, 10s);
}

TEST_F(Comlink, ZeroTimeOutTakesWhatIsAlreadyThere) {
  Peer peer;
  ASSERT_EQ(openCom1(peer.path), 1);
  std::vector<char> raw;
  // With a zero time-out and nothing queued the read returns at once, storing a NUL.
  readReply(0, '.', 0, &raw);
  EXPECT_EQ(raw[0], '\0');
  peer.send("ok.");
  // Wait until the bytes are there, with a read that cannot end early.
  std::string got;
  // Bytes written to the master reach the slave after a short delay, so one zero time-out read
  // could still find nothing; retrying for up to 10 s avoids that race.
  const auto deadline = Clock::now() + 10s;
  while (got.empty() && Clock::now() < deadline) got = readReply(0, '.', 0);
  EXPECT_EQ(got, "ok.");
}

TEST_F(Comlink, BytesBehindTheTerminatorInTheSameBurstAreDropped) {
  Peer peer;
  ASSERT_EQ(openCom1(peer.path), 1);
  // 'ab.cd' arrives as one burst: the read returns 'ab.', and 'cd' is not kept for the next read,
  // which finds nothing in 100 ms.
  peer.send("ab.cd");
  std::vector<char> raw;
  EXPECT_EQ(readReply(0, '.', 1000, &raw), "ab.");
  EXPECT_EQ(raw[3], 'z');  // no NUL added behind the data
  readReply(0, 0, 100, &raw);
  EXPECT_EQ(raw[0], '\0');
}

TEST_F(Comlink, AReadWaitsOnTheLineSoThatAReplyIsReturnedAsSoonAsItComes) {
  Peer peer;
  ASSERT_EQ(openCom1(peer.path), 1);
  // The reader publishes its thread id so the main thread can look up, through /proc, which system
  // call it is blocked in.
  std::atomic<pid_t> readerThread{0};
  std::vector<char> buffer(4096, 0);
  Clock::time_point returned;
  std::thread reader([&] {
    readerThread = gettid();
    // The 60 s time-out is twice the 30 s bound, so a read that ends only at its time-out fails
    // the last check.
    readRs232(buffer.data(), 0, '\n', 60000);
    returned = Clock::now();
  });
  // A read that napped between its looks at the port would see a reply only
  // after its nap; one that waits on the port's descriptor wakes with it.
  const auto bound = Clock::now() + 30s;
  // -1 is not a descriptor wait, so the loop runs until the reader is seen blocked in one or the
  // 30 s bound passes; the reply is sent either way.
  long seen = -1;
  while (Clock::now() < bound && !IsWaitOnDescriptors(seen)) {
    std::this_thread::yield();
    if (readerThread != 0) seen = BlockedSyscall(readerThread);
  }
  const auto sent = Clock::now();
  peer.send(":0100000307F5.\r\n");
  reader.join();
  EXPECT_TRUE(IsWaitOnDescriptors(seen)) << "the read was last seen in system call " << seen;
  // The buffer starts zeroed, so the reply reads as a C string even though the library adds no
  // NUL.
  EXPECT_STREQ(buffer.data(), ":0100000307F5.\r\n");
  EXPECT_LT(returned - sent, 30s) << "the read ended with the reply, not with its 60 s time-out";
}

TEST_F(Comlink, StorageIsBoundedWhenNoMaximumLengthIsGiven) {
  Peer peer;
  ASSERT_EQ(openCom1(peer.path), 1);
  // The 6000 bytes come from another thread, since a write this large to the master may block
  // until the library reads from the slave.
  std::thread sender([&] { peer.send(std::string(6000, 'a')); });
  std::vector<char> raw;
  const auto start = Clock::now();
  readReply(0, '\n', 20000, &raw);
  EXPECT_LT(Clock::now() - start, 10s);  // ends at the bound, not at the time-out
  sender.join();
  // No '\n' ever comes, so the read stops after kComlinkUnboundedReadLimit bytes: that many 'a's
  // land in the buffer and the next byte stays 'z'. This needs the limit below both the 6000 bytes
  // sent and the 8192-byte buffer.
  EXPECT_EQ(std::count(raw.begin(), raw.end(), 'a'), static_cast<long>(kComlinkUnboundedReadLimit));
  EXPECT_EQ(raw[kComlinkUnboundedReadLimit], 'z');
}

TEST_F(Comlink, TwoCharacterReadEndsWhenBothHaveComeInEitherOrder) {
  Peer peer;
  ASSERT_EQ(openCom1(peer.path), 1);
  std::vector<char> buffer(4096, 'z');
  // Both characters must arrive, in either order: '>' comes first and the read ends at '-' after
  // six bytes, with no NUL written behind them.
  peer.send("xx>yy-zz");
  EXPECT_EQ(read2c(buffer.data(), '-', '>', 1000), 1);
  EXPECT_EQ(std::string(buffer.data(), 6), "xx>yy-");
  EXPECT_EQ(buffer[6], 'z');

  // Equal characters, or a zero one, cannot end the read early.
  for (auto [first, second] : {std::pair{'-', '-'}, std::pair{'-', '\0'}, std::pair{'\0', '-'}}) {
    peer.send("a-b-c");
    std::fill(buffer.begin(), buffer.end(), 'z');
    const auto start = Clock::now();
    EXPECT_EQ(read2c(buffer.data(), first, second, 150), 1);
    EXPECT_GE(Clock::now() - start, 150ms);
    EXPECT_EQ(buffer[0], '\0');
  }
}

TEST_F(Comlink, WriteSendsTheFrameUpToItsFirstNul) {
  Peer peer;
  ASSERT_EQ(openCom1(peer.path), 1);
  // The frame is cut at its embedded NUL and an empty frame sends nothing, so exactly 'ABEF'
  // reaches the far end.
  EXPECT_EQ(writeFrame(std::string("AB\0CD", 5)), 1);
  EXPECT_EQ(writeFrame(""), 1);
  EXPECT_EQ(writeFrame("EF"), 1);
  EXPECT_EQ(peer.receive(4), "ABEF");
}

TEST_F(Comlink, AWriteThatCannotFinishInTimeFails) {
  Peer peer;  // nobody reads the far end
  ASSERT_EQ(openCom1(peer.path), 1);
  const std::string frame(100, 'w');
  int result = 1;
  // Writes 100-byte frames until one fails, up to 10 MB in all, which fills the pseudo-terminal's
  // buffer since the master is never read.
  for (int i = 0; i < 100000 && result == 1; ++i) result = writeFrame(frame);
  EXPECT_EQ(result, 0);
  // Once the far end reads again, writing works again.
  char buffer[65536];
  pollfd p{peer.master, POLLIN, 0};
  // Drains the master until 100 ms pass with nothing to read, freeing room for the next write.
  while (poll(&p, 1, 100) > 0 && ::read(peer.master, buffer, sizeof buffer) > 0) {
  }
  EXPECT_EQ(writeFrame("ok"), 1);
}

TEST_F(Comlink, OpeningAnotherPortOrRateReopens) {
  Peer first;
  Peer second;
  setenv("SERIAL_COM2", second.path.c_str(), 1);
  ASSERT_EQ(openCom1(first.path), 1);
  EXPECT_EQ(first.speed(), B115200);
  EXPECT_EQ(open("COM1", 115200, 0, 8, 2), 1);  // the same: nothing changes
  EXPECT_EQ(open("COM1", 9600, 0, 8, 2), 1);
  EXPECT_EQ(first.speed(), B9600);
  // COM2 resolves through SERIAL_COM2 to the second peer; the following write and UpdateBaudrate
  // act on that newly opened port.
  EXPECT_EQ(open("COM2", 9600, 0, 8, 2), 1);
  writeFrame("to two");
  EXPECT_EQ(second.receive(6), "to two");
  EXPECT_EQ(updateBaudrate(19200), 1);
  EXPECT_EQ(second.speed(), B19200);
}

TEST_F(Comlink, CloseThenOpenAgain) {
  Peer peer;
  ASSERT_EQ(openCom1(peer.path), 1);
  // Close succeeds twice in a row, and the write between the two closes fails since no port is
  // open.
  EXPECT_EQ(closePort(), 1);
  EXPECT_EQ(writeFrame("x"), 0);
  EXPECT_EQ(closePort(), 1);
  // SERIAL_COM1 is still set from openCom1, so the reopened port reaches the same peer.
  ASSERT_EQ(open("COM1", 115200, 0, 8, 2), 1);
  EXPECT_EQ(writeFrame("again"), 1);
  EXPECT_EQ(peer.receive(5), "again");
}

TEST_F(Comlink, OpenFailsForMissingBusyOrBadlySetPorts) {
  // Neither an unknown path nor a null name opens a port.
  EXPECT_EQ(open("/dev/no_such_port", 115200, 0, 8, 2), 0);
  EXPECT_EQ(open(nullptr, 115200, 0, 8, 2), 0);
  Peer peer;
  setenv("SERIAL_COM1", peer.path.c_str(), 1);
  EXPECT_EQ(open("COM1", 12345, 0, 8, 2), 0);  // no such rate
  EXPECT_EQ(open("COM1", 115200, 0, 9, 2), 0);
  EXPECT_EQ(open("COM1", 115200, 7, 8, 2), 0);
  EXPECT_EQ(open("COM1", 115200, 0, 8, 1), 0);  // one and a half stop bits need 5 data bits
  EXPECT_EQ(writeFrame("x"), 0);                // none of them left the port open
  {
    // Another descriptor on the same terminal holding an exclusive flock lock must make the open
    // report the port as busy.
    const int holder = ::open(peer.path.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(open("COM1", 115200, 0, 8, 2), 0);  // busy
    close(holder);
  }
  // Once the lock is released the same port opens with these settings.
  EXPECT_EQ(open("COM1", 115200, 2, 7, 0), 1);  // even parity, 7 data bits, 1 stop bit
}

TEST_F(Comlink, WithoutAPortEveryCallButReadAndCloseFails) {
  // No port was opened: every call that needs one returns 0, while Close returns 1 and a read
  // waits out its 100 ms and stores a NUL.
  EXPECT_EQ(writeFrame("x"), 0);
  EXPECT_EQ(updateBaudrate(9600), 0);
  EXPECT_EQ(clearDtr(), 0);
  EXPECT_EQ(setDtr(), 0);
  EXPECT_EQ(clearRts(), 0);
  EXPECT_EQ(setRts(), 0);
  EXPECT_EQ(closePort(), 1);
  std::vector<char> raw;
  const auto start = Clock::now();
  readReply(0, '\n', 100, &raw);
  EXPECT_GE(Clock::now() - start, 100ms);
  EXPECT_EQ(raw[0], '\0');
}

TEST_F(Comlink, ReadOfAVanishedDeviceWaitsOutItsTimeOut) {
  // Held by pointer so the peer can be destroyed mid-test, closing both pseudo-terminal ends while
  // the library still holds the slave open.
  auto peer = std::make_unique<Peer>();
  ASSERT_EQ(openCom1(peer->path), 1);
  peer.reset();  // the far end hangs up
  std::vector<char> raw;
  const auto start = Clock::now();
  readReply(0, '\n', 200, &raw);
  // A hung-up line still makes the read wait its full 200 ms rather than return early, and only a
  // NUL is stored.
  EXPECT_GE(Clock::now() - start, 200ms);
  EXPECT_EQ(raw[0], '\0');
}

// The second RS-232 library is the same serial transport, not a stand-in:
// loaded beside comlink it keeps a port of its own, talks on a real line, and
// names itself when a port cannot be opened.
TEST(Comlinkx, ASecondTransportWithItsOwnPort) {
  // A plain TEST without the fixture, so the environment variables are unset by hand at the end.
  platform::win::Library first(platform::win::LoadLibraryA(deliverable("comlink.dll").c_str()));
  platform::win::Library second(platform::win::LoadLibraryA(deliverable("comlinkx.dll").c_str()));
  ASSERT_TRUE(first && second) << platform::win::LastLibraryError();
  // Distinct handles show that the two libraries were loaded as separate modules.
  ASSERT_NE(first.get(), second.get());
  struct Functions {
    OpenRS232Function open;
    WriteRS232Function write;
    ReadRS232Function read;
    ComlinkFunction close;
  };
  const auto bound = [](const platform::win::Library& library) {
    return Functions{reinterpret_cast<OpenRS232Function>(library.symbol("OpenRS232")),
                     reinterpret_cast<WriteRS232Function>(library.symbol("WriteRS232")),
                     reinterpret_cast<ReadRS232Function>(library.symbol("ReadRS232")),
                     reinterpret_cast<ComlinkFunction>(library.symbol("Close"))};
  };
  const Functions comlink = bound(first);
  const Functions comlinkx = bound(second);
  ASSERT_TRUE(comlinkx.open && comlinkx.write && comlinkx.read && comlinkx.close);

  sim::BootloaderSim onCom1;
  sim::BootloaderSim onCom2;
  setenv("SERIAL_COM1", onCom1.slavePath().c_str(), 1);
  setenv("SERIAL_COM2", onCom2.slavePath().c_str(), 1);
  ASSERT_EQ(comlink.open("COM1", 115200, 0, 8, 2), 1);
  ASSERT_EQ(comlinkx.open("COM2", 115200, 0, 8, 2), 1);
  // Runs the 'U' exchange and one record, reading at most 63 bytes into a zeroed 64-byte buffer so
  // each reply stays NUL-terminated; the second reply is returned.
  const auto version = [](const Functions& f) {
    char reply[64] = {};
    EXPECT_EQ(f.write("U"), 1);
    EXPECT_EQ(f.read(reply, sizeof reply - 1, 'U', 2000), 1);
    EXPECT_EQ(std::string(reply), "U");
    std::memset(reply, 0, sizeof reply);
    EXPECT_EQ(f.write(":020000050F00EA"), 1);
    EXPECT_EQ(f.read(reply, sizeof reply - 1, '\n', 2000), 1);
    return std::string(reply);
  };
  EXPECT_EQ(version(comlinkx), ":020000050F00EA20.\r\n");
  EXPECT_EQ(comlink.close(), 1);
  EXPECT_EQ(version(comlinkx), ":020000050F00EA20.\r\n") << "closing comlink leaves comlinkx's port open";
  // Two runs of version send two frames each, so the COM2 simulator logged four; the COM1
  // simulator logged none because comlink opened it but never wrote.
  EXPECT_EQ(onCom2.log().size(), 4u);
  EXPECT_TRUE(onCom1.log().empty());

  setenv("SERIAL_COM3", "/nonexistent/tty", 1);
  testing::internal::CaptureStderr();
  // A failing open makes comlinkx name itself, the port and the path it resolved to on stderr.
  EXPECT_EQ(comlinkx.open("COM3", 115200, 0, 8, 2), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "comlinkx: cannot open COM3: /nonexistent/tty: no such device\n");
  // Close still returns 1 after the failed open.
  EXPECT_EQ(comlinkx.close(), 1);
  unsetenv("SERIAL_COM1");
  unsetenv("SERIAL_COM2");
  unsetenv("SERIAL_COM3");
}

}  // namespace
