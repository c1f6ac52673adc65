/*
 * Keeps analytics events in a SQLite table that one object writes and another reads, each over its
 * own connection. EventOutbox adds rows at the end, deletes them from the front and holds the
 * total under a cap, tracking the row count in memory instead of querying it each time.
 * OutboxReader pages through the rows by seq and deletes nothing. Opening sets a damaged file
 * aside and starts afresh, and a failed write is logged and does not stop the caller.
 */
#include "platform/analytics_desktop/EventOutbox.hpp"

#include <sqlite3.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "platform/Log.hpp"

namespace Platform::AnalyticsDesktop {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    // AUTOINCREMENT: a seq is never handed out twice, even after the newest
    // rows were deleted, so the sender's "after seq" never skips a new event.
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " id TEXT NOT NULL UNIQUE,"
    " name TEXT NOT NULL,"
    " params TEXT NOT NULL,"
    " created_ms INTEGER NOT NULL)";

std::string describe(sqlite3* db, int code) {
  const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return msg ? msg : sqlite3_errstr(code);
}

// The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff gives 11, SQLITE_CORRUPT.
bool isDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Opens and configures a connection; the code of the first failure, or OK.
int openConnection(const std::filesystem::path& file, int flags, sqlite3*& db,
                   const char* vfs = nullptr) {
  // SQLite usually hands back a handle even when opening fails, so the caller has to close db
  // after an error too.
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, vfs);
  if (rc != SQLITE_OK) return rc;
  sqlite3_extended_result_codes(db, 1);
  // A statement that meets another connection's lock retries for up to 2 seconds before it reports
  // busy.
  sqlite3_busy_timeout(db, 2000);
  // With a write-ahead log the sender can read while the main thread writes. At synchronous=NORMAL
  // a power cut may lose the latest commits but does not corrupt the database.
  rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  // Rows go in at the end and out at the front, so a few pages of cache
  // serve as well as SQLite's default 2 MB, which would otherwise fill over
  // hours of play and read as the game's memory growing.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA cache_size=-64", nullptr, nullptr, nullptr);
  return rc;
}

void closeConnection(sqlite3*& db) {
  if (db) sqlite3_close_v2(db);
  db = nullptr;
}

}  // namespace

EventOutbox::EventOutbox(std::filesystem::path file, size_t capacity)
    : file_(std::move(file)), capacity_(capacity < 1 ? 1 : capacity) {}

EventOutbox::~EventOutbox() {
  // Statements are finalized before their connection closes. Finalizing null does nothing, so a
  // box that never got as far as prepare() can be destroyed too.
  sqlite3_finalize(insert_);
  sqlite3_finalize(removeUpTo_);
  sqlite3_finalize(dropOldest_);
  closeConnection(db_);
}

// Makes at most two real attempts: the second happens only after a damaged file was moved aside.
// Returns null, with the reason logged, when neither gives a usable outbox.
std::unique_ptr<EventOutbox> EventOutbox::open(const std::filesystem::path& file, size_t capacity,
                                               const char* vfs) {
  std::unique_ptr<EventOutbox> box(new EventOutbox(file, capacity));
  std::error_code ec;
  // The error code is not checked here, because a folder that could not be made shows up as a
  // failure to open the file.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // A second process opening the outbox at the same moment as the first can
  // find it locked while the first creates it or turns on its journal, which
  // SQLite reports at once rather than through the busy handler: such an
  // open is tried again for a few seconds before it counts as a failure.
  int busyTries = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    int rc = openConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, box->db_, vfs);
    if (rc == SQLITE_OK) rc = sqlite3_exec(box->db_, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && box->prepare()) return box;
    if (rc == SQLITE_OK) rc = sqlite3_errcode(box->db_);
    // The message belongs to the connection, so it is copied before the connection closes.
    std::string why = describe(box->db_, rc);
    closeConnection(box->db_);
    const int primary = rc & 0xff;
    if ((primary == SQLITE_BUSY || primary == SQLITE_LOCKED) && busyTries < 50) {
      ++busyTries;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // Cancels the loop's increment, so waiting for a lock does not use up the attempt kept for a
      // fresh file. 50 tries with 100 ms between them add 5 seconds of sleep, besides any time
      // spent in the busy handler.
      --attempt;
      continue;
    }
    if (attempt == 0 && isDamage(rc)) {
      auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
      std::filesystem::path aside = file;
      aside += ".damaged-" + std::to_string(stamp);
      std::filesystem::rename(file, aside, ec);
      if (!ec) {
        // SQLite finds the log and its index by the database's name. Left in place they would sit
        // beside the new, unrelated file; moved along, they stay with the old one. Either may be
        // absent, so a failed rename is ignored.
        for (const char* side : {"-wal", "-shm"}) {
          std::filesystem::path from = file, to = aside;
          from += side;
          to += side;
          std::filesystem::rename(from, to, ec);
        }
        Log::error("analytics outbox " + file.string() + " is damaged (" + why + "); kept it as " +
                   aside.string() + " and started a new one");
        continue;
      }
      Log::error("analytics outbox " + file.string() + " is damaged (" + why +
                 ") and could not be moved aside: " + ec.message());
      return nullptr;
    }
    Log::error("analytics outbox " + file.string() + " could not be opened: " + why);
    return nullptr;
  }
  return nullptr;
}

