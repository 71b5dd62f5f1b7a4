#include "tests/sim/device/traffic_log.h"

#include <cstdio>

namespace devsim {

void TrafficLog::Add(LogEntry entry) {
  {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
  }
  changed_.notify_all();
}

std::vector<LogEntry> TrafficLog::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<LogEntry> TrafficLog::Entries(Direction direction) const {
  std::lock_guard lock(mutex_);
  std::vector<LogEntry> out;
  for (const LogEntry& e : entries_)
    if (e.direction == direction) out.push_back(e);
  return out;
}

void TrafficLog::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

bool TrafficLog::WaitFor(const std::function<bool(const std::vector<LogEntry>&)>& done,
                         std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return done(entries_); });
}

std::string Describe(const std::vector<LogEntry>& entries) {
  std::string text;
  if (entries.empty()) return text;
  const auto start = entries.front().time;
  for (const LogEntry& e : entries) {
    const char* direction = e.direction == Direction::Received ? (e.valid ? "received" : "received, invalid")
                            : e.direction == Direction::Sent   ? "sent"
                                                               : "discarded";
    char head[64];
    std::snprintf(head, sizeof head, "%10.3f ms  %s:",
                  std::chrono::duration<double, std::milli>(e.time - start).count(), direction);
    text += head;
    for (const std::uint8_t b : e.bytes) {
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02X", b);
      text += hex;
    }
    text += '\n';
  }
  return text;
}

}  // namespace devsim
