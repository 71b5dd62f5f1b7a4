#pragma once
// A kernel setting (a file under /proc/sys) that a test needs, held while the
// test runs and put back as it was found, whatever happens to the test. A
// test that holds one changes the whole machine: it runs alone (ctest's
// RUN_SERIAL), and a lock of the setting's own keeps a test of another run
// on the same machine waiting until the value is back.
#include <memory>
#include <string>

#include "tests/support/guardian.h"

class KernelSetting {
 public:
  // Sets `name` (as sysctl names it, "fs.protected_regular") to `value`
  // where it holds another value and the test may change it (as root).
  KernelSetting(const std::string& name, const std::string& value);
  // Puts the value found back.
  ~KernelSetting();
  KernelSetting(const KernelSetting&) = delete;
  KernelSetting& operator=(const KernelSetting&) = delete;

  // Empty while the setting holds the value asked for, else why it cannot.
  const std::string& Refused() const { return refused_; }

 private:
  std::string path_;
  std::string found_;
  int lock_ = -1;
  std::string refused_;
  std::unique_ptr<Guardian> guardian_;  // puts found_ back
};

// The kernel's protection of shared sticky folders against files and named
// pipes that another user put there, as Debian 12 sets it
// (fs.protected_regular = 2, fs.protected_fifos = 1).
struct PlantedFilesRefused {
  KernelSetting regular{"fs.protected_regular", "2"};
  KernelSetting fifos{"fs.protected_fifos", "1"};

  // Empty while both hold, else why not.
  std::string Refused() const { return regular.Refused().empty() ? fifos.Refused() : regular.Refused(); }
};
