#pragma once
// The service window's weight log "device_log_<start>.txt": a header, one
// record per polling cycle and a stop line.
#include <string>

#include "app/link/growing_log.h"
#include "app/service/weight_answer.h"

// The channel part of a record for the display mode (1 gross, 2 net): time,
// number, sign place and rest of each channel's value, ";;" between the
// channels. A gross record ends its line here; a net record goes on with
// the sum part or a line end. Empty for any other mode.
std::string DeviceLogChannelPart(int grossNetMode, const std::string& time, const ChannelAnswer& answer,
                                 int channelCount);
// The sum part of a record: ";;S;B;<sum value without its sign place>\n".
std::string DeviceLogSumPart(const std::string& sumValue);

class DeviceLog {
 public:
  // Starts a new log "device_log_<stamp>.txt" for the start minute `stamp`
  // ("%d%m%Y_%H%M") in the current directory, where a log of the same minute
  // has that name "_2", "_3" ... before ".txt", and writes its header with
  // the start time `startTime`; false when the file cannot be created. A
  // write that fails later is told to `report`. Each record reaches the
  // file as it is written.
  bool Open(const std::string& stamp, const std::string& startTime, GrowingLog::Report report = {});
  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& Name() const { return file_.Name(); }
  // Why the log could not be created or written.
  std::error_code Error() const { return file_.Error(); }
  void Write(const std::string& text);
  // Writes the stop line and closes the log; false when a line could not
  // be written (the lines before it stay).
  bool Close(const std::string& stopTime);

 private:
  GrowingLog file_;
};
