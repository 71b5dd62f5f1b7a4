/*
 * Runs a serial line (TtyLine) inside a Qt event loop. Open sets up and empties the line, then a
 * socket notifier on its descriptor reports arriving characters through OnRxChar, and each report
 * first compares the line's error counters and passes changes to OnError. Read and Write work on
 * the descriptor with deadlines built from Timeouts, and a write starts a timer that calls
 * OnTxEmpty once the transmit buffer has drained. While a handler runs, dispatchDepth_ is above
 * zero: notification is held back, and a notifier that Close drops is kept in retired_ until the
 * outermost handler returns. Characters that a handler leaves unread are watched by the 5 ms poll
 * timer or gathered by the batch timer, not by the notifier.
 */
#include "platform/serial/com_port.h"

#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/clock/clock.h"
#include "platform/portname/port_name.h"
#include "platform/serial/com_port_error.h"
#include "platform/serial/com_port_setup_dialog.h"

using platform::serial::TtyLine;

namespace {

using Clock = std::chrono::steady_clock;

// How often unread characters and the transmit buffer are looked at.
constexpr int kPollIntervalMs = 5;

// Rounded up, so 0.3 ms left gives 1 ms rather than 0, which would make poll return at once; a
// deadline already passed gives 0.
int MsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  pollfd p{fd, events, 0};
  int rc;
  // The timeout is worked out again after each interrupted poll, so signals never stretch the wait
  // past the deadline.
  do {
    rc = ::poll(&p, 1, MsUntil(deadline));
  } while (rc < 0 && errno == EINTR);
  return rc > 0 && (p.revents & events) != 0;
}

}  // namespace

// The poll timer repeats every kPollIntervalMs and the batch timer fires once per batch; the
// lambdas capture this, so the timers are owned here and go with the port.
TComPort::TComPort()
    : rxPoll_(std::make_unique<QTimer>()), txPoll_(std::make_unique<QTimer>()), rxBatch_(std::make_unique<QTimer>()) {
  rxPoll_->setInterval(kPollIntervalMs);
  rxBatch_->setSingleShot(true);
  QObject::connect(rxPoll_.get(), &QTimer::timeout, [this] { PollUnread(); });
  QObject::connect(txPoll_.get(), &QTimer::timeout, [this] { PollTxEmpty(); });
  QObject::connect(rxBatch_.get(), &QTimer::timeout, [this] { EndRxBatch(); });
}

TComPort::~TComPort() { Close(); }

void TComPort::SetSettings(const TComPortSettings& settings) {
  const TComPortSettings old = settings_;
  settings_ = settings;
  // On an open line, if the new settings throw, the old ones are applied again before the error
  // goes on, so settings_ matches the line.
  try {
    ApplyFrame();
  } catch (...) {
    settings_ = old;
    ApplyFrame();
    throw;
  }
}

// Only recorded; an open line keeps its device until it is closed and opened again.
void TComPort::SetPort(const std::string& port) { settings_.Port = port; }

void TComPort::SetBaudRate(int baudRate) {
  TComPortSettings s = settings_;
  s.BaudRate = baudRate;
  SetSettings(s);
}

std::string TComPort::DevicePath() const { return platform::ResolvePortName(settings_.Port); }

bool TComPort::Connected() const { return line_ != nullptr; }

int TComPort::Handle() const { return line_ ? line_->Fd() : -1; }

void TComPort::ApplyFrame() {
  if (!line_) return;
  line_->Configure(settings_);
  line_->SetModemLines(false, false);
}

void TComPort::Open() {
  if (line_) return;
  // Built and set up in a local first, so a throw from Configure or Flush leaves the port closed.
  auto line = std::make_unique<TtyLine>(DevicePath());
  line->Configure(settings_);
  line->SetModemLines(false, false);
  // A freshly opened port starts empty, as a UART does.
  line->Flush(true, true);
  line_ = std::move(line);
  // The counters that CheckLineErrors compares against, so errors counted before the open are
  // never reported.
  errorCounts_ = line_->ErrorCounts();
  announced_ = 0;
  rxNotifier_ = std::make_unique<QSocketNotifier>(line_->Fd(), QSocketNotifier::Read);
  QObject::connect(rxNotifier_.get(), &QSocketNotifier::activated, [this] { Readable(); });
  if (OnAfterOpen) OnAfterOpen(this);
}

