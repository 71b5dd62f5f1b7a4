#pragma once
// Files read and written whole. A write goes through ReplacingFile: where a
// rename keeps the file as it was, the new contents go to a temporary file in
// the same folder, which is flushed to the disk and then renamed over the old
// file, so the file holds either its old contents or the new ones, whatever
// fails on the way; elsewhere (a device, a pipe, a file with other names, a
// closed folder, another owner) the file is written in place.
#include <string>
#include <string_view>
#include <system_error>

// Replaces the file's contents (creating it when it is missing). An existing
// file keeps its owner, group and permissions; a symbolic link keeps pointing
// at the file it names, which is written. On failure the cause is returned; a
// file that was being replaced is then untouched and no temporary file is left.
std::error_code WriteWholeFile(const std::string& path, std::string_view contents);

// The whole contents of a regular file. A missing file gives
// std::errc::no_such_file_or_directory, a folder std::errc::is_a_directory,
// anything else that is no regular file std::errc::invalid_argument.
std::error_code ReadWholeFile(const std::string& path, std::string& contents);
