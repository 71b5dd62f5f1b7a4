// Serial-number words and their place in a command file.
#include "flashcmd/serial_number.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/flashcore/core/temp_dir.h"

namespace {

// A word is decimal (radix 10) unless it has a 0x or 0X prefix (radix 16). The largest accepted
// value is a signed 64-bit number's maximum. Words are refused for overflow, a wrong digit for the
// radix, a bare prefix, or a sign.
TEST(FlashcmdSerialNumber, WordsInBothRadixes) {
  struct Case {
    const char* word;
    // nullopt means parseSerialNumber must refuse the word.
    std::optional<SerialNumber> number;
  };
  const Case cases[] = {
      {"1234", SerialNumber{1234, 10}},
      {"0X00FF", SerialNumber{0xFF, 16}},
      {"0x7FFFFFFFFFFFFFFF", SerialNumber{0x7FFFFFFFFFFFFFFF, 16}},
      {"9223372036854775807", SerialNumber{9223372036854775807, 10}},
      {"0", SerialNumber{0, 10}},
      {"9223372036854775808", std::nullopt},  // beyond a signed 64-bit number
      {"0x8000000000000000", std::nullopt},
      {"12A4", std::nullopt},
      {"0X12G4", std::nullopt},
      {"0X", std::nullopt},
      {"-5", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<SerialNumber> number = parseSerialNumber(c.word);
    // This ASSERT stops the test on a mismatch, so the dereferences below run only when both sides
    // hold a number.
    ASSERT_EQ(number.has_value(), c.number.has_value()) << c.word;
    if (!number) continue;
    EXPECT_EQ(number->value, c.number->value) << c.word;
    EXPECT_EQ(number->radix, c.number->radix) << c.word;
  }
  // Radix 16 comes back with a 0x prefix, upper-case digits and no leading zeros, so zero reads
  // "0x0". Radix 10 prints plain digits.
  EXPECT_EQ(serialNumberText({0x101, 16}), "0x101");
  EXPECT_EQ(serialNumberText({0xABCDEF, 16}), "0xABCDEF");
  EXPECT_EQ(serialNumberText({0, 16}), "0x0");
  EXPECT_EQ(serialNumberText({1235, 10}), "1235");
  EXPECT_EQ(serialNumberText({0, 10}), "0");
}

class FlashcmdSerialWord : public testing::Test {
 protected:
  // The file after the serial word of job.cmd has been replaced by `text`.
  std::string replaced(const std::string& text) {
    // The place can lie in another file than job.cmd, as the INCLUDE test shows. The result is
    // therefore read back from place->fileName.
    const std::optional<SerialWordPlace> place = findSerialWord(dir_.file("job.cmd"));
    EXPECT_TRUE(place.has_value());
    if (!place) return {};
    EXPECT_TRUE(replaceSerialWord(*place, text));
    return TempDir::read(place->fileName);
  }

  TempDir dir_;
};

// The second call finds the word written by the first. The longer word (10 characters over 5)
// moves the rest of the line instead of overwriting it. No job.cmd.new is left behind.
TEST_F(FlashcmdSerialWord, ExactlyTheNumberWordIsReplaced) {
  dir_.write("job.cmd", "-device MCU03\r\n-operation SERIALIZE 0x7FF0 0x0100 NUMBER 1 PROGRAM\r\n");
  EXPECT_EQ(replaced("0x101"), "-device MCU03\r\n-operation SERIALIZE 0x7FF0 0x101 NUMBER 1 PROGRAM\r\n");
  EXPECT_EQ(replaced("0x12345678"), "-device MCU03\r\n-operation SERIALIZE 0x7FF0 0x12345678 NUMBER 1 PROGRAM\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.file("job.cmd.new")));
}

// A station's job file linked from elsewhere counts on in the file the link
// names, so that no number is handed out twice through another name; a file
// of the user's beside it is never taken for a temporary one.
TEST_F(FlashcmdSerialWord, TheFileALinkNamesCountsOnAndFilesBesideItStay) {
  namespace fs = std::filesystem;
  fs::create_directory(dir_.file("station"));
  dir_.write("station/job.cmd", "SERIALIZE 0 41 NUMBER 1\n");
  // job.cmd is a link to the station's file. Replacing through it must write the target and keep
  // the link.
  fs::create_symlink(dir_.file("station/job.cmd"), dir_.file("job.cmd"));
  // A user file under the name a temporary file could take, which must survive untouched.
  dir_.write("job.cmd.new", "kept\n");
  EXPECT_EQ(replaced("42"), "SERIALIZE 0 42 NUMBER 1\n");
  EXPECT_TRUE(fs::is_symlink(dir_.file("job.cmd")));
  EXPECT_EQ(TempDir::read(dir_.file("station/job.cmd")), "SERIALIZE 0 42 NUMBER 1\n");
  EXPECT_EQ(TempDir::read(dir_.file("job.cmd.new")), "kept\n");
}

// The 3000-byte tail lies past the first kilobyte and must come back unchanged. The keyword is
// matched in lower case too.
TEST_F(FlashcmdSerialWord, TextBeyondTheFirstKilobyteStays) {
  const std::string tail = "ECHO " + std::string(3000, 'x') + "\n";
  dir_.write("job.cmd", "-operation serialize 100 99 ascii 1\n" + tail);
  EXPECT_EQ(replaced("100"), "-operation serialize 100 100 ascii 1\n" + tail);
}

TEST_F(FlashcmdSerialWord, CommentsAreSkippedAndIncludesFollowed) {
  // Here the number word sits on the line after its address, behind a tab, and the comment line
  // above it must not count.
  dir_.write("serial.cmd", "# SERIALIZE 0 1 NUMBER 1 in a comment\nSERIALIZE 0x10\n\t5 NUMBER 1\n");
  dir_.write("job.cmd",
             "# the SERIALIZE line comes from serial.cmd\n-device MCU03 -operation ECHO \"SERIALIZE 1 2\"\n"
             "INCLUDE \"" + dir_.file("serial.cmd") + "\"\nSERIALIZE 0 7 NUMBER 1\n");
  const std::optional<SerialWordPlace> place = findSerialWord(dir_.file("job.cmd"));
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(place->fileName, dir_.file("serial.cmd"));
  ASSERT_TRUE(replaceSerialWord(*place, "6"));
  EXPECT_EQ(TempDir::read(dir_.file("serial.cmd")),
            "# SERIALIZE 0 1 NUMBER 1 in a comment\nSERIALIZE 0x10\n\t6 NUMBER 1\n");
}

TEST_F(FlashcmdSerialWord, NoNumberWordToReplace) {
  // In order: no SERIALIZE, a SERIALIZE with no number word, one only in a comment, a quoted
  // number, and an INCLUDE of a missing file, which ends the search even though a valid line
  // follows it.
  for (const char* text : {"-operation PROGRAM\n", "-operation SERIALIZE 0x10\n", "# SERIALIZE 0 1 NUMBER 1\n",
                           "SERIALIZE 0 \"1\" NUMBER 1\n", "INCLUDE missing.cmd\nSERIALIZE 0 1 NUMBER 1\n"}) {
    dir_.write("job.cmd", text);
    EXPECT_FALSE(findSerialWord(dir_.file("job.cmd")).has_value()) << text;
  }
  EXPECT_FALSE(findSerialWord(dir_.file("absent.cmd")).has_value());
}

}  // namespace
