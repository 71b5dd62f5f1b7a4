/*
 * Cuts a weight text into its channel and its gross, net and tare fields, and writes the weight
 * log: a header with the start time on open, one line per AddLine, and a stop line on close.
 */
#include "app/link/weight_log.h"

#include <cstdlib>

#include "app/link/link_utilities.h"

namespace {

constexpr const char* kLongTime = "%A %d.%m.%y %H:%M:%S";

// An absent or empty field stays empty; otherwise its first character is dropped, e.g. "+12.5"
// gives "12.5".
std::string WithoutSign(const std::optional<std::string_view>& field) {
  if (!field || field->empty()) return {};
  return std::string(field->substr(1));
}

}  // namespace

WeightFields ParseWeightText(std::string_view text) {
  WeightFields f;
  std::string_view rest = text;
  // Without a "C" every field stays empty and channel stays nullopt.
  if (!NextToken(rest, "C")) return f;
  const auto channel = NextToken(rest, ":");
  const auto gross = NextToken(rest, ":");
  const auto net = NextToken(rest, ":");
  const auto tare = NextToken(rest, "<");
  if (channel) f.channel = std::atoi(std::string(*channel).c_str());
  f.gross = WithoutSign(gross);
  f.net = WithoutSign(net);
  f.tare = WithoutSign(tare);
  return f;
}

bool WeightLog::Open(GrowingLog::Report report) {
  // Any log still open gets its stop line and is closed first, so Open can be called again.
  Close();
  if (!file_.OpenNew("gewichts_log_" + FormatNow("%d%m%Y_%H%M"), std::move(report))) return false;
  file_.Write("Device - Logging\n\n");
  file_.Write("Start: " + FormatNow(kLongTime) + "\n\n");
  return true;
}

void WeightLog::AddLine(const std::string& time, const std::string& weightText) {
  file_.Write(time + "   " + std::string(CText(weightText)) + "\n");
}

bool WeightLog::Close() {
  // A log that is not open reports success unless an earlier open or write left an error.
  if (!file_.IsOpen()) return !file_.Error();
  file_.Write("\nStop: " + FormatNow(kLongTime));
  return file_.Close();
}
