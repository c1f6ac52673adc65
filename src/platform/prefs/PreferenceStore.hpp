// The preference store: 32-bit integers and strings by key, kept in one JSON
// file in the game's data folder. Game code reaches it through
// Platform::Preferences; tests and tools may hold an instance of their own.
//
// Durability. Changes live in memory until save(), which the host calls at the
// end of every frame, when the app goes to the background and on exit; a save
// with nothing changed writes nothing. A save writes a temporary file of its
// own (preferences.json.tmp-<pid>-<n>, made with O_EXCL, so two writers never
// share one) in the same folder, fsyncs it, renames it over preferences.json
// and fsyncs the folder, so a crash at any moment leaves either the old file
// or the new one, never a mix or an empty file. A save that fails keeps the
// changes and is tried again by the next save(); the first failure of a run
// of failures is logged, and so is the recovery. A folder fsync that fails
// after the rename is not a failed save (the new file is in place): it is
// logged once as a warning that the save may not outlive a power cut.
//
// Bad files lose nothing. A store file that is empty, truncated, not JSON, not
// a JSON object, not a regular file (a folder, a FIFO: never opened in a way
// that could block), or holds a value that is neither a 32-bit integer nor a
// string is damaged: one warning line names it and the fault, and the store
// starts with every value it could read. The values that survived are saved
// first, and only then is the damaged file kept aside as
// preferences.json.bad-<UTC time> (a hard link made before the save, so a
// kill at any point leaves the damaged file or the survivors in place, never
// nothing). In a file cut short, a number is taken only when the separator
// after it was seen, so a cut-off 123 is never read as 12; a string is taken
// once its closing quote was. A number too large for a double or a string
// that is not UTF-8 loses that one value only: the members after it are read.
// A stray temporary file (a save cut short) is removed unread by the owner.
//
// Read errors are not damage. A store file that cannot be opened or read (an
// I/O error, too many open files, no permission) is left where it is: the run
// goes on read-only with the values that could be read, and one line says so.
// A symbolic link at the store's path is followed for reading; the first save
// puts a regular file in place of the link (the file it points to is left as
// it was), as one line says.
//
// One owner. While open, the store holds an advisory lock on preferences.lock
// in the folder. A second store opening the same folder, in this process or
// another, gets one error line and a read-only view: it reads the values,
// keeps its own changes in memory and never writes or moves a file. A folder
// that cannot be written (read-only file system, no permission) gives the same
// read-only view, with one line saying that the record cannot be saved there.
// Where locks are not supported the store saves without the guard (one
// warning): refusing would lose the player's progress.
//
// Types. A key holds one value, an integer or a string; reading it as the other
// type gives the default, as if it were absent. Keys and strings must be UTF-8
// (JSON holds nothing else): a write of anything else is refused with an error
// line.
//
// Threads. Every member may be called from any thread.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

#include "platform/prefs/FileOperations.hpp"

namespace Platform {

class PreferenceStore {
 public:
  enum class Mode {
    Memory,    // not open: values live and die with the process
    Owner,     // open, and saves to the folder
    ReadOnly,  // open, but another store owns the folder, the folder cannot be
               // written, or the file could not be read or kept aside: values were
               // read, changes stay in memory and save() reports that it failed
  };

  using Value = std::variant<int, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  // What the text of a store file holds: every value that could be read goes
  // into `values`; the result says what was wrong ("is truncated (ends at
  // byte 40)"), empty when the text read in full. Never throws. open() reads
  // files with it; the fuzz tests call it directly.
  static std::string parseFileText(std::string_view text, Values& values);

  static constexpr const char* kFileName = "preferences.json";
  // Every temporary file's name starts with this.
  static constexpr const char* kTempPrefix = "preferences.json.tmp";
  static constexpr const char* kLockName = "preferences.lock";

  // `files` (kept by reference) makes every file operation; tests pass one
  // that fails on demand.
  explicit PreferenceStore(FileOperations& files = FileOperations::system()) : files_(&files) {}
  // Swaps the file operations of a store in use, for tests of the
  // process-wide store (Preferences::store()); `files` must outlive their use.
  void setFileOperations(FileOperations& files);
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
  // Makes every change so far durable. Returns false when changes are pending
  // that could not be written (a failed write, or a read-only store; they are
  // kept for the next try); true when there was nothing to do. A store not
  // open (Mode::Memory) has nowhere to save and reports true.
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

 private:
  void lockFolder();
  void load();
  void keepAside(const std::string& problem, ino_t inode, nlink_t links);
  bool saveLocked(bool quiet = false);
  bool writeFile(const std::string& text, bool quiet);
  void removeStrayTemporaries();
  void closeLocked(bool quiet = false);
  bool validUtf8(std::string_view key, std::string_view value) const;

  FileOperations* files_;
  mutable std::mutex mutex_;
  Values values_;
  Mode mode_ = Mode::Memory;
  bool writable_ = false;
  bool dirty_ = false;
  bool failing_ = false;
  bool folderSyncFailing_ = false;
  std::filesystem::path folder_;
  int folderFd_ = -1;
  int lockFd_ = -1;
};

}  // namespace Platform
