/*
 * Writes the ADC loop logs through a GrowingLog. Create names and opens the file, then writes its
 * header and start line. The two Write methods append one semicolon-separated line per cycle, and
 * Finish appends the stop line and closes. Calling Finish on a file that was never opened reports
 * success only when no creation error was recorded.
 */
#include "app/diag/adc_log.h"

#include "app/link/link_utilities.h"

bool AdcLogFile::Create(Kind kind, const std::string& stamp, const std::string& startTime, GrowingLog::Report report) {
  const std::string stem = (kind == Kind::Counts ? "adc_log_" : "mv_log_") + stamp;
  if (!file_.OpenNew(stem, std::move(report))) return false;
  file_.Write(kind == Kind::Counts ? "VD417 - Logging -> Teile und mV/V\n\n" : "VD417 - Logging -> mV/V\n\n");
  file_.Write("Start: " + std::string(CText(startTime)) + "\n\n");
  return true;
}

void AdcLogFile::WriteCounts(const std::string& time, int channel, long counts, float millivoltPerVolt) {
  // A line reads, for example, "12:00:01;   C1;   8388608;   0.123456", with six decimals of mV/V.
  file_.Write(Format("%s;   C%d;   %ld;   %.6f\n", time.c_str(), channel, counts,
                     static_cast<double>(millivoltPerVolt)));
}

void AdcLogFile::WriteMillivolt(const std::string& time, int channel, const std::string& millivolt) {
  file_.Write(time + ";   C" + std::to_string(channel) + ";   " + std::string(CText(millivolt)) + "\n");
}

bool AdcLogFile::Finish(const std::string& stopTime) {
  if (!file_.IsOpen()) return !file_.Error();
  file_.Write("\nStop: " + stopTime);
  return file_.Close();
}
