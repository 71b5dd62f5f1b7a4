#pragma once
// What both kinds of file (growing_file.h, replacing_file.h) do at the
// system's edge: the open and the writes of a plain write, with the few
// differences that keep a program from hanging or being killed.
#include <string>
#include <string_view>
#include <system_error>

// Opens `path` for writing as a plain write opens it: with O_CREAT (a new
// file gets 0666 less the umask), so that every check the kernel makes on
// that open applies (a file or named pipe that another user planted in a
// shared sticky folder is refused, links are followed under the kernel's
// rules), and with `flags` (O_TRUNC, O_EXCL) added. Unlike a plain open, a
// named pipe that nobody reads is refused at once (ENXIO) and a serial line
// is opened without waiting for its carrier; a file under a lease is waited
// for, as a plain open waits. The descriptor's writes block. -1 with errno
// set when the file cannot be opened.
int OpenForWriting(const std::string& path, int flags);

// Writes all of `text` to `fd`; the cause of the first failure. A reader
// that quits is EPIPE, never a SIGPIPE that ends the program: the signal is
// held back in this thread during the write and the program's own signal
// handling is left as it was. A write that takes nothing fails (ENOSPC)
// rather than being tried for ever. `written` gets the bytes written.
std::error_code WriteAll(int fd, std::string_view text, size_t* written = nullptr);
