#pragma once
// Two simulated devices whose identities differ in every item, the fault
// that keeps one item of the second from being read, and the answer
// time-out such tests need.
#include <cstdint>

#include "app/link/answer_decoding.h"
#include "app/link/device_link.h"
#include "app/link/request_queue.h"
#include "tests/sim/device/device_model.h"
#include "tests/sim/device/device_simulator.h"
#include "tests/sim/device/fault.h"
#include "tests/sim/device/protocol.h"

// The device identified first, with an extension board and a set-up
// backup, so that every label and menu shows something of it.
inline void FirstDevice(devsim::DeviceModel& m) {
  m.variant = 21;
  m.infoText = "VD417 Simulator";
  m.serialNumber = "00012345";
  m.productionDate = "0124";
  m.firmwareId = "VD417";
  m.firmwareVersion = "V1.0.12";
  m.firmwareDate = "15.01.2024";
  m.hardwareVersion = "1001";
  m.exbVersion = {1, 4, 0, 0, 1};
  m.firmwareType = 2;
  m.exbFitted = true;
  m.setupBackupPresent = true;
}

// The device identified next: another in every identity item.
inline void SecondDevice(devsim::DeviceModel& m) {
  FirstDevice(m);
  m.variant = 23;
  m.infoText = "Second device";
  m.serialNumber = "00067890";
  m.productionDate = "0725";
  m.firmwareId = "VD417B";
  m.firmwareVersion = "V1.0.16";
  m.firmwareDate = "20.06.2025";
  m.hardwareVersion = "1003";
  m.exbVersion = {2, 1, 0, 0, 2};
}

// The device does not give its identification item `identItem`: it leaves
// both tries unanswered, or answers with its error mark.
inline devsim::Fault ItemNotRead(uint8_t identItem, devsim::FaultKind kind = devsim::FaultKind::NoAnswer) {
  return devsim::Fault(kind)
      .On(CMD_IDENT_DATA)
      .WithData({1, identItem})
      .Times(kind == devsim::FaultKind::NoAnswer ? 2 : 1);
}

// The link's answer time-out judged by a request's whole data: the fixtures
// judge by its first byte, which does not tell one identification item from
// another. Requests the device answers get `patientMs`; the item a fault
// silences keeps the link's own, so that its failure comes quickly.
inline void AwaitItemAnswersPatiently(DeviceLink& link, const devsim::DeviceSimulator& sim, int patientMs) {
  link.LeastAnswerTimeout = [&sim, patientMs](int address, const RequestEntry& request) {
    if (request.AwaitAnswer == 0) return 0;
    return sim.AnswersPromptly(address, request.Command(), request.Data()) ? patientMs : 0;
  };
}
