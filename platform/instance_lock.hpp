// One copy of the game per user folder: two would overwrite each other's progress. The lock is
// an flock on a file in the folder, which the system drops when the process ends in any way,
// so a crash never locks the player out.
#pragma once
#include <string>

namespace qy {

class InstanceLock {
 public:
  static constexpr const char* kFileName = "quimbly.lock";
  // Takes the lock of `folder` for the rest of the process. False, with the reason, when another
  // process holds it or the lock file can't be made.
  static bool Acquire(const std::string& folder, std::string* why);
  // Lets it go (tests; the process end does the same).
  static void Release();
};

}  // namespace qy
