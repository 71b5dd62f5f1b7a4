#pragma once
// SAVEBUFFER runs of the programmer: the file it saves, and how a saved and a
// failed step read.
#include <gtest/gtest.h>

#include <string>

#include "tests/flashcmd/flashcmd_run.h"

// 32 bytes of 0x5A, saved with extended linear address records.
inline const std::string kSaved = filledHexFile(32, 0x5A);
inline const std::string kSaving = "Saving buffer to HEX file";

inline Words SaveTo(const std::string& path) {
  return {"ONFAIL", "ABORT", "ADDRANGE", "0", "0x1F", "FILLBUFFER", "0x5A", "SAVEBUFFER", path, "HEX386"};
}

class HexReadOut : public FlashcmdRun {
 protected:
  void expectSaved(const ProgramRun& r, const std::string& path) const {
    EXPECT_EQ(r.status, 0) << r.output << r.errors;
    EXPECT_NE(r.output.find(dotted(kSaving, "PASS\t" + path + " HEX386")), std::string::npos) << r.output;
    EXPECT_EQ(r.errors, "");
  }
  void expectFailed(const ProgramRun& r, const std::string& errors) const {
    EXPECT_EQ(r.status, 255) << r.output;
    EXPECT_TRUE(endsWith(r.output, dotted(kSaving, "FAIL\tCannot open file.") + "\nISP done.\n")) << r.output;
    EXPECT_EQ(r.errors, errors);
  }
};
