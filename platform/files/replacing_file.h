#pragma once
// A document written in pieces (set-up, ini, dump, PDF, HEX read-out): what a
// save keeps of the file it writes, and when it replaces it.
//
// The writer's open is a plain write's open; it replaces the file only where
// the rename changes nothing but the contents, and writes it in place
// everywhere else. So every document keeps all that a plain write of it would
// keep, and a save fails only where a plain write fails, or where the disk
// has no room for the new contents beside the old (5). In detail:
//
// 1. The writer's open is a plain write's open: the name is opened for
//    writing by the kernel with O_CREAT, so every check the kernel makes
//    there applies. A file the program may not write is the save's failure
//    with its cause; so is a file or named pipe that another user put into a
//    shared sticky folder (fs.protected_regular, fs.protected_fifos), and a
//    link planted there (fs.protected_symlinks). Links are followed by the
//    kernel, never resolved by hand; a link whose target is not made yet gets
//    it made, and the link stays. A file under a lease is waited for, as a
//    plain open waits. Only a named pipe that nobody reads is refused at once
//    (ENXIO) rather than waited for.
// 2. A name with no file yet is made through a temporary file in its folder,
//    which the commit renames to the name, so the file appears only complete.
//    A folder that allows no rename and no removal (append-only) gets no
//    temporary file: the name is made as a plain write makes it and written
//    in place.
// 3. A file opened is replaced (the contents go to a temporary file beside
//    it, flushed to the disk and renamed over it at the commit, so it holds
//    either its old contents or all of the new ones, whatever fails on the
//    way) only where the rename changes nothing but the contents:
//    - it is a regular file with a single name, not mounted on its own;
//    - its folder (for a link: the folder of the file it names) takes a new
//      file and allows the rename;
//    - the new file takes its owner and group (the program's own, or given
//      back where the program may, as root can), its permissions, its access
//      control list and every one of its extended attributes that the
//      program can see (a program that is not root sees no trusted.* ones,
//      as with any copy it makes).
//    A symbolic link is kept; the file it names is replaced beside it.
// 4. Everywhere else the file is written in place, as a plain write would:
//    a device, a pipe, a terminal, a file with other names, a file mounted on
//    its own, a file in a folder the program may not write, that is
//    read-only or append-only, of an owner it cannot give back, with an
//    attribute that cannot be carried over. So is a file whose rename the
//    system refuses at the commit (EBUSY, EXDEV, EPERM, EACCES, a file
//    system without renames); a name that had no file is then made as a
//    plain write makes it. In place a failed write is the save's failure,
//    and what was written before it stays.
// 5. A full disk, or any failed write of the temporary file, is the save's
//    failure and keeps the old file whole.
// 6. A reader that quits is a failed save (EPIPE), never a signal that ends
//    the program.
//
// The temporary file has a short name of its own, whatever the length of the
// document's name, and never stays behind.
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

  // Starts new contents for `path`. Gives the cause when the file cannot be
  // written: the program may not write it, the kernel refuses it in a shared
  // folder, it is a folder, its folder is missing, a named pipe that nobody
  // reads, no room for the temporary file.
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
  // renames them over the old file. A failed write before, or a failure here,
  // is returned; a file being replaced then stays as it was. A rename that the
  // system refuses for the file writes it in place instead. The file is
  // closed either way and no temporary file is left.
  std::error_code Commit();
  // Drops the new contents: a file being replaced stays as it was; one
  // written in place keeps what was written. Closes all and removes the
  // temporary file.
  void Discard();

 private:
  // A temporary file in folder_, made with `mode`, for the new contents of
  // name_; open for reading as well, for a copy in place at the commit.
  std::error_code OpenReplacement(mode_t mode);
  // Gives the temporary file what the old one has besides its contents;
  // false when something cannot be carried over.
  bool CarryOver(const struct stat& old) const;
  // Writes the file opened (existing_) in place from now on; drops a
  // temporary file.
  std::error_code WriteInPlace(const struct stat& opened);
  // At the commit: the contents of the temporary file written in place.
  std::error_code CopyInPlace();
  // The name that has no file yet, made through a temporary file in folder_.
  std::error_code OpenNew();
  // Drops all that Open() began and gives `error`.
  std::error_code Failed(std::error_code error);

  std::string path_;
  int fd_ = -1;        // the descriptor written: the temporary file, or the file in place
  int existing_ = -1;  // the file of that name, opened for writing, while it is being replaced
  int folder_ = -1;    // the folder of the file replaced (a path descriptor)
  std::string name_;   // the file replaced, in folder_
  std::string temporary_;  // the temporary file, in folder_, while replacing
  bool inPlace_ = false;
  std::error_code error_;
};
