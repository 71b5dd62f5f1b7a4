#pragma once
// Decoding of answer data without a window: the data length each answer
// needs, answer texts, the weight-text rule, log entries and the
// identification items.
#include <array>
#include <cstdint>
#include <span>
#include <string>

// Data bytes the answer handling of `command` reads, for a request with the
// data `request`; `blockLength` is the byte count of the current block.
// A shorter answer fills nothing and counts as a failed request.
int MinimumAnswerLength(uint8_t command, std::span<const uint8_t> request, int blockLength);

// An answer text: the bytes from the first data byte to the end of the
// reply (data, then the checksum bytes when the checksum is on), up to the
// first zero byte, with `dropTail` characters taken off its end.
std::string AnswerText(std::span<const uint8_t> dataAndChecksum, int dropTail);

// The weight answer's texts: the "S" text (third character 'S') or the
// weight text.
struct WeightTexts {
  std::string weight;
  std::string sum;
  bool isSum = false;
};
WeightTexts SplitWeightText(const std::string& text);

// A log entry: data byte 0 as bits 23..16, byte 1 as bits 15..8, bit 23
// copied into bits 31..24.
int32_t DecodeLogEntry(uint8_t high, uint8_t middle);

// The identification items of CMD_IDENT_DATA: read with [1, item], the
// production items 0 .. 3 written with [2, item, field bytes].
enum IdentItem : uint8_t {
  IDENT_INFO_TEXT = 0,         // 50 bytes
  IDENT_SERIAL = 1,            // 8 bytes, "Fabr.-Nr."
  IDENT_DATE = 2,              // 4 bytes, MMJJ
  IDENT_VARIANT = 3,           // 1 byte
  IDENT_FIRMWARE_ID = 4,       // 8 bytes
  IDENT_FIRMWARE_VERSION = 5,  // 10 bytes
  IDENT_FIRMWARE_DATE = 6,     // 10 bytes
  IDENT_HARDWARE = 7,          // 4 bytes
  IDENT_EXB_VERSION = 8,       // 5 bytes
  IDENT_SETUP_BACKUP = 9,      // 1 byte
  IDENT_FIRMWARE_TYPE = 0xFF,  // 1 byte
};

// Every item of a device information read.
inline constexpr std::array<uint8_t, 11> kIdentItems = {IDENT_INFO_TEXT,     IDENT_SERIAL,       IDENT_DATE,
                                                        IDENT_VARIANT,       IDENT_FIRMWARE_ID,  IDENT_FIRMWARE_VERSION,
                                                        IDENT_FIRMWARE_DATE, IDENT_HARDWARE,     IDENT_EXB_VERSION,
                                                        IDENT_SETUP_BACKUP,  IDENT_FIRMWARE_TYPE};

// Byte count of an identification item (0 for items that copy nothing).
int IdentItemLength(int item);
// An identification text: the item's bytes up to the first zero byte.
std::string IdentText(std::span<const uint8_t> data, int length);

// The extension-board values with the encoder's raw value (bytes 1..4) and
// scaled value (bytes 5..8) turned into host order in place.
std::array<uint8_t, 10> HostOrderExbValues(std::span<const uint8_t> data);
