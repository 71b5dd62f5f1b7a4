#pragma once
// A process that undoes what a test changed on the machine (a kernel
// setting, a file's flag) once the test lets go of it, however the test
// ends: at the guardian's end, at a crash, or when ctest kills the test and
// its children at a time-out. It is nobody's child in the test's tree, and
// its undo runs after every other descriptor of the test is closed.
#include <sys/types.h>

#include <functional>
#include <initializer_list>

class Guardian {
 public:
  // Starts the guardian. `undo` runs between fork and exit: only system
  // calls, on data made before. `keep` lists descriptors that it needs and
  // holds until its undo is done (a lock, a folder).
  Guardian(std::function<void()> undo, std::initializer_list<int> keep);
  // Lets go and waits until the undo is done.
  ~Guardian();
  Guardian(const Guardian&) = delete;
  Guardian& operator=(const Guardian&) = delete;

  // False when no guardian could be started; nothing is undone then.
  bool Started() const { return toGuardian_ >= 0; }

 private:
  int toGuardian_ = -1;    // its closing tells the guardian to undo
  int fromGuardian_ = -1;  // ends once the undo is done
};
