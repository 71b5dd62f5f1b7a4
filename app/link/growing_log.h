#pragma once
// A log that grows while a run lasts: the RS-232 trace, the weight logs and
// the ADC logs. It is written under its own name from the start, each line
// as it comes, so the file shows the run while it happens and a crash keeps
// what was written. The first write that fails is reported at once, with
// the file's name and the cause; the log then writes nothing more and keeps
// every line written before.
//
// A file that replaces an older one as a whole (set-up, ini, dump, PDF) is a
// document, not a log: it goes through ReplacingFile or WriteWholeFile.
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/files/growing_file.h"

class GrowingLog {
 public:
  // Tells the user that `name` could not be written, and why.
  using Report = std::function<void(const std::string& name, std::error_code cause)>;

  // Starts the log `name` in the current directory, emptying an older file
  // of that name; false when it cannot be opened (Error() names the cause;
  // nothing is reported).
  bool Open(const std::string& name, Report report);
  // Starts a new log "<stem>.txt", or where that name is taken "<stem>_2.txt",
  // "_3" ...: the first name that is free at the moment the file is created,
  // so that a log never empties another one, not even one that another
  // program starts in the same minute. False as for Open().
  bool OpenNew(const std::string& stem, Report report);
  // From Open() to Close(), also after a failed write.
  bool IsOpen() const { return running_; }
  const std::string& Name() const { return file_.Path(); }
  // The cause of the first failure, none while all went well.
  std::error_code Error() const { return file_.Error(); }

  void Write(std::string_view text);
  // Flushes and closes the log. False when a write or the close failed; the
  // lines written before stay either way.
  bool Close();

 private:
  GrowingFile file_;
  Report report_;
  bool running_ = false;
};

// The text up to its first zero byte, as the C output functions write a text.
inline std::string_view CText(const std::string& text) { return text.c_str(); }

// The message for a file that could not be written: its name and the cause,
// in the language `lang` (1 English, else German).
std::string FileWriteErrorText(const std::string& name, std::error_code cause, int lang);
