/*
 * Forwards each file operation to its POSIX call and leaves errno for the caller to read. Calls
 * that may wait go through one retry loop; the others are issued once. Relative names are resolved
 * against an open folder descriptor, so they still reach that folder if its path is renamed.
 */
#include "platform/prefs/FileOperations.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace Platform {

namespace {

// Repeats the call while a signal interrupts it. errno is read only after a negative result, since
// success does not reset it.
template <class Call>
auto retried(Call call) {
  decltype(call()) rc;
  do {
    rc = call();
  } while (rc < 0 && errno == EINTR);
  return rc;
}

}  // namespace

FileOperations& FileOperations::system() {
  static FileOperations instance;
  return instance;
}

int FileOperations::makeFolder(const char* path, mode_t mode) {
  return ::mkdir(path, mode);
}

int FileOperations::openFolder(const char* path) {
  return retried([&] { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
}

int FileOperations::openAt(int folderFd, const char* name, int flags, mode_t mode) {
  return retried([&] { return ::openat(folderFd, name, flags | O_CLOEXEC, mode); });
}

ssize_t FileOperations::read(int fd, void* buffer, size_t size) {
  return retried([&] { return ::read(fd, buffer, size); });
}

ssize_t FileOperations::write(int fd, const void* data, size_t size) {
  // May take fewer bytes than asked; the count is returned as it is, so the caller must write the
  // rest.
  return retried([&] { return ::write(fd, data, size); });
}

int FileOperations::stat(int fd, struct stat* out) {
  return ::fstat(fd, out);
}

int FileOperations::statAt(int folderFd, const char* name, struct stat* out) {
  // A symbolic link is described itself, not its target.
  return ::fstatat(folderFd, name, out, AT_SYMLINK_NOFOLLOW);
}

int FileOperations::syncFile(int fd) {
  return retried([&] { return ::fsync(fd); });
}

int FileOperations::syncFolder(int fd) {
  return retried([&] { return ::fsync(fd); });
}

int FileOperations::close(int fd) {
  return ::close(fd);
}

int FileOperations::renameAt(int folderFd, const char* from, const char* to) {
  // Replaces an existing `to` in one step, whereas linkAt fails with EEXIST.
  return ::renameat(folderFd, from, folderFd, to);
}

int FileOperations::linkAt(int folderFd, const char* from, const char* to) {
  return ::linkat(folderFd, from, folderFd, to, 0);
}

int FileOperations::unlinkAt(int folderFd, const char* name) {
  return ::unlinkat(folderFd, name, 0);
}

int FileOperations::lock(int fd) {
  // The lock belongs to the open file, so it lasts until its last descriptor is closed. If held
  // elsewhere, this fails with EWOULDBLOCK.
  return retried([&] { return ::flock(fd, LOCK_EX | LOCK_NB); });
}

int FileOperations::checkWritable(int folderFd) {
  // Making an entry needs search permission as well as write. AT_EACCESS tests the effective user,
  // as a real open would.
  return ::faccessat(folderFd, ".", W_OK | X_OK, AT_EACCESS);
}

}  // namespace Platform
