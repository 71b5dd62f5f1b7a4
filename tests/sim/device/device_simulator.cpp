/*
 * Serves simulated devices on the master side of a pseudo-terminal from one thread that the
 * constructor starts. Bytes read from the line pass through a request assembler that turns them
 * into frames. Each valid frame goes by address to a device model, and the reply is shaped by the
 * device's injected faults. Replies are queued by due time together with free-running stream
 * frames and raw output. The serving loop writes one queued chunk at a time, polls both the master
 * and an eventfd that public calls signal after changing state, and sleeps until the next item is
 * due. mutex_ guards all shared state, and settled_ lets a test wait until its answers are
 * written.
 */
#include "tests/sim/device/device_simulator.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "tests/sim/device/device_commands.h"
#include "tests/sim/device/protocol.h"

namespace devsim {

namespace {

// After this long without a byte the assembler looks for a frame that a
// cut-off telegram in front of it holds up.
constexpr std::chrono::milliseconds kIdleCheck{50};

}  // namespace

// assembler_ takes the framing and resync gap from the parameter. The serving thread starts last,
// after every member it uses exists, and an eventfd failure throws before that thread starts.
DeviceSimulator::DeviceSimulator(SimOptions options)
    : options_(options), assembler_(options.framing, options.resyncGap, kIdleCheck) {
  // Non-blocking, so draining it in Serve cannot block, and close-on-exec keeps it out of child
  // processes.
  const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
  wakeFd_ = UniqueFd(fd);
  thread_ = std::thread([this] { Serve(); });
}

// stop_ is set under the lock, and the eventfd then wakes a poll that may be waiting for up to a
// second. join returns once Serve sees the flag at the top of its loop.
DeviceSimulator::~DeviceSimulator() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  Wake();
  thread_.join();
}

void DeviceSimulator::Wake() {
  const std::uint64_t one = 1;
  // Adds one to the eventfd counter, which makes it readable so poll returns. A failed write is
  // ignored.
  [[maybe_unused]] const ssize_t n = ::write(wakeFd_.Get(), &one, sizeof one);
}

void DeviceSimulator::AddDevice(int address, DeviceModel model) {
  // ADDR_GLOBAL is the broadcast address, so it and every higher value is refused, as is anything
  // below 1.
  if (address < 1 || address >= ADDR_GLOBAL) throw std::out_of_range("device address must be 1..125");
  {
    std::lock_guard lock(mutex_);
    // Replaces any device already at the address with one that has no faults, is not silent and
    // has no stream timer. The wake-up then lets Serve plan for the new model at once.
    devices_[address] = Device{std::move(model), {}, {}, {}};
  }
  Wake();
}

void DeviceSimulator::RemoveDevice(int address) {
  std::lock_guard lock(mutex_);
  devices_.erase(address);
}

std::vector<int> DeviceSimulator::Addresses() const {
  std::lock_guard lock(mutex_);
  std::vector<int> out;
  for (const auto& [address, device] : devices_) out.push_back(address);
  return out;
}

DeviceSimulator::Device& DeviceSimulator::DeviceAt(int address) {
  const auto it = devices_.find(address);
  if (it == devices_.end()) throw std::out_of_range("no simulated device at address " + std::to_string(address));
  return it->second;
}

const DeviceSimulator::Device& DeviceSimulator::DeviceAt(int address) const {
  // Shares the lookup, and its out_of_range throw, with the non-const overload; nothing is changed
  // through it.
  return const_cast<DeviceSimulator*>(this)->DeviceAt(address);
}

DeviceModel DeviceSimulator::Model(int address) const {
  std::lock_guard lock(mutex_);
  return DeviceAt(address).model;
}

void DeviceSimulator::InjectFault(int address, const Fault& fault) {
  std::lock_guard lock(mutex_);
  DeviceAt(address).faults.push_back(fault);
}

void DeviceSimulator::SendRaw(Bytes bytes) {
  {
    std::lock_guard lock(mutex_);
    // Schedule leaves answer false here, so raw output never counts in answersUnwritten_.
    Schedule(Clock::now(), std::move(bytes));
  }
  Wake();
}

