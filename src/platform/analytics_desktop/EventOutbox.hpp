// EventOutbox: the analytics events a desktop run has reported and not yet
// delivered, in an SQLite file in the data folder, one row per event: its
// order (seq), a unique id, its name, its parameters as JSON in key order, and
// when it was made (milliseconds since the Unix epoch). DesktopAnalyticsSdk
// writes it on the main thread; the collector sender reads it through its own
// OutboxReader on its thread.
//
// Durability: add() commits before it returns, in WAL mode with
// synchronous=NORMAL, so a reported event survives a kill of the process at
// any moment (the commit is in the operating system's hands); a power cut may
// lose the last few. Full syncs on every event would put disk flushes in the
// frame.
//
// Who waits on whom: only the main thread writes (adds, deletes of delivered
// events, the cap). The sender only reads, and WAL readers and the writer do
// not block each other, so the game never waits on the sender.
//
// The cap: at most `capacity` events. An add that goes past it drops the
// oldest tenth of the capacity at once (at least one event) with one warning
// line saying how many, so a long offline spell costs a warning now and then,
// not one per event.
//
// A file that is not an SQLite database, or is damaged, is kept aside as
// "<file>.damaged-<unix time>" with one error line, and a new outbox starts;
// a file that cannot be opened (permissions, I/O) is left alone and open()
// fails with one error line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform::AnalyticsDesktop {

struct OutboxEvent {
  int64_t seq = 0;
  std::string id;
  std::string name;
  std::string params;  // JSON object text
  int64_t createdMs = 0;
};

class EventOutbox {
 public:
  static constexpr size_t kDefaultCapacity = 10000;

  // Null after one error line naming the file. `vfs` names the SQLite file
  // layer to use (null: the default one); tests pass one that fails on cue.
  static std::unique_ptr<EventOutbox> open(const std::filesystem::path& file,
                                           size_t capacity = kDefaultCapacity,
                                           const char* vfs = nullptr);
  ~EventOutbox();
  EventOutbox(const EventOutbox&) = delete;
  EventOutbox& operator=(const EventOutbox&) = delete;

  // Committed when it returns true. False when it could not be stored: the
  // first failure of a spell says so in one error line, later ones are
  // silent, and the first add that succeeds again says so in one info line
  // with the count that was not stored, so a full or failing disk costs two
  // lines, not one per event.
  bool add(std::string_view id, std::string_view name, std::string_view paramsJson,
           int64_t createdMs);
  // Removes every event up to and including `seq` (they were delivered).
  void removeUpTo(int64_t seq);
  size_t size() const { return count_; }
  size_t capacity() const { return capacity_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  EventOutbox(std::filesystem::path file, size_t capacity);
  bool prepare();
  void dropOldest(size_t n);

  std::filesystem::path file_;
  size_t capacity_;
  size_t count_ = 0;
  size_t unstored_ = 0;  // adds refused since the last one stored
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* removeUpTo_ = nullptr;
  sqlite3_stmt* dropOldest_ = nullptr;
};

// A read-only view of an outbox on a connection of its own, for the sender's
// thread (or a test looking at what a killed process left).
class OutboxReader {
 public:
  static std::unique_ptr<OutboxReader> open(const std::filesystem::path& file, std::string& error);
  ~OutboxReader();
  OutboxReader(const OutboxReader&) = delete;
  OutboxReader& operator=(const OutboxReader&) = delete;

  // Up to `limit` events after `afterSeq`, oldest first; false with `error`.
  bool next(int64_t afterSeq, size_t limit, std::vector<OutboxEvent>& out, std::string& error);

 private:
  OutboxReader() = default;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
};

}  // namespace Platform::AnalyticsDesktop