void TComPort::Close() {
  if (!line_) return;
  rxPoll_->stop();
  txPoll_->stop();
  rxBatch_->stop();
  if (rxNotifier_) {
    rxNotifier_->setEnabled(false);
    // A notifier must not be deleted inside its own signal.
    if (dispatchDepth_ > 0) retired_.push_back(std::move(rxNotifier_));
    rxNotifier_.reset();
  }
  line_.reset();
}

int TComPort::Write(const void* buffer, int count) {
  if (!line_) throw EComPort(DevicePath() + ": port is not open");
  if (count <= 0) return 0;
  // The total time in ms is multiplier times count plus constant: with 2, 100 and 50 bytes it is
  // 200 ms. On a timeout or error, the count written so far is returned.
  const auto deadline =
      Clock::now() + std::chrono::milliseconds(static_cast<long long>(Timeouts.WriteTotalMultiplier) * count +
                                               Timeouts.WriteTotalConstant);
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  int written = 0;
  while (written < count) {
    const ssize_t n = ::write(line_->Fd(), bytes + written, static_cast<std::size_t>(count - written));
    if (n > 0) {
      written += static_cast<int>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) break;
    if (!WaitFor(line_->Fd(), POLLOUT, deadline)) break;
  }
  bytesWritten_ += static_cast<std::uint64_t>(written);
  if (written > 0) {
    // Interval 0 runs the first check at the next pass of the event loop; PollTxEmpty slows it to
    // kPollIntervalMs while bytes remain.
    txPoll_->setInterval(0);
    txPoll_->start();
  }
  return written;
}

int TComPort::Read(void* buffer, int count) {
  if (!line_) throw EComPort(DevicePath() + ": port is not open");
  if (count <= 0) return 0;
  const auto total =
      Clock::now() + std::chrono::milliseconds(static_cast<long long>(Timeouts.ReadTotalMultiplier) * count +
                                               Timeouts.ReadTotalConstant);
  auto* bytes = static_cast<unsigned char*>(buffer);
  int got = 0;
  // Set at each read that returns data. With ReadInterval set, once something has arrived the wait
  // ends at the earlier of the total deadline and ReadInterval after the last byte: with 1000 ms
  // and 20 ms, a 20 ms gap ends the read.
  Clock::time_point lastByte{};
  while (got < count) {
    const ssize_t n = ::read(line_->Fd(), bytes + got, static_cast<std::size_t>(count - got));
    if (n > 0) {
      got += static_cast<int>(n);
      lastByte = Clock::now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || errno != EAGAIN) break;  // hang-up or read error
    auto deadline = total;
    if (got > 0 && Timeouts.ReadInterval > 0)
      deadline = std::min(deadline, lastByte + std::chrono::milliseconds(Timeouts.ReadInterval));
    if (!WaitFor(line_->Fd(), POLLIN, deadline)) break;
  }
  // Counts what a handler reads itself, so DispatchRx can tell whether the announced characters
  // were taken.
  if (dispatchDepth_ > 0) readInEvent_ += got;
  // A read outside a handler may empty the input, which lets the notifier take over from the poll
  // timer.
  ResumeRxNotification();
  if (got > 0 && OnRxData) OnRxData(bytes, got);
  return got;
}

int TComPort::InputCount() const { return line_ ? line_->InputCount() : 0; }

int TComPort::OutputCount() const { return line_ ? line_->OutputCount() : 0; }

void TComPort::ClearBuffer(bool input, bool output) {
  if (!line_) return;
  line_->Flush(input, output);
  ResumeRxNotification();
}

void TComPort::StoreSettings(const std::string& path) const { StoreComSettings(path, settings_); }

void TComPort::LoadSettings(const std::string& path) {
  TComPortSettings s = settings_;
  LoadComSettings(path, s);
  SetSettings(s);
}