void DeviceSimulator::ClearFaults(int address) {
  std::lock_guard lock(mutex_);
  DeviceAt(address).faults.clear();
}

std::uint64_t DeviceSimulator::BytesTaken() const {
  std::lock_guard lock(mutex_);
  return bytesTaken_;
}

// Runs with mutex_ held. The devices count as settled once at least `bytes` have been read, no
// answer is queued or being written, and the assembler has no idle check pending that could still
// release a held-up frame.
bool DeviceSimulator::AnswersSettled(std::uint64_t bytes) const {
  return bytesTaken_ >= bytes && answersUnwritten_ == 0 && !assembler_.IdleDue();
}

bool DeviceSimulator::AwaitAnswersWritten(std::uint64_t bytes, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The predicate is checked again on every notification from Serve. The result is its value when
  // the wait ends, which is false on time-out.
  return settled_.wait_for(lock, timeout, [&] { return AnswersSettled(bytes); });
}

void DeviceSimulator::Schedule(Clock::time_point due, Bytes bytes, bool answer) {
  // Counted here, and released by Serve only after the last byte of the answer is written.
  if (answer) ++answersUnwritten_;
  Outgoing out{due, ++sequence_, std::move(bytes), answer};
  // upper_bound on (due, sequence) places the new item after every item with the same due time.
  // Because sequence grows with each call, items due at the same moment leave in call order.
  const auto at = std::upper_bound(outgoing_.begin(), outgoing_.end(), out, [](const Outgoing& a, const Outgoing& b) {
    return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
  });
  outgoing_.insert(at, std::move(out));
}

namespace {

// Whether `fault` applies to a request of `command` with `data`; when the
// data are known only in part (`whole` false), a fault that names bytes
// beyond them may apply.
bool Applies(const Fault& fault, std::uint8_t command, std::span<const std::uint8_t> data, bool whole = true) {
  // An unset command or firstData matches any request, and firstData also needs at least one data
  // byte.
  if (fault.command.has_value() && *fault.command != command) return false;
  if (fault.firstData.has_value() && (data.empty() || data[0] != *fault.firstData)) return false;
  for (std::size_t i = 0; i < fault.leadingData.size(); ++i) {
    // The data ran out before the fault's leading bytes did. Example: leading bytes {1, 7} checked
    // against known data {1} give true when whole is false and false when it is true.
    if (i >= data.size()) return !whole;
    if (data[i] != fault.leadingData[i]) return false;
  }
  return true;
}

}  // namespace

bool DeviceSimulator::AnswersPromptly(int address, std::uint8_t command,
                                      std::optional<std::uint8_t> firstData) const {
  // At most one byte is known, so whole is false and a fault naming more data counts as possibly
  // applying.
  const std::vector<std::uint8_t> known =
      firstData ? std::vector<std::uint8_t>{*firstData} : std::vector<std::uint8_t>{};
  return AnswersPromptly(address, command, known, false);
}

bool DeviceSimulator::AnswersPromptly(int address, std::uint8_t command, std::span<const std::uint8_t> data) const {
  return AnswersPromptly(address, command, data, true);
}

bool DeviceSimulator::AnswersPromptly(int address, std::uint8_t command, std::span<const std::uint8_t> data,
                                      bool whole) const {
  std::lock_guard lock(mutex_);
  const auto it = devices_.find(address);
  // Returns false when there is no device, or when the device is still silent after a restart.
  if (it == devices_.end() || Clock::now() < it->second.silentUntil) return false;
  // A reset with a data byte restarts the device without an answer.
  if (command == CMD_RESET && !data.empty()) return false;
  // The reply counts as prompt only if no fault that applies is outside the five kinds listed
  // below; every other kind silences, delays, cuts or prefixes the reply.
  return std::none_of(it->second.faults.begin(), it->second.faults.end(), [&](const Fault& f) {
    // A whole reply comes as promptly with a wrong checksum or command: the
    // link judges it when it arrives, however late the machine lets it come.
    const bool replyStaysWhole = f.kind == FaultKind::ErrorStatus || f.kind == FaultKind::ErrorMark ||
                                 f.kind == FaultKind::Busy || f.kind == FaultKind::WrongChecksum ||
                                 f.kind == FaultKind::WrongCommand;
    return !replyStaysWhole && Applies(f, command, data, whole);
  });
}

