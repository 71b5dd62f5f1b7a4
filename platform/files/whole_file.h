#pragma once
// Files read and written whole. A write goes through ReplacingFile
// (replacing_file.h says when it replaces the old file and when it writes it
// in place).
#include <string>
#include <string_view>
#include <system_error>

// Replaces the file's contents (creating it when it is missing), keeping all
// that a plain write would keep. On failure the cause is returned; a file that
// was being replaced is then untouched and no temporary file is left.
std::error_code WriteWholeFile(const std::string& path, std::string_view contents);

// The whole contents of a regular file. A missing file gives
// std::errc::no_such_file_or_directory, a folder std::errc::is_a_directory,
// anything else that is no regular file std::errc::invalid_argument.
std::error_code ReadWholeFile(const std::string& path, std::string& contents);
