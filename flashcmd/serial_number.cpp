/*
 * Finds, reads and rewrites the number word of a command file's first SERIALIZE operation.
 * findSerialWord runs a SerialWordSearch over the file and each INCLUDE it follows, splits kept
 * lines at spaces, tabs and carriage returns, joins double-quoted runs, and records the file, byte
 * offset and length of the second word after the keyword. parseSerialNumber and serialNumberText
 * convert that word to and from a value with its radix, and replaceSerialWord splices new text
 * into that byte range of the re-read file.
 */
#include "flashcmd/serial_number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>

#include "flashcmd/command_file.h"
#include "flashcmd/run_failure.h"
#include "platform/files/whole_file.h"

namespace {

constexpr const char* kSeparators = " \t\r";

// Binary mode keeps carriage returns, so offsets count the file's bytes exactly as
// replaceSerialWord reads them again.
std::optional<std::string> readWholeFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only the word is upper-cased, so "Serialize" and "serialize" both match.
bool isSerializeKeyword(const std::string& word) {
  static const std::string keyword = "SERIALIZE";
  if (word.size() != keyword.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
  return true;
}

// The words of the kept lines in reading order, as the command file reader
// and tokenizer take them; a run of words in double quotes is one word.
class SerialWordSearch {
 public:
  std::optional<SerialWordPlace> found;

  // True once the search has ended (found or given up).
  bool searchFile(const std::string& fileName, int depth) {
    // Too deep an INCLUDE chain or an unreadable file ends the whole search with no place. False
    // means the file ended unfinished and the including file goes on with its next line.
    if (depth > kMaxIncludeDepth) return giveUp();
    const std::optional<std::string> text = readWholeFile(fileName);
    if (!text) return giveUp();
    for (size_t lineStart = 0; lineStart < text->size();) {
      const size_t lineFeed = text->find('\n', lineStart);
      const size_t lineEnd = lineFeed == std::string::npos ? text->size() : lineFeed;
      if (searchLine(fileName, *text, lineStart, lineEnd, depth)) return true;
      // Line starts are offsets into the whole text, so each recorded offset counts from the start
      // of the file.
      lineStart = lineEnd + 1;
    }
    return false;
  }

 private:
  bool giveUp() {
    found.reset();
    return true;
  }

  bool searchLine(const std::string& fileName, const std::string& text, size_t lineStart, size_t lineEnd, int depth) {
    const std::string line = text.substr(lineStart, lineEnd - lineStart);
    if (isCommentLine(line)) return false;
    if (isIncludeLine(line)) {
      try {
        return searchFile(includedFileName(line), depth + 1);
      } catch (const StatusFailure&) {
        return giveUp();
      }
    }
    for (size_t at = line.find_first_not_of(kSeparators); at != std::string::npos;) {
      // At the line's last word find_first_of returns npos, which min clips to the line length.
      const size_t end = std::min(line.find_first_of(kSeparators, at), line.size());
      if (takeWord(line.substr(at, end - at), {fileName, lineStart + at, end - at})) return true;
      at = line.find_first_not_of(kSeparators, end);
    }
    return false;
  }

  bool takeWord(const std::string& word, const SerialWordPlace& place) {
    const bool quoted = word.find('"') != std::string::npos;
    // A word with one quote opens a run, and a word with two is a run by itself. For `"a b"`, the
    // word `"a` opens the run and is skipped; `b"` closes it and is counted once as part of a run.
    const bool runGoesOn = inQuotedRun_ ? !quoted : quoted && word.find('"', word.find('"') + 1) == std::string::npos;
    const bool partOfRun = inQuotedRun_ || runGoesOn;
    inQuotedRun_ = runGoesOn;
    if (runGoesOn) return false;  // the run is one word, counted at its end

    if (wordsAfterKeyword_ < 0) {
      if (!partOfRun && isSerializeKeyword(word)) wordsAfterKeyword_ = 0;
      return false;
    }
    // The first word after the keyword is skipped and the second is taken, so in "SERIALIZE x
    // 0x00FF" the place is that of "0x00FF".
    if (++wordsAfterKeyword_ < 2) return false;
    // A quoted number word is not one this search rewrites.
    if (quoted || partOfRun) return giveUp();
    found = place;
    return true;
  }

  bool inQuotedRun_ = false;
  int wordsAfterKeyword_ = -1;  // -1 until the keyword is found
};

}  // namespace

std::optional<SerialNumber> parseSerialNumber(const std::string& word) {
  SerialNumber number;
  std::string digits = word;
  // A bare "0x" is not stripped and then fails at 'x'. "0x1F" gives radix 16 and value 31. A sign,
  // an empty word or a value above the signed 64-bit maximum gives nullopt.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    number.radix = 16;
    digits.erase(0, 2);
  }
  std::uint64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value, number.radix);
  if (digits.empty() || error != std::errc() || stop != end ||
      value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return std::nullopt;
  number.value = static_cast<std::int64_t>(value);
  return number;
}

std::string serialNumberText(const SerialNumber& number) {
  char digits[24];
  // 24 characters hold the 19 decimal digits of the largest value. Leading zeros are not kept:
  // "0x00FF" parsed and written back becomes "0xFF".
  const auto result = std::to_chars(digits, digits + sizeof digits, number.value, number.radix);
  std::string text(digits, result.ptr);
  if (number.radix != 16) return text;
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "0x" + text;
}

std::optional<SerialWordPlace> findSerialWord(const std::string& commandFileName) {
  SerialWordSearch search;
  search.searchFile(commandFileName, 0);
  return search.found;
}

bool replaceSerialWord(const SerialWordPlace& place, const std::string& text) {
  std::optional<std::string> content = readWholeFile(place.fileName);
  // The file is read again, and a place that no longer fits inside it gives false. The result is
  // true only when WriteWholeFile returns a value that tests false.
  if (!content || place.offset + place.length > content->size()) return false;
  content->replace(place.offset, place.length, text);
  return !WriteWholeFile(place.fileName, *content);
}