// Copies every fault that applies and uses up one of its count, while kForever faults stay. A
// fault whose count reaches zero is removed. Example: Times(3) shapes three matching requests and
// is gone before the fourth.
std::vector<Fault> DeviceSimulator::TakeFaults(Device& device, const Request& request) {
  std::vector<Fault> taken;
  for (auto it = device.faults.begin(); it != device.faults.end();) {
    if (!Applies(*it, request.command, request.data)) {
      ++it;
      continue;
    }
    taken.push_back(*it);
    if (it->count != kForever && --it->count <= 0) {
      it = device.faults.erase(it);
    } else {
      ++it;
    }
  }
  return taken;
}

void DeviceSimulator::Answer(int address, Device& device, const Request& request, Clock::time_point now,
                             Clock::duration extraDelay) {
  // A restarting device ignores the request completely, so its faults keep their counts.
  if (now < device.silentUntil) return;
  // Faults are used up before the answer is built, so a NoAnswer fault still spends its count.
  const std::vector<Fault> faults = TakeFaults(device, request);
  auto has = [&](FaultKind kind) {
    return std::any_of(faults.begin(), faults.end(), [kind](const Fault& f) { return f.kind == kind; });
  };
  if (has(FaultKind::NoAnswer)) return;  // as if the request never arrived

  devsim::Answer answer;
  if (has(FaultKind::Busy)) {
    // Busy: the request is not carried out.
    answer.reply = Reply{address, static_cast<std::uint8_t>(request.command | REPLY_FLAG), 0,
                         static_cast<std::uint8_t>(StatusByte(device.model) | DEVICE_STATUS_ERROR),
                         {0x00, 0x05, 0xFF, 0xFF}};
  } else {
    // Only on this path does the model act on the request and possibly change its state.
    answer = HandleRequest(device.model, request, address);
  }
  // A restart silences the device for restartSilenceMs, clears its stream timer and ends the
  // faults marked to last until a restart.
  if (answer.restart) {
    device.silentUntil = now + std::chrono::milliseconds(device.model.restartSilenceMs);
    device.nextStreamFrame = {};
    std::erase_if(device.faults, [](const Fault& f) { return f.untilRestart; });
  }
  // A request that the model does not answer stops here, after any restart has already taken
  // effect.
  if (!answer.send) return;

  Clock::duration delay = extraDelay;
  for (const Fault& f : faults) {
    // Header changes come before encoding, so EncodeReply computes the checksum over them and the
    // frame stays valid apart from the changed field.
    switch (f.kind) {
      case FaultKind::ErrorStatus: answer.reply.status |= DEVICE_STATUS_ERROR; break;
      case FaultKind::ErrorMark: answer.reply.byte3 = REPLY_ERROR_MARK; break;
      case FaultKind::WrongCommand: answer.reply.command = f.replyCommand | REPLY_FLAG; break;
      // Delays from several faults add up, on top of any broadcast spacing.
      case FaultKind::Delay: delay += std::chrono::milliseconds(f.delayMs); break;
      default: break;
    }
  }
  Bytes bytes = EncodeReply(answer.reply, options_.framing);
  for (const Fault& f : faults) {
    // The checksum is the last byte, or the byte before ETX when the framing has STX/ETX. Without
    // a checksum in the framing this fault does nothing.
    if (f.kind == FaultKind::WrongChecksum && options_.framing.checksum)
      bytes[bytes.size() - (options_.framing.stxEtx ? 2 : 1)] ^= 0x5A;
  }
  for (const Fault& f : faults) {
    if (f.kind == FaultKind::CutShort)
      bytes.resize(bytes.size() - std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(f.cutBytes)));
  }
  for (const Fault& f : faults) {
    // Garbage is inserted in front of the reply, so a reader meets it as bytes skipped before the
    // frame.
    if (f.kind == FaultKind::Garbage) bytes.insert(bytes.begin(), f.garbage.begin(), f.garbage.end());
  }
  // A reply cut away completely schedules nothing, so it never counts as unwritten.
  if (!bytes.empty()) Schedule(now + delay, std::move(bytes), true);
}

