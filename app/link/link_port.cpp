// Opening the link's port, and telling once which port cannot be opened and why.
#include <cstdio>

#include "app/link/device_link.h"
#include "platform/portname/port_name.h"
#include "platform/serial/com_port.h"
#include "platform/serial/com_port_error.h"

bool DeviceLink::OpenPort() {
  try {
    ComPort1->Open();
  } catch (const EComPort& e) {
    ReportPortFailure(e.what());
    return false;
  }
  if (!portFailure_.empty()) {
    portFailure_.clear();
    Events.Notify([](LinkListener& l) { l.PortFailureShown(""); });
  }
  portFailureTold_ = false;
  return true;
}

void DeviceLink::ReportPortFailure(const std::string& cause) {
  // The device path and cause come with the cause; a "COMn" name goes before them.
  const std::string& port = ComPort1->Port();
  std::string text = "Cannot open port ";
  if (platform::ComPortNumber(port) > 0) text += port + ": ";
  text += cause;
  if (text != portFailure_) {
    portFailure_ = text;
    portFailureTold_ = false;
  }
  TellPortFailure();
}

void DeviceLink::TellPortFailure() {
  if (portFailure_.empty() || portFailureTold_) return;
  portFailureTold_ = true;
  std::fprintf(stderr, "%s\n", portFailure_.c_str());
  Events.Notify([text = portFailure_](LinkListener& l) { l.PortFailureShown(text); });
}

void DeviceLink::RenewPortReport() { portFailureTold_ = false; }

void DeviceLink::TryChosenPort() {
  RenewPortReport();
  if (ComPort1->Connected()) return;  // the choice reopened it
  if (OpenPort()) ComPort1->Close();
}
