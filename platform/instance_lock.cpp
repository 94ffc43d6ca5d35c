/*
 * Holds a non-blocking flock through one process-wide descriptor: Acquire keeps it open on
 * success, and Release closes it, which drops the lock.
 */
#include "platform/instance_lock.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/files.hpp"

namespace qy {
namespace {
int gFd = -1;
}

bool InstanceLock::Acquire(const std::string& folder, std::string* why) {
  // Once a lock is held, further calls succeed at once without looking at the folder.
  if (gFd >= 0) return true;
  std::string path = Files::Join(folder, kFileName);
  // Close-on-exec: a browser started from the game must not hold the player's folder.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (why) *why = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return false;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Saved before close, which may change errno.
    int err = errno;
    ::close(fd);
    if (why)
      *why = err == EWOULDBLOCK ? "another copy of the game is already running with the user folder " + folder
                                : "cannot lock " + path + ": " + std::strerror(err);
    return false;
  }
  gFd = fd;
  return true;
}

void InstanceLock::Release() {
  if (gFd < 0) return;
  ::close(gFd);
  gFd = -1;
}

}  // namespace qy