// Compiles the statements that are reused for the life of the connection and counts the rows an
// earlier run left. It needs the table, so the schema has to run first.
bool EventOutbox::prepare() {
  auto prep = [&](const char* sql, sqlite3_stmt*& out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) == SQLITE_OK;
  };
  if (!prep("INSERT INTO events(id, name, params, created_ms) VALUES(?1, ?2, ?3, ?4)", insert_) ||
      !prep("DELETE FROM events WHERE seq <= ?1", removeUpTo_) ||
      !prep("DELETE FROM events WHERE seq IN (SELECT seq FROM events ORDER BY seq LIMIT ?1)",
            dropOldest_)) {
    return false;
  }
  sqlite3_stmt* count = nullptr;
  if (!prep("SELECT COUNT(*) FROM events", count)) return false;
  int rc = sqlite3_step(count);
  if (rc == SQLITE_ROW) count_ = static_cast<size_t>(sqlite3_column_int64(count, 0));
  sqlite3_finalize(count);
  if (rc != SQLITE_ROW) return false;
  // A smaller cap than the file was written with applies at once.
  if (count_ > capacity_) dropOldest(count_ - capacity_);
  return true;
}

// Stores one event as its own transaction and returns false if that failed. Going over the cap
// trims old rows after the insert, so the new event is kept.
bool EventOutbox::add(std::string_view id, std::string_view name, std::string_view paramsJson,
                      int64_t createdMs) {
  // SQLITE_STATIC makes SQLite use the caller's bytes without a copy. They stay valid through the
  // step, and the bindings are cleared afterwards so that no pointer to them remains.
  sqlite3_bind_text(insert_, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
  sqlite3_bind_text(insert_, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  sqlite3_bind_text(insert_, 3, paramsJson.data(), static_cast<int>(paramsJson.size()),
                    SQLITE_STATIC);
  sqlite3_bind_int64(insert_, 4, createdMs);
  int rc = sqlite3_step(insert_);
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  if (rc != SQLITE_DONE) {
    // Only the first failure of a streak is logged; the count goes into the line written when
    // storing works again.
    if (unstored_++ == 0) {
      Log::error("analytics outbox " + file_.string() + ": event \"" + std::string(name) +
                 "\" could not be stored: " + describe(db_, rc) +
                 "; the game goes on, and events are not stored until this clears");
    }
    return false;
  }
  if (unstored_ > 0) {
    Log::info("analytics outbox " + file_.string() + " stores events again (" +
              std::to_string(unstored_) + " could not be stored)");
    unstored_ = 0;
  }
  ++count_;
  if (count_ > capacity_) {
    // Trims a tenth below the cap so that a full outbox does not delete on every add. With a
    // capacity of 1000, the 1001st row leaves 900 and drops 101. Below a capacity of 10 the tenth
    // is 0, and one row goes each time.
    size_t keep = capacity_ - capacity_ / 10;
    dropOldest(count_ - keep);
  }
  return true;
}

void EventOutbox::dropOldest(size_t n) {
  sqlite3_bind_int64(dropOldest_, 1, static_cast<sqlite3_int64>(n));
  int rc = sqlite3_step(dropOldest_);
  sqlite3_reset(dropOldest_);
  if (rc != SQLITE_DONE) {
    Log::error("analytics outbox " + file_.string() +
               ": the oldest events could not be dropped: " + describe(db_, rc));
    return;
  }
  size_t dropped = static_cast<size_t>(sqlite3_changes(db_));
  // Subtracts at most count_, since an unsigned count would otherwise wrap round to a huge number.
  count_ -= dropped < count_ ? dropped : count_;
  Log::warning("analytics outbox " + file_.string() + " is full (" + std::to_string(capacity_) +
               " events): dropped the " + std::to_string(dropped) + " oldest");
}

// Deletes the delivered range from the front. Rows the cap already dropped may lie in that range,
// so the count falls by what SQLite says it deleted, not by the span of seq numbers.
void EventOutbox::removeUpTo(int64_t seq) {
  sqlite3_bind_int64(removeUpTo_, 1, seq);
  int rc = sqlite3_step(removeUpTo_);
  sqlite3_reset(removeUpTo_);
  if (rc != SQLITE_DONE) {
    // They are sent again by a later run; the collector drops them by id.
    Log::error("analytics outbox " + file_.string() +
               ": delivered events could not be removed: " + describe(db_, rc));
    return;
  }
  size_t removed = static_cast<size_t>(sqlite3_changes(db_));
  count_ -= removed < count_ ? removed : count_;
}

std::unique_ptr<OutboxReader> OutboxReader::open(const std::filesystem::path& file,
                                                 std::string& error) {
  std::unique_ptr<OutboxReader> reader(new OutboxReader());
  // Read-write because a WAL reader needs the shared-memory index; it never
  // writes a row.
  int rc = openConnection(file, SQLITE_OPEN_READWRITE, reader->db_);
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v3(reader->db_,
                            "SELECT seq, id, name, params, created_ms FROM events"
                            " WHERE seq > ?1 ORDER BY seq LIMIT ?2",
                            -1, SQLITE_PREPARE_PERSISTENT, &reader->select_, nullptr);
  }
  if (rc != SQLITE_OK) {
    error =
        "analytics outbox " + file.string() + " could not be read: " + describe(reader->db_, rc);
    return nullptr;
  }
  return reader;
}

OutboxReader::~OutboxReader() {
  sqlite3_finalize(select_);
  closeConnection(db_);
}

// Fills out with the next rows after afterSeq, at most limit of them. True with an empty out means
// nothing is pending; false means the read failed and error says why. With afterSeq 7 and limit
// 100, rows 8 to 107 come back if there are no gaps.
bool OutboxReader::next(int64_t afterSeq, size_t limit, std::vector<OutboxEvent>& out,
                        std::string& error) {
  out.clear();
  sqlite3_bind_int64(select_, 1, afterSeq);
  sqlite3_bind_int64(select_, 2, static_cast<sqlite3_int64>(limit));
  int rc;
  auto column = [&](int i) {
    const unsigned char* t = sqlite3_column_text(select_, i);
    // The length is asked for after the text, as SQLite advises, and keeps any zero bytes inside
    // the value. A null column becomes an empty string.
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<size_t>(sqlite3_column_bytes(select_, i)))
             : std::string();
  };
  while ((rc = sqlite3_step(select_)) == SQLITE_ROW) {
    OutboxEvent e;
    e.seq = sqlite3_column_int64(select_, 0);
    e.id = column(1);
    e.name = column(2);
    e.params = column(3);
    e.createdMs = sqlite3_column_int64(select_, 4);
    out.push_back(std::move(e));
  }
  // Ends the read transaction. Left open, it would pin an old snapshot and keep the write-ahead
  // log from being reset.
  sqlite3_reset(select_);
  // The loop also ends on an error midway. The rows read so far are then thrown away, so the
  // caller does not get part of a batch.
  if (rc != SQLITE_DONE) {
    error = "analytics outbox could not be read: " + describe(db_, rc);
    out.clear();
    return false;
  }
  return true;
}

}  // namespace Platform::AnalyticsDesktop
