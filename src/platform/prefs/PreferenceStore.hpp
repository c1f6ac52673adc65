// The preference store: 32-bit integers and strings by key, kept in one JSON
// file in the game's data folder. Game code reaches it through
// Platform::Preferences; tests and tools may hold an instance of their own.
//
// Durability. Changes live in memory until save(), which the host calls at the
// end of every frame and on exit; a save with nothing changed writes nothing.
// A save writes preferences.json.tmp in the same folder, fsyncs it, renames it
// over preferences.json and fsyncs the folder, so a crash at any moment leaves
// either the old file or the new one, never a mix or an empty file. A save that
// fails keeps the changes and is tried again by the next save(); the first
// failure of a run of failures is logged, and so is the recovery.
//
// Bad files lose nothing. A store file that cannot be read, is empty,
// truncated, not JSON, not a JSON object, or holds a value that is neither a
// 32-bit integer nor a string is renamed to preferences.json.bad-<UTC time>
// next to it, one warning line names it and the fault, and the store starts
// with every value it could read. In a file cut short, a number is taken
// only when the separator after it was seen, so a cut-off 123 is never read
// as 12; a string is taken once its closing quote was. A stray temporary file
// (a save cut short) is removed unread.
//
// One owner. While open, the store holds an advisory lock on preferences.lock
// in the folder. A second store opening the same folder, in this process or
// another, gets one error line and a read-only view: it reads the values,
// keeps its own changes in memory and never writes or moves a file.
//
// Types. A key holds one value, an integer or a string; reading it as the other
// type gives the default, as if it were absent. Keys and strings must be UTF-8
// (JSON holds nothing else): a write of anything else is refused with an error
// line.
//
// Threads. Every member may be called from any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

class PreferenceStore {
 public:
  enum class Mode {
    Memory,    // not open: values live and die with the process
    Owner,     // open, and saves to the folder
    ReadOnly,  // open, but another store owns the folder (or the bad file could not
               // be moved aside): values were read, changes stay in memory
  };

  static constexpr const char* kFileName = "preferences.json";
  static constexpr const char* kTempName = "preferences.json.tmp";
  static constexpr const char* kLockName = "preferences.lock";

  PreferenceStore() = default;
  // Saves (when it owns a folder) and releases the lock.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Opens the store in `folder`, made (with its parents) when missing. An open
  // store is closed (and saved) first; values set in memory before opening are
  // replaced by the folder's, so the host opens before game code runs. Never
  // fails outright: a folder that cannot be used gives one error line and
  // Mode::Memory.
  Mode open(const std::filesystem::path& folder);
  // Saves, releases the folder, and leaves an empty in-memory store.
  void close();
  // close() for exit handlers and destructors of statics: it logs nothing,
  // since the log itself may already be gone.
  void closeAtExit();
  // Makes every change so far durable. Returns false only when writing failed
  // (the changes are kept for the next try); true when there was nothing to do.
  bool save();

  Mode mode() const;
  // The store file, empty while in memory.
  std::filesystem::path filePath() const;
  bool hasUnsavedChanges() const;

  int getInt(std::string_view key, int defaultValue = 0) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
  bool hasKey(std::string_view key) const;
  void setInt(std::string_view key, int value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  void deleteAll();

  // Test seam for the I/O-error tests: each file operation of a save asks the
  // hook first; a non-zero errno makes that operation fail with it.
  enum class FileOp { OpenTemp, WriteTemp, SyncTemp, CloseTemp, Rename, SyncFolder };
  static void setFaultHookForTests(std::function<int(FileOp)> hook);

 private:
  using Value = std::variant<int, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  void load();
  bool saveLocked(bool quiet = false);
  void closeLocked(bool quiet = false);
  bool validUtf8(std::string_view key, std::string_view value) const;

  mutable std::mutex mutex_;
  Values values_;
  Mode mode_ = Mode::Memory;
  bool writable_ = false;
  bool dirty_ = false;
  bool failing_ = false;
  std::filesystem::path folder_;
  int folderFd_ = -1;
  int lockFd_ = -1;
};

}  // namespace Platform
