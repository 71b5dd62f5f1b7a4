/*
 * Builds the semicolon-separated records of the weight log and writes them through a GrowingLog.
 * The caller opens the log, writes each record and closes it. DeviceLog owns the file, and Write
 * passes every text through CText first.
 */
#include "app/service/device_log.h"

namespace {

std::string FirstChar(const std::string& value) { return value.substr(0, 1); }

std::string ChannelFields(const ChannelWeights& c, bool gross) {
  const std::string& value = gross ? c.gross : c.net;
  // The value's first character is its sign place, and WithoutSign gives the rest.
  return std::to_string(c.number) + ";" + FirstChar(value) + ";" + WithoutSign(value);
}

}  // namespace

std::string DeviceLogChannelPart(int grossNetMode, const std::string& time, const ChannelAnswer& answer,
                                 int channelCount) {
  if (grossNetMode != 1 && grossNetMode != 2) return {};
  const bool gross = grossNetMode == 1;
  std::string part = time + ";" + ChannelFields(answer.channels[0], gross);
  if (channelCount == 2) part += ";;" + ChannelFields(answer.channels[1], gross);
  // Only a gross record ends its line here; the caller ends a net record.
  if (gross) part += "\n";
  return part;
}

std::string DeviceLogSumPart(const std::string& sumValue) { return ";;S;B;" + WithoutSign(sumValue) + "\n"; }

bool DeviceLog::Open(const std::string& stamp, const std::string& startTime, GrowingLog::Report report) {
  if (!file_.OpenNew("device_log_" + stamp, std::move(report))) return false;
  file_.Write("RTV482 - Logging\n\n");
  file_.Write("Start: " + startTime + "\n\n");
  return true;
}

void DeviceLog::Write(const std::string& text) { file_.Write(CText(text)); }

bool DeviceLog::Close(const std::string& stopTime) {
  // A log that never opened gets no stop line and reports success only when no error was recorded.
  if (!file_.IsOpen()) return !file_.Error();
  file_.Write("\nStop: " + stopTime);
  return file_.Close();
}