bool TComPort::ShowSetupDialog(QWidget* parent) {
  ComPortSetupDialog dialog(settings_, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  const TComPortSettings chosen = dialog.Settings();
  if (line_ && chosen.Port != settings_.Port) {
    Close();
    settings_ = chosen;
    Open();
  } else {
    SetSettings(chosen);
  }
  return true;
}

// Characters wait while the event's handler left some unread: the port is then
// watched by a timer, which fires the event again only when more arrive.
void TComPort::ResumeRxNotification() {
  if (!line_ || dispatchDepth_ > 0 || !rxPoll_->isActive()) return;
  if (line_->InputCount() == 0) {
    rxPoll_->stop();
    if (rxNotifier_) rxNotifier_->setEnabled(true);
  } else {
    // Lowered to what is left, so PollUnread announces again as soon as anything arrives beyond
    // it.
    announced_ = std::min(announced_, line_->InputCount());
  }
}

void TComPort::Readable() {
  if (!line_) return;
  const int count = line_->InputCount();
  if (count > 0) {
    DispatchRx(count);
    return;
  }
  // Readable with nothing to read: the other end hung up or the device failed.
  pollfd p{line_->Fd(), POLLIN, 0};
  ::poll(&p, 1, 0);
  if ((p.revents & (POLLHUP | POLLERR)) != 0) {
    // Turned off so that a hung-up line does not raise the notifier again and again.
    rxNotifier_->setEnabled(false);
    ++dispatchDepth_;
    if (OnError) OnError(this, ceIO);
    if (--dispatchDepth_ == 0) retired_.clear();
  }
}

// A negative value counts as 0, which turns batching off.
void TComPort::SetRxBatchInterval(int ms) { rxBatchMs_ = std::max(ms, 0); }

// Announces early only what has gathered during a running batch; outside a batch, or inside a
// handler, nothing happens.
void TComPort::AnnounceWaiting() {
  if (!line_ || dispatchDepth_ > 0 || !rxBatch_->isActive()) return;
  const int count = line_->InputCount();
  if (count > 0) DispatchRx(count);
}

void TComPort::AnnounceNow() {
  if (!line_ || dispatchDepth_ > 0) return;
  const int count = line_->InputCount();
  if (count > 0) DispatchRx(count);
}

void TComPort::EndRxBatch() {
  if (!line_) return;
  const int count = line_->InputCount();
  if (count > 0) {
    DispatchRx(count);
  } else if (rxNotifier_) {
    rxNotifier_->setEnabled(true);
  }
}

void TComPort::DispatchRx(int count) {
  rxNotifier_->setEnabled(false);
  // Reset for each dispatch; a Read made during the handler adds to readInEvent_.
  announced_ = count;
  readInEvent_ = 0;
  ++dispatchDepth_;
  CheckLineErrors();
  if (line_ && OnRxChar) OnRxChar(this, count);
  if (--dispatchDepth_ == 0) retired_.clear();
  if (!line_) return;  // closed by the handler
  // A handler that took what was announced leaves nothing unread; what came
  // since is announced as it comes.
  const int left = readInEvent_ >= count ? 0 : line_->InputCount();
  if (left > 0) {
    announced_ = left;
    rxPoll_->start();
  } else if (rxBatchMs_ > 0) {
    // What arrives within the batch interval waits for its end.
    if (!rxBatch_->isActive()) rxBatch_->start(static_cast<int>(platform::Clock::ToRealMs(rxBatchMs_)));
  } else if (rxNotifier_) {
    rxNotifier_->setEnabled(true);
  }
}

void TComPort::PollUnread() {
  if (!line_) {
    rxPoll_->stop();
    return;
  }
  const int count = line_->InputCount();
  if (count == 0) {
    rxPoll_->stop();
    if (rxNotifier_) rxNotifier_->setEnabled(true);
  } else if (count > announced_) {
    rxPoll_->stop();
    DispatchRx(count);
  } else {
    announced_ = count;
  }
}

void TComPort::PollTxEmpty() {
  if (!line_) {
    txPoll_->stop();
    return;
  }
  // Still sending: it checks again after kPollIntervalMs instead of at the first zero interval.
  if (line_->OutputCount() > 0) {
    txPoll_->setInterval(kPollIntervalMs);
    return;
  }
  txPoll_->stop();
  if (OnTxEmpty) OnTxEmpty(this);
}

void TComPort::CheckLineErrors() {
  // When the line gave no counters at open, errors are never checked.
  if (!errorCounts_) return;
  const auto now = line_->ErrorCounts();
  if (!now) return;
  int errors = 0;
  // Each counter that moved since the last check sets its flag once, however far it moved: two new
  // overruns and one frame error give ceOverrun | ceFrame.
  if (now->frame != errorCounts_->frame) errors |= ceFrame;
  if (now->parity != errorCounts_->parity) errors |= ceRxParity;
  if (now->overrun != errorCounts_->overrun) errors |= ceOverrun;
  if (now->breaks != errorCounts_->breaks) errors |= ceBreak;
  if (now->bufferOverrun != errorCounts_->bufferOverrun) errors |= ceRxOver;
  errorCounts_ = now;
  if (errors != 0 && OnError) OnError(this, errors);
}
