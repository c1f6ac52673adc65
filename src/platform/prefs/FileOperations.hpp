// The file operations the preference store makes, one virtual call each, so
// that a test can fail any one of them (an open, a write that takes nothing or
// only part, an fsync, a rename, a close...) and check what is left on disk.
// The store uses FileOperations::system() unless it is handed another.
//
// Each call behaves as its POSIX namesake: -1 with errno set on failure. The
// system implementation retries calls interrupted by a signal, except close(),
// which is never retried (the descriptor is gone whatever it returned).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace Platform {

class FileOperations {
 public:
  virtual ~FileOperations() = default;

  static FileOperations& system();

  virtual int makeFolder(const char* path, mode_t mode);
  virtual int openFolder(const char* path);
  virtual int openAt(int folderFd, const char* name, int flags, mode_t mode = 0);
  virtual ssize_t read(int fd, void* buffer, size_t size);
  virtual ssize_t write(int fd, const void* data, size_t size);
  virtual int stat(int fd, struct stat* out);
  virtual int statAt(int folderFd, const char* name, struct stat* out);
  // fsync of a file, and of a folder (which makes renames and links in it durable).
  virtual int syncFile(int fd);
  virtual int syncFolder(int fd);
  virtual int close(int fd);
  virtual int renameAt(int folderFd, const char* from, const char* to);
  virtual int linkAt(int folderFd, const char* from, const char* to);
  virtual int unlinkAt(int folderFd, const char* name);
  // An exclusive advisory lock, without waiting for it.
  virtual int lock(int fd);
  // 0 when files can be made in the folder (faccessat W_OK on the folder).
  virtual int checkWritable(int folderFd);
};

}  // namespace Platform
