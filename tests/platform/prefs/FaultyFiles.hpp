// File operations for the preference store's fault tests: the real ones,
// except the one chosen operation, which fails with the chosen errno (or, for
// writes, takes no bytes or only a few at a time). Counts every call.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "platform/prefs/FileOperations.hpp"
#include "platform/prefs/PreferenceStore.hpp"

namespace PrefsTest {

class FaultyFiles : public Platform::FileOperations {
 public:
  enum class Op {
    None,
    OpenStore,
    ReadStore,
    OpenLock,
    Lock,
    CheckWritable,
    OpenTemp,
    Write,
    WriteNothing,  // write() returns 0
    ShortWrite,    // write() takes at most 3 bytes: not a fault
    SyncFile,
    Close,
    Rename,  // the temporary file over the store
    SyncFolder,
  };

  void fail(Op op, int error) {
    failing_ = op;
    error_ = error;
  }
  int calls(Op op) const {
    auto it = calls_.find(op);
    return it == calls_.end() ? 0 : it->second;
  }
  // Runs before every write of a temporary file.
  std::function<void()> beforeWrite;

  int openAt(int folderFd, const char* name, int flags, mode_t mode) override {
    std::string n = name;
    Op op = n == Platform::PreferenceStore::kFileName ? Op::OpenStore
            : n == Platform::PreferenceStore::kLockName
                ? Op::OpenLock
                : (n.starts_with(Platform::PreferenceStore::kTempPrefix) ? Op::OpenTemp : Op::None);
    if (faulted(op)) return -1;
    int fd = FileOperations::openAt(folderFd, name, flags, mode);
    if (op == Op::OpenStore) storeFd_ = fd;
    if (op == Op::OpenTemp) tempFd_ = fd;
    return fd;
  }
  ssize_t read(int fd, void* buffer, size_t size) override {
    if (fd == storeFd_ && faulted(Op::ReadStore)) return -1;
    return FileOperations::read(fd, buffer, size);
  }
  ssize_t write(int fd, const void* data, size_t size) override {
    if (fd == tempFd_) {
      if (beforeWrite) beforeWrite();
      if (faulted(Op::Write)) return -1;
      if (faulted(Op::WriteNothing)) return 0;
      if (faulted(Op::ShortWrite)) size = std::min<size_t>(size, 3);
    }
    return FileOperations::write(fd, data, size);
  }
  int lock(int fd) override { return faulted(Op::Lock) ? -1 : FileOperations::lock(fd); }
  int checkWritable(int folderFd) override {
    return faulted(Op::CheckWritable) ? -1 : FileOperations::checkWritable(folderFd);
  }
  int syncFile(int fd) override {
    return faulted(Op::SyncFile) ? -1 : FileOperations::syncFile(fd);
  }
  int syncFolder(int fd) override {
    return faulted(Op::SyncFolder) ? -1 : FileOperations::syncFolder(fd);
  }
  int close(int fd) override {
    bool temp = fd == tempFd_;
    int rc = FileOperations::close(fd);
    if (temp && faulted(Op::Close)) return -1;
    return rc;
  }
  int renameAt(int folderFd, const char* from, const char* to) override {
    if (std::string(from).starts_with(Platform::PreferenceStore::kTempPrefix) &&
        faulted(Op::Rename)) {
      return -1;
    }
    return FileOperations::renameAt(folderFd, from, to);
  }

 private:
  // Counts the call; true (with errno set) when `op` is the one failing.
  bool faulted(Op op) {
    if (op == Op::None) return false;
    ++calls_[op];
    if (op != failing_) return false;
    errno = error_;
    return true;
  }

  Op failing_ = Op::None;
  int error_ = 0;
  int storeFd_ = -1;
  int tempFd_ = -1;
  std::map<Op, int> calls_;
};

}  // namespace PrefsTest
