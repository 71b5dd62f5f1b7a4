#pragma once
// A document written in pieces (set-up, ini, dump, PDF, HEX read-out). Where
// it can, it replaces the file of its name only once it is complete: the
// pieces go to a temporary file in the same folder, and Commit() flushes that
// file to the disk and renames it over the old one, so the name holds either
// the old contents or all of the new ones, whatever fails on the way.
//
// The rename is used only where it leaves everything else of the file as it
// was: there is no file of that name yet, or it is a regular file with a
// single name, in a folder the program may write, whose owner and group the
// new file can keep. Everywhere else the file is written in place, as a
// plain write would: a device, a pipe, a terminal, a file with other names
// (hard links), a file in a folder the program may not write, a file of an
// owner that the program cannot give back. There a failed write is the
// failure of the save, and what was written before it stays.
#include <sys/stat.h>

#include <string>
#include <string_view>
#include <system_error>

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile() { Discard(); }
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Starts new contents for `path` (for a symbolic link: for the file it
  // names; the link stays). Gives the cause when the file cannot be written:
  // no temporary file beside it and no way to write it in place, `path` is a
  // folder, or a named pipe that nobody reads (rather than waiting for a
  // reader that may never come).
  std::error_code Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  // The path given to Open().
  const std::string& Path() const { return path_; }
  // True when the file is written in place rather than replaced.
  bool InPlace() const { return inPlace_; }

  // Writes `text` at once, unbuffered. After the first failure nothing more
  // is written; that failure is returned by this and every later call.
  std::error_code Write(std::string_view text);
  // The first failure of a write, none while all went well.
  std::error_code Error() const { return error_; }

  // Flushes the new contents to the disk and, where the file is replaced,
  // renames them over the old file, which keeps its owner, group and
  // permissions. A failed write before, or a failure here, is returned; a
  // file being replaced then stays as it was and the temporary file is
  // removed. The file is closed either way.
  std::error_code Commit();
  // Drops the new contents: a file being replaced stays as it was; one
  // written in place keeps what was written.
  void Discard();

 private:
  // `old` is the file being replaced, null when there is none yet.
  std::error_code OpenReplacement(const struct stat* old);
  std::error_code OpenInPlace();

  std::string path_;
  std::string replaced_;   // the file that is written
  std::string temporary_;  // the temporary file while open, when replacing
  int fd_ = -1;
  bool inPlace_ = false;
  std::error_code error_;
};