void DeviceSimulator::Dispatch(const Request& request, Clock::time_point now) {
  if (request.address == ADDR_GLOBAL) {
    // A broadcast: every device carries it out; only the device search is answered.
    int slot = 0;
    for (auto& [address, device] : devices_) {
      if (request.command == CMD_SEARCH_DEVICES) {
        Answer(address, device, request, now, slot++ * options_.presenceSpacing);
      } else if (now >= device.silentUntil) {
        // A silent device skips the broadcast, and faults are not consulted for these requests.
        HandleRequest(device.model, request, address);
      }
    }
    return;
  }
  const auto it = devices_.find(request.address);
  // A request for an address with no device goes unanswered.
  if (it != devices_.end()) Answer(request.address, it->second, request, now, Clock::duration::zero());
}

void DeviceSimulator::Take(std::vector<RequestAssembler::Item> items, Clock::time_point now) {
  for (RequestAssembler::Item& item : items) {
    // Every item is logged, invalid frames included: frames as received and bytes outside a frame
    // as discarded. Only valid frames reach the devices.
    log_.Add(LogEntry{now, item.frame ? Direction::Received : Direction::Discarded, item.bytes, item.valid});
    if (item.frame && item.valid) Dispatch(item.request, now);
  }
}

void DeviceSimulator::RunStreams(Clock::time_point now) {
  for (auto& [address, device] : devices_) {
    DeviceModel& m = device.model;
    // A device that is not streaming, or streams a kind this loop does not produce, loses its
    // timer, so a later start begins one interval ahead.
    if (!m.streamRunning || m.streamKind != 0) {
      device.nextStreamFrame = {};
      continue;
    }
    // Example: 200 Hz gives an interval of 5 ms. Without a rate the interval is streamIntervalMs,
    // with a floor of 1 ms.
    const Clock::duration interval = m.streamRateHz > 0
                                         ? Clock::duration(std::chrono::seconds(1)) / m.streamRateHz
                                         : Clock::duration(std::chrono::milliseconds(std::max(1, m.streamIntervalMs)));
    // The first frame is due one interval after the stream is first seen running.
    if (device.nextStreamFrame == Clock::time_point{}) device.nextStreamFrame = now + interval;
    if (now < device.nextStreamFrame) continue;
    if (m.streamRateHz > 0) {
      // Every frame that is due goes out, so that the rate holds although
      // the thread wakes in whole milliseconds.
      constexpr int kMaxBurst = 16;
      // At most 16 frames go out per round. Each frame adds streamStep to the value, so
      // consecutive frames count up by one step each.
      for (int n = 0; n < kMaxBurst && now >= device.nextStreamFrame; ++n) {
        Schedule(now, EncodeStreamFrame(m.streamValue));
        m.streamValue += m.streamStep;
        device.nextStreamFrame += interval;
      }
      if (now >= device.nextStreamFrame) device.nextStreamFrame = now + interval;  // far behind: start afresh
      continue;
    }
    // Interval mode sends one frame per round, then moves the next due time forward so that a late
    // round does not cause a burst.
    Schedule(now, EncodeStreamFrame(m.streamValue));
    m.streamValue += m.streamStep;
    // Example: interval 100 ms, a frame due at 1000 ms and a round at 1250 ms give a next due time
    // of max(1100, 1300) = 1300 ms.
    device.nextStreamFrame = std::max(device.nextStreamFrame + interval, now + interval / 2);
  }
}

