/*
 * Implements GrowingLog. Open and OpenNew first close any earlier log and keep the report
 * callback. Write passes text to the file only while the log runs and no failure is recorded.
 * Close reports a failure only when no earlier write failed.
 */
#include "app/link/growing_log.h"

#include "app/common/text_table.h"

bool GrowingLog::Open(const std::string& name, Report report) {
  Close();
  report_ = std::move(report);
  running_ = !file_.Open(name);
  return running_;
}

bool GrowingLog::OpenNew(const std::string& stem, Report report) {
  Close();
  report_ = std::move(report);
  std::error_code error = file_.Create(stem + ".txt");
  // Numbered names from "_2" up to "_99999" are tried only while the create fails because the name
  // exists; any other error, or running out of numbers, leaves the log not running.
  for (int n = 2; error == std::errc::file_exists && n < 100000; ++n)
    error = file_.Create(stem + "_" + std::to_string(n) + ".txt");
  running_ = !error;
  return running_;
}

void GrowingLog::Write(std::string_view text) {
  if (!running_ || file_.Error()) return;
  if (const std::error_code error = file_.Write(text); error && report_) report_(file_.Path(), error);
}

bool GrowingLog::Close() {
  // A log that is not running closes nothing, but the result still shows an earlier failed write.
  if (!running_) return !file_.Error();
  running_ = false;
  const bool failedBefore = static_cast<bool>(file_.Error());
  const std::error_code error = file_.Close();
  // A failure of the close itself is news; one of a write was told already.
  if (error && !failedBefore && report_) report_(file_.Path(), error);
  return !error;
}

std::string FileWriteErrorText(const std::string& name, std::error_code cause, int lang) {
  return std::string(ByLanguage(lang, "Fehler beim Schreiben der Datei \"", "Error writing file \"")) + name +
         "\"!\n" + cause.message();
}
