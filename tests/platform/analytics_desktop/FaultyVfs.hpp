// An SQLite file layer over the default one that fails one chosen call: the
// Nth open, read, write (or a short write that lands half its bytes),
// sync, truncate, delete, close, size query, lock or shared-memory map after
// arm(). The outbox's fault tests open it by name and walk N up until the
// operation they test no longer reaches the Nth call.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstring>

namespace FaultyVfs {

enum class Op {
  Open,
  Read,
  Write,
  ShortWrite,
  Sync,
  Truncate,
  Delete,
  Close,
  FileSize,
  Lock,
  ShmMap
};
constexpr int kOps = 11;
constexpr const char* kName = "corn-faulty";

inline const char* opName(Op op) {
  constexpr const char* names[kOps] = {"open",      "read",     "write",  "short write",
                                       "sync",      "truncate", "delete", "close",
                                       "file size", "lock",     "shm map"};
  return names[static_cast<int>(op)];
}

struct State {
  Op op = Op::Open;
  int failAt = 0;  // 0: never
  int calls = 0;
  bool fired = false;
  bool always = false;  // every call from the Nth on, as a full disk would
};
inline State& state() {
  static State s;
  return s;
}

// Fails the `n`th call of `op` from now (n >= 1).
inline void arm(Op op, int n) {
  state() = State{op, n, 0, false};
}
// Fails every call of `op` from now until disarm().
inline void armAll(Op op) {
  state() = State{op, 1, 0, false, true};
}
inline void disarm() {
  state().failAt = 0;
}
inline bool fired() {
  return state().fired;
}

// Whether this call of `op` is the one to fail. A short write counts writes.
inline bool fail(Op op) {
  State& s = state();
  Op counted = s.op == Op::ShortWrite ? Op::Write : s.op;
  if (s.failAt == 0 || op != counted) return false;
  if (++s.calls < s.failAt || (!s.always && s.calls > s.failAt)) return false;
  s.fired = true;
  if (!s.always) s.failAt = 0;
  return true;
}

struct File {
  sqlite3_file base;
  sqlite3_file* real;
};

inline sqlite3_vfs* real() {
  return sqlite3_vfs_find(nullptr);
}
inline sqlite3_file* inner(sqlite3_file* f) {
  return reinterpret_cast<File*>(f)->real;
}

inline int xClose(sqlite3_file* f) {
  int rc = inner(f)->pMethods->xClose(inner(f));
  return fail(Op::Close) ? SQLITE_IOERR_CLOSE : rc;
}
inline int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
  if (fail(Op::Read)) return SQLITE_IOERR_READ;
  return inner(f)->pMethods->xRead(inner(f), buf, n, at);
}
inline int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
  if (fail(Op::Write)) {
    if (state().op == Op::ShortWrite) inner(f)->pMethods->xWrite(inner(f), buf, n / 2, at);
    return SQLITE_IOERR_WRITE;
  }
  return inner(f)->pMethods->xWrite(inner(f), buf, n, at);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (fail(Op::Truncate)) return SQLITE_IOERR_TRUNCATE;
  return inner(f)->pMethods->xTruncate(inner(f), size);
}
inline int xSync(sqlite3_file* f, int flags) {
  if (fail(Op::Sync)) return SQLITE_IOERR_FSYNC;
  return inner(f)->pMethods->xSync(inner(f), flags);
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
  if (fail(Op::FileSize)) return SQLITE_IOERR_FSTAT;
  return inner(f)->pMethods->xFileSize(inner(f), size);
}
inline int xLock(sqlite3_file* f, int level) {
  if (fail(Op::Lock)) return SQLITE_IOERR_LOCK;
  return inner(f)->pMethods->xLock(inner(f), level);
}
inline int xUnlock(sqlite3_file* f, int level) {
  return inner(f)->pMethods->xUnlock(inner(f), level);
}
inline int xCheckReservedLock(sqlite3_file* f, int* out) {
  return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
inline int xFileControl(sqlite3_file* f, int op, void* arg) {
  return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
inline int xSectorSize(sqlite3_file* f) {
  return inner(f)->pMethods->xSectorSize(inner(f));
}
inline int xDeviceCharacteristics(sqlite3_file* f) {
  return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
inline int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  if (fail(Op::ShmMap)) return SQLITE_IOERR_SHMMAP;
  return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
}
inline int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
inline void xShmBarrier(sqlite3_file* f) {
  inner(f)->pMethods->xShmBarrier(inner(f));
}
inline int xShmUnmap(sqlite3_file* f, int deleteFlag) {
  return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
// No memory-mapped reads: every read goes through xRead, where it can fail.
inline int xFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  return SQLITE_OK;
}
inline int xUnfetch(sqlite3_file*, sqlite3_int64, void*) {
  return SQLITE_OK;
}

inline const sqlite3_io_methods kMethods = {3,
                                            xClose,
                                            xRead,
                                            xWrite,
                                            xTruncate,
                                            xSync,
                                            xFileSize,
                                            xLock,
                                            xUnlock,
                                            xCheckReservedLock,
                                            xFileControl,
                                            xSectorSize,
                                            xDeviceCharacteristics,
                                            xShmMap,
                                            xShmLock,
                                            xShmBarrier,
                                            xShmUnmap,
                                            xFetch,
                                            xUnfetch};

inline int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = reinterpret_cast<File*>(f);
  file->base.pMethods = nullptr;
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  if (fail(Op::Open)) return SQLITE_CANTOPEN;
  int rc = real()->xOpen(real(), name, file->real, flags, outFlags);
  if (file->real->pMethods) file->base.pMethods = &kMethods;
  return rc;
}
inline int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
  if (fail(Op::Delete)) return SQLITE_IOERR_DELETE;
  return real()->xDelete(real(), name, syncDir);
}

// Registers the layer once (not as the default).
inline void install() {
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs v = *real();
    v.szOsFile = static_cast<int>(sizeof(File)) + real()->szOsFile;
    v.zName = kName;
    v.pNext = nullptr;
    v.xOpen = xOpen;
    v.xDelete = xDelete;
    return v;
  }();
  static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  (void)registered;
}

}  // namespace FaultyVfs