DeviceSimulator::Clock::time_point DeviceSimulator::NextWakeUp(Clock::time_point now) const {
  // The thread wakes at least once a second even when nothing is due.
  Clock::time_point next = now + std::chrono::seconds(1);
  if (!outgoing_.empty()) next = std::min(next, outgoing_.front().due);
  for (const auto& [address, device] : devices_)
    if (device.nextStreamFrame != Clock::time_point{}) next = std::min(next, device.nextStreamFrame);
  // An idle check that is already overdue is clamped to now, which makes the timeout zero rather
  // than negative.
  if (const auto idle = assembler_.IdleDue()) next = std::min(next, std::max(now, *idle));
  return next;
}

void DeviceSimulator::Serve() {
  // This is the master side of the pty; SlavePath is the side the program under test opens.
  const int master = pty_.Master();
  std::uint8_t buffer[4096];
  for (;;) {
    int timeoutMs = 0;
    {
      std::lock_guard lock(mutex_);
      // stop_ is checked only here, at the top of each round.
      if (stop_) return;
      const auto now = Clock::now();
      RunStreams(now);
      // A new chunk starts only after the previous one is fully written, so each queued item goes
      // out in its own run of writes and in queue order.
      if (writing_.empty() && !outgoing_.empty() && outgoing_.front().due <= now) {
        writing_ = std::move(outgoing_.front().bytes);
        writingAnswer_ = outgoing_.front().answer;
        written_ = 0;
        outgoing_.erase(outgoing_.begin());
        // Logged as the write starts, so that whoever has read the bytes finds them in the log.
        log_.Add(LogEntry{now, Direction::Sent, writing_, true});
      }
      // The wait is rounded up so poll does not return just before the due time and spin. While a
      // chunk is pending, poll must not wait at all.
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(NextWakeUp(now) - now).count();
      timeoutMs = writing_.empty() ? static_cast<int>(std::max<long long>(0, wait)) : 0;
    }
    if (!writing_.empty()) {
      // Partial writes are tracked in written_, and a write that takes nothing leaves it
      // unchanged.
      const ssize_t n = ::write(master, writing_.data() + written_, writing_.size() - written_);
      if (n > 0) written_ += static_cast<std::size_t>(n);
      if (written_ == writing_.size()) {
        writing_.clear();
        // Schedule counted only answers, so only answers are released here, and waiters are woken
        // to check again.
        if (writingAnswer_) {
          std::lock_guard lock(mutex_);
          --answersUnwritten_;
          settled_.notify_all();
        }
        // Goes straight back to the top to start the next due chunk without polling.
        continue;
      }
      timeoutMs = 20;  // the line is full: wait for the other side to read
    }
    // Watches the line for requests and the eventfd for wake-ups, and also for room to write while
    // a chunk is still pending.
    pollfd fds[2] = {{master, POLLIN, 0}, {wakeFd_.Get(), POLLIN, 0}};
    if (!writing_.empty()) fds[0].events |= POLLOUT;
    const int ready = ::poll(fds, 2, timeoutMs);
    // Any poll error other than an interrupt ends the serving thread.
    if (ready < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) {
      std::uint64_t count;
      // Reading resets the eventfd counter, so several Wake calls result in a single wake-up.
      [[maybe_unused]] const ssize_t n = ::read(wakeFd_.Get(), &count, sizeof count);
    }
    const auto now = Clock::now();
    if (fds[0].revents & POLLIN) {
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n > 0) {
        std::lock_guard lock(mutex_);
        // The count is updated under the same lock that takes the frames, so AnswersSettled never
        // sees the bytes without the answers they cause.
        bytesTaken_ += static_cast<std::uint64_t>(n);
        Take(assembler_.Feed(std::span(buffer, static_cast<std::size_t>(n)), now), now);
      }
    }
    std::lock_guard lock(mutex_);
    // Idle runs every round, so a frame held up behind a cut-off telegram is released once the
    // line has stayed quiet long enough. The notification then lets waiters check again.
    Take(assembler_.Idle(now), now);
    settled_.notify_all();
  }
}

}  // namespace devsim
