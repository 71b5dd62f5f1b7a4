#pragma once
// How tests keep a loaded machine's timing out of the link's exchanges with
// the simulated device.
//
// The answer time-out: the program clock runs fast in tests (a 700 ms
// time-out is 70 ms at a scale of 0.1), and a loaded machine can delay the
// simulated device's reply longer than that; the link would take it for a
// missing one and send the request again. Requests that the device answers
// promptly get a time-out of six seconds of real time; requests that it will
// not answer (no device, a silencing fault, a device restarting) keep the
// link's own, so that tests of silence stay quick.
//
// The next telegram: before the link sends one, the device has read all the
// link sent before and written its answers; the port, opened afresh for the
// telegram, drops them. An answer to a request the link does not wait for (a
// send-only request) therefore never comes in as the next request's reply,
// however late the machine lets the device run.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/link/request_queue.h"
#include "app/link/device_link.h"
#include "platform/clock/clock.h"
#include "platform/serial/com_port.h"
#include "tests/sim/device/device_simulator.h"

// Counts the bytes the link wrote to the device's line (a test may move the
// port to another line for a while) and waits for the device's answers to
// them before each telegram.
inline void LetAnswersLandBeforeEachTelegram(DeviceLink& link, devsim::DeviceSimulator& sim) {
  struct Count {
    std::uint64_t written = 0;  // the port's count at the last telegram
    std::string path;           // the line the port was opened on for it
    std::uint64_t toDevice = 0;
  };
  link.BeforeTelegram = [&link, &sim, count = Count{}]() mutable {
    const std::uint64_t written = link.ComPort1->BytesWritten();
    if (count.path == sim.SlavePath()) count.toDevice += written - count.written;
    count.written = written;
    count.path = link.ComPort1->DevicePath();
    // A stuck device only costs the wait: the link then finds what it finds.
    sim.AwaitAnswersWritten(count.toDevice, std::chrono::seconds(10));
  };
}

inline void AwaitPromptAnswersPatiently(DeviceLink& link, devsim::DeviceSimulator& sim) {
  link.LeastAnswerTimeout = [&sim](int address, const RequestEntry& request) {
    if (request.AwaitAnswer == 0) return 0;
    const std::optional<uint8_t> firstData =
        request.DataLength() > 0 ? std::optional<uint8_t>(request.DataByte(0)) : std::nullopt;
    if (!sim.AnswersPromptly(address, request.Command(), firstData)) return 0;
    const double scale = platform::Clock::Scale();  // real ms per program ms
    return scale > 0 && scale < 1 ? static_cast<int>(6000 / scale) : 6000;
  };
  LetAnswersLandBeforeEachTelegram(link, sim);
}
