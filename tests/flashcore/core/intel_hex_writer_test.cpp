/*
 * Tests writeIntelHexFile on a CmemoryArea: the exact file text for several ranges with linear
 * (type 04) or segment (type 02) address records, how each byte's stored text is written, a round
 * trip through readIntelHexFile, and the STATUS values it throws. Failed writes must leave no
 * file, or the older file whole. A progress callback is also checked. Every record ends in a
 * checksum of 0x100 minus the low byte of its byte sum; for example, 02+04 = 06 gives the FA of
 * ":020000040000FA".
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <vector>

#include "flashcore/core/intel_hex.h"
#include "flashcore/core/status.h"
#include "tests/flashcore/core/temp_dir.h"
#include "tests/support/file_size_limit.h"

namespace {

// Sixteen 0xFF bytes as 32 hex digits, the data of one full record.
const std::string FF16 = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";

// One parameter case: the inclusive address range start..end, and segmentRecords choosing segment
// address records over linear ones.
struct Written {
  const char* name;
  std::uint32_t start;
  std::uint32_t end;
  bool segmentRecords;
  std::string file;
};

class HexWriterWrites : public ::testing::TestWithParam<Written> {};

TEST_P(HexWriterWrites, ExactFile) {
  const Written& c = GetParam();
  TempDir dir;
  // The expected files show each byte of this area reading FF.
  const CmemoryArea area(0x20000, "FF", 0);
  writeIntelHexFile(dir.file("out.hex"), area, c.start, c.end, c.segmentRecords);
  EXPECT_EQ(TempDir::read(dir.file("out.hex")), c.file);
}

// In LinearAcrossPage, 10+FF+F8 plus sixteen FF bytes sums to 0x11F7, so the checksum is
// 0x100-0xF7 = 09. In SegmentOneByte, segment 0x1000 addresses 0x10000, and 02+02+10 = 0x14 gives
// EC.
INSTANTIATE_TEST_SUITE_P(
    Ranges, HexWriterWrites,
    ::testing::Values(
        Written{"TwoRecords", 0, 0x1F, false,
                ":020000040000FA\r\n:10000000" + FF16 + "00\r\n:10001000" + FF16 + "F0\r\n:00000001FF\r\n"},
        // Under a linear address one record runs across the 64 KB boundary.
        Written{"LinearAcrossPage", 0xFFF8, 0x10007, false,
                ":020000040000FA\r\n:10FFF800" + FF16 + "09\r\n:00000001FF\r\n"},
        Written{"SegmentOneByte", 0x10000, 0x10000, true, ":020000021000EC\r\n:01000000FF00\r\n:00000001FF\r\n"},
        // A segment address cannot carry a record past its segment: split there.
        Written{"SegmentSplitAtPage", 0xFFF8, 0x10007, true,
                ":020000020000FC\r\n:08FFF800FFFFFFFFFFFFFFFF09\r\n:020000021000EC\r\n:08000000FFFFFFFFFFFFFFFF00\r\n"
                ":00000001FF\r\n"},
        Written{"SeventeenBytes", 0x20, 0x30, false,
                ":020000040000FA\r\n:10002000" + FF16 + "E0\r\n:01003000FFD0\r\n:00000001FF\r\n"},
        Written{"UnalignedStart", 5, 7, false, ":020000040000FA\r\n:03000500FFFFFFFB\r\n:00000001FF\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HexWriter, BytesGoOutAsTwoUpperCaseDigitsOfTheirValue) {
  TempDir dir;
  CmemoryArea area(0xC00, "FF", 0);
  area.setBaseAddress(0xF400);
  // setByte takes text: "3c" is written as 3C, "A" as 0A, and an empty text as 00.
  area.setByte(0, "3c");
  area.setByte(1, "A");
  area.setByte(2, "");
  // The range 0..3 is an offset into the area, but the record carries the base address: F400.
  writeIntelHexFile(dir.file("out.hex"), area, 0, 3, false);
  EXPECT_EQ(TempDir::read(dir.file("out.hex")), ":020000040000FA\r\n:04F400003C0A00FFC3\r\n:00000001FF\r\n");
}

TEST(HexWriter, SavedMemoryWithBaseAddressLoadsBack) {
  TempDir dir;
  CmemoryArea area(0xC00, "FF", 0);
  area.setBaseAddress(0xF400);
  for (std::uint32_t a = 0; a < area.size(); a += 3) area.setByte(a, a % 2 ? "12" : "EF");
  // Every third byte alternates between 12 and EF. Segment records are needed, because
  // 0xF400+0xBFF passes 0xFFFF.
  writeIntelHexFile(dir.file("out.hex"), area, 0, area.size() - 1, true);

  CmemoryArea loaded(0xC00, "FF", 0);
  loaded.setBaseAddress(0xF400);
  const HexLoadResult result = readIntelHexFile(dir.file("out.hex"), loaded);
  // The reported range is an offset from the loaded area's base, not an absolute address.
  EXPECT_EQ(result.rangeStart, 0u);
  EXPECT_EQ(result.rangeEnd, 0xBFFu);
  for (std::uint32_t a = 0; a < area.size(); ++a) ASSERT_EQ(loaded.getByte(a), area.getByte(a)) << a;
}

TEST(HexWriter, RefusesRangesOutsideTheMemory) {
  TempDir dir;
  const CmemoryArea area(1024, "FF", 0);
  // These are start after end, end equal to the size (one past the last byte), and an end that no
  // area holds. Each must throw before any file is made.
  const std::pair<std::uint32_t, std::uint32_t> ranges[] = {{0x200, 0x100}, {0, 1024}, {0, 0xFFFFFFFFu}};
  for (const auto& [start, end] : ranges) {
    try {
      writeIntelHexFile(dir.file("out.hex"), area, start, end, false);
      ADD_FAILURE() << start << ".." << end << " written";
    } catch (STATUS status) {
      EXPECT_EQ(status, STATUS_ADDRESS_OUT_OF_RANGE_ERROR);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.hex")));
}

TEST(HexWriter, UnwritableFileCannotBeOpened) {
  TempDir dir;
  const CmemoryArea area(1024, "FF", 0);
  try {
    // The folder does not exist, so opening fails with STATUS_CANNOT_OPEN_FILE.
    writeIntelHexFile(dir.file("missing-folder/out.hex"), area, 0, 15, false);
    FAIL() << "written";
  } catch (STATUS status) {
    EXPECT_EQ(status, STATUS_CANNOT_OPEN_FILE);
  }
}

TEST(HexWriter, AFileThatDoesNotFitKeepsTheOlderOneWhole) {
  TempDir dir;
  const std::string path = dir.write("out.hex", ":00000001FF\r\n");
  const CmemoryArea area(0x10000, "FF", 0);
  // A 4096-byte file size limit stops the 64 KB write partway. The lambda turns the outcome into
  // text, so the result can be checked once the run has exited.
  const LimitedRun run = RunUnderFileSizeLimit(4096, [&] {
    try {
      writeIntelHexFile(path, area, 0, 0xFFFF, false);
      return std::string("written");
    } catch (STATUS status) {
      return std::string(status == STATUS_CANNOT_OPEN_FILE ? "cannot write" : "other status");
    }
  });
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.report, "cannot write");
  // The old file is untouched, and the folder holds only that one entry, so no partial output is
  // left beside it.
  EXPECT_EQ(TempDir::read(path), ":00000001FF\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("")), std::filesystem::directory_iterator()), 1);
}

TEST(HexWriter, ReportsProgressInStepsAboveTenPercent) {
  TempDir dir;
  const CmemoryArea area(0x10000, "FF", 0);
  std::vector<float> steps;
  // Each reported step must exceed 10 percent. The steps must add up to nearly the whole write,
  // between 89 and 101.
  writeIntelHexFile(dir.file("out.hex"), area, 0, 0xFFFF, false, [&](float step) { steps.push_back(step); });
  ASSERT_FALSE(steps.empty());
  for (float step : steps) EXPECT_GT(step, 10.0f);
  const float total = std::accumulate(steps.begin(), steps.end(), 0.0f);
  EXPECT_GT(total, 89.0f);
  EXPECT_LE(total, 101.0f);
}

}  // namespace
