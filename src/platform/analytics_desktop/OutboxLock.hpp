// The sending right to one outbox: an exclusive advisory lock (flock) on a
// file beside it, held while the lock object lives. Two processes on one data
// folder both store their events in the outbox, but only the holder posts,
// so no row goes out twice; the other tries again at its next flush and takes
// over when the holder has gone. The kernel drops the lock of a killed
// process, so a crash never leaves the outbox without a sender.
#pragma once

#include <filesystem>
#include <memory>

namespace Platform::AnalyticsDesktop {

class OutboxLock {
 public:
  // The lock for `outbox` ("<outbox>.lock"), or null when another process
  // holds it or the lock file cannot be made (then nobody here sends).
  static std::unique_ptr<OutboxLock> tryAcquire(const std::filesystem::path& outbox);
  ~OutboxLock();
  OutboxLock(const OutboxLock&) = delete;
  OutboxLock& operator=(const OutboxLock&) = delete;

 private:
  explicit OutboxLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace Platform::AnalyticsDesktop
