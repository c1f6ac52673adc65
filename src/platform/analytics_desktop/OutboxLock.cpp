/*
 * Makes one non-blocking attempt at the lock and ties it to an open descriptor, so closing that
 * descriptor is what gives the lock up.
 */
#include "platform/analytics_desktop/OutboxLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace Platform::AnalyticsDesktop {

std::unique_ptr<OutboxLock> OutboxLock::tryAcquire(const std::filesystem::path& outbox) {
  std::filesystem::path file = outbox;
  file += ".lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  int rc;
  do {
    // LOCK_NB makes a held lock fail at once instead of blocking; only an interrupted call is
    // repeated.
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<OutboxLock>(new OutboxLock(fd));
}

OutboxLock::~OutboxLock() {
  ::close(fd_);
}

}  // namespace Platform::AnalyticsDesktop
