#pragma once
// The two kinds of file that the programs write:
// - a growing file (this one): a log that is written under its own name while
//   it runs. Each piece goes to the file as it is written, so a reader (or
//   `tail -f`) sees it at once, and a program that crashes or is killed keeps
//   everything it wrote before. A write that fails keeps what was written.
// - a replacing file (replacing_file.h, whole_file.h): a document such as a
//   set-up, an ini file, a PDF or a dump, which replaces its older file only
//   once it is complete, where a rename keeps that file as it was.
#include <string>
#include <string_view>
#include <system_error>

class GrowingFile {
 public:
  GrowingFile() = default;
  ~GrowingFile() { Close(); }
  GrowingFile(const GrowingFile&) = delete;
  GrowingFile& operator=(const GrowingFile&) = delete;

  // Creates `path`, or empties it when it is there, as a plain write opens it
  // (plain_write.h). Gives the cause when it cannot be opened for writing; a
  // named pipe that nobody reads is refused at once (ENXIO).
  std::error_code Open(const std::string& path);
  // Creates `path` only where no file of that name is there at that moment
  // (std::errc::file_exists otherwise), so that two programs never share one
  // new file.
  std::error_code Create(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  // The path given to Open().
  const std::string& Path() const { return path_; }

  // Writes `text` at once, unbuffered, whole or not at all: a write that
  // fails part-way is cut off again, so the file ends with the last piece
  // written whole. A reader that quits is a failed write (EPIPE), not a
  // signal that ends the program. After the first failure nothing more is
  // written; that failure is returned by this and every later call.
  std::error_code Write(std::string_view text);
  // The first failure of a write, none while all went well.
  std::error_code Error() const { return error_; }

  // Flushes the file to the disk and closes it. Returns the first failure of
  // the file's writes or of this close.
  std::error_code Close();

 private:
  std::error_code OpenWith(const std::string& path, int flags);

  std::string path_;
  int fd_ = -1;
  off_t size_ = 0;  // the bytes written whole
  std::error_code error_;
};
