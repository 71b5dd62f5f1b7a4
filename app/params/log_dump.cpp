/*
 * Formats the rows and the header of the log dump, wraps a ReplacingFile so that only the first
 * error is kept, and reads the device's entries into the file. DumpLogEntries asks its caller's
 * steps for each entry and writes one numbered row per value read.
 */
#include "app/params/log_dump.h"

#include <cstdio>

std::string LogDumpRow(int row, int32_t value) {
  char text[48];
  // For example, row 3 with value -1 gives "3;-1;FFFFFFFF\n".
  std::snprintf(text, sizeof text, "%d;%ld;%.8X\n", row, static_cast<long>(value), static_cast<uint32_t>(value));
  return text;
}

std::string LogValueText(int32_t value) {
  char text[40];
  std::snprintf(text, sizeof text, "%ld  /  %.8X", static_cast<long>(value), static_cast<uint32_t>(value));
  return text;
}

std::string RuntimeViewerLogHeader() {
  return "VD417 - Ringspeicher -> Teile \n\n"
         "Index;long-Wert(dec);long-Wert(hex)\n" +
         std::string(36, '-') + "\n\n";
}

bool LogDumpFile::Create(const std::string& name) {
  error_ = file_.Open(name);
  return !error_;
}

void LogDumpFile::Write(const std::string& text) {
  // After the first failure, further writes are skipped and error_ keeps that first cause.
  if (!error_) error_ = file_.Write(text);
}

bool LogDumpFile::Close() {
  // A file that never opened is not committed; the result then reports whether an error was
  // recorded, so it is false after a failed Create.
  if (!file_.IsOpen()) return !error_;
  error_ = file_.Commit();
  return !error_;
}

LogDumpResult DumpLogEntries(uint16_t count, LogDumpFile& file, const LogDumpSteps& steps) {
  LogDumpResult result;
  for (uint32_t index = 0; index < count; ++index) {
    // Before each entry the checks run in order: first the file, then the stop request, then the
    // read.
    if (file.Failed()) {
      result.end = LogDumpEnd::WriteFailed;
      return result;
    }
    if (!steps.running()) {
      result.end = LogDumpEnd::Stopped;
      return result;
    }
    const std::optional<int32_t> value = steps.readEntry(static_cast<uint16_t>(index));
    if (!value) {
      result.end = LogDumpEnd::EntryUnread;
      return result;
    }
    // The count rises before the write, so rows are numbered from 1 and result.rows always equals
    // the rows written.
    ++result.rows;
    file.Write(LogDumpRow(result.rows, *value));
    if (steps.shown) steps.shown(result.rows, *value);
  }
  return result;
}
