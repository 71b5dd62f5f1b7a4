// The weight text's fields and the weight log's names.
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "app/link/weight_log.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(WeightText, FieldsOfWellFormedAndBrokenTexts) {
  struct Case {
    const char* text;
    std::optional<int> channel;
    const char* gross;
    const char* net;
    const char* tare;
  };
  const Case cases[] = {
      {"G C1:+  12.50:+  12.50:+   0.00<", 1, "  12.50", "  12.50", "   0.00"},
      {"G C2:-   1.25:+   3.00:+   4.25<", 2, "   1.25", "   3.00", "   4.25"},
      // Separators in front of a field are skipped.
      {"G C1::+  12.50:::-   2.00:+   0.00<", 1, "  12.50", "   2.00", "   0.00"},
      // A channel that is no number reads 0.
      {"G Cx:+1:+2:+3<", 0, "1", "2", "3"},
      // Fields that the text does not hold stay empty.
      {"G C1:+  12.50<", 1, "  12.50<", "", ""},
      {"G C1", 1, "", "", ""},
      {"no separators", std::nullopt, "", "", ""},
      {"", std::nullopt, "", "", ""},
      {"CCCC", std::nullopt, "", "", ""},
      {"G C", std::nullopt, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const WeightFields f = ParseWeightText(c.text);
    EXPECT_EQ(f.channel, c.channel);
    EXPECT_EQ(f.gross, c.gross);
    EXPECT_EQ(f.net, c.net);
    EXPECT_EQ(f.tare, c.tare);
  }
}

// Another log of this minute (or of the next, should the minute turn meanwhile)
// keeps its contents, and the new log takes the next name.
TEST(WeightLogFile, ASecondLogOfTheSameMinuteGetsANewName) {
  ScratchFolder scratch{"weight_log_test"};
  const std::time_t now = std::time(nullptr);
  std::vector<std::string> others;
  for (const std::time_t minute : {now, now + 60}) {
    std::tm local{};
    localtime_r(&minute, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d%m%Y_%H%M", &local);
    others.push_back(std::string("gewichts_log_") + stamp + ".txt");
    ScratchFolder::Write(others.back(), "another log\n");
  }
  WeightLog log;
  ASSERT_TRUE(log.Open());
  EXPECT_TRUE(std::regex_match(log.Name(), std::regex("gewichts_log_\\d{8}_\\d{4}_2\\.txt"))) << log.Name();
  log.AddLine("13:55:03", "G C1:+  12.50:+  12.50:+   0.00<");
  EXPECT_TRUE(log.Close());
  for (const std::string& other : others) EXPECT_EQ(ScratchFolder::Read(other), "another log\n") << other;
  EXPECT_NE(ScratchFolder::Read(log.Name()).find("13:55:03   G C1:+  12.50"), std::string::npos);
}

}  // namespace
