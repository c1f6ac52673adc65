// Sections: file helpers, reading a store file, PreferenceStore.
#include "platform/prefs/PreferenceStore.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Log.hpp"
#include "platform/prefs/JsonRepair.hpp"

namespace Platform {

namespace {

// ---- file helpers ---------------------------------------------------------

void closeFd(FileOperations& files, int& fd) {
  if (fd >= 0) files.close(fd);
  fd = -1;
}

std::string describeErrno(int e) {
  return std::strerror(e);
}

// mkdir -p that also flushes the parent of each folder it makes, so the new
// folder outlives a crash along with the first file saved in it.
bool makeFolders(FileOperations& files, const std::filesystem::path& folder, std::string& error) {
  std::filesystem::path path;
  for (const auto& part : folder) {
    path /= part;
    // The root is always there; the browser's file systems answer mkdir("/")
    // with ENOENT or EINVAL rather than EEXIST.
    if (path == path.root_path()) continue;
    if (files.makeFolder(path.c_str(), 0700) == 0) {
      std::filesystem::path parent = path.parent_path().empty() ? "." : path.parent_path();
      int fd = files.openFolder(parent.c_str());
      if (fd >= 0) {
        files.syncFolder(fd);
        files.close(fd);
      }
    } else if (errno != EEXIST) {
      error = "cannot create " + path.string() + " (" + describeErrno(errno) + ")";
      return false;
    }
  }
  return true;
}

bool exists(FileOperations& files, int folderFd, const std::string& name) {
  struct stat st;
  return files.statAt(folderFd, name.c_str(), &st) == 0 || errno != ENOENT;
}

// A name next to the store file that is not taken yet.
std::string asideName(FileOperations& files, int folderFd) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string base = std::string(PreferenceStore::kFileName) + ".bad-" + stamp;
  std::string name = base;
  for (int n = 2; n < 10000 && exists(files, folderFd, name); ++n) {
    name = base + "-" + std::to_string(n);
  }
  return name;
}

// ---- reading a store file ---------------------------------------------------

// Files this large are not a preference store; reading one would only waste
// memory.
constexpr off_t kMaxFileSize = 64 << 20;

struct FileText {
  bool present = false;
  std::string text;
  // Why the file is damaged (it is moved aside), when it is.
  std::string damage;
  // Why it could not be read (it is left alone): an I/O or permission error.
  std::string readError;
  bool symlink = false;
  ino_t inode = 0;
  nlink_t links = 0;
};

FileText readStoreFile(FileOperations& files, int folderFd) {
  FileText out;
  struct stat link;
  out.symlink =
      files.statAt(folderFd, PreferenceStore::kFileName, &link) == 0 && S_ISLNK(link.st_mode);
  // Never blocks: a FIFO at the store's path would otherwise stop the start.
  int fd = files.openAt(folderFd, PreferenceStore::kFileName, O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return out;
    out.present = true;
    out.readError = "could not be opened (" + describeErrno(errno) + ")";
    return out;
  }
  out.present = true;
  struct stat st;
  if (files.stat(fd, &st) != 0) {
    out.readError = "could not be read (" + describeErrno(errno) + ")";
  } else if (!S_ISREG(st.st_mode)) {
    out.damage = "is not a regular file";
  } else if (st.st_size > kMaxFileSize) {
    out.damage = "is too large (" + std::to_string(st.st_size) + " bytes)";
  } else {
    out.inode = st.st_ino;
    out.links = st.st_nlink;
    out.text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (true) {
      if (done == out.text.size()) out.text.resize(done + 4096);  // it grew while we read
      ssize_t n = files.read(fd, out.text.data() + done, out.text.size() - done);
      if (n < 0) {
        out.readError = "could not be read (" + describeErrno(errno) + ")";
        break;
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
      if (done > static_cast<size_t>(kMaxFileSize)) {
        // Something keeps writing to it: it is no store this game wrote.
        out.damage = "is too large (it grew past " + std::to_string(kMaxFileSize) + " bytes)";
        out.text.clear();
        done = 0;
        break;
      }
    }
    out.text.resize(done);
  }
  files.close(fd);
  return out;
}

// Collects the top-level members of a store file as the parser meets them, so
// that a file cut short or damaged further on still gives up its first values.
class StoreReader {
 public:
  using json = nlohmann::json;
  using Value = std::variant<int, std::string>;

  // `text` is what the parser reads; it must outlive the reader.
  StoreReader(std::string_view text, std::map<std::string, Value, std::less<>>& values)
      : text_(text), values_(values) {}

  bool null() { return unsupported(); }
  bool boolean(bool) { return unsupported(); }
  bool number_integer(json::number_integer_t v) { return integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return integer(v); }
  bool number_float(json::number_float_t, const json::string_t&) { return unsupported(); }
  bool binary(json::binary_t&) { return unsupported(); }
  bool string(json::string_t& s) {
    if (depth_ == 0) return notObject();
    if (depth_ == 1) pending_ = std::move(s);
    return true;
  }
  bool start_object(std::size_t) {
    if (depth_ == 1) unsupported();
    ++depth_;
    return true;
  }
  bool key(json::string_t& k) {
    if (depth_ != 1) return true;
    commit();  // the separator before this key closed the previous member
    // A key that was not UTF-8 (patched): its member is lost, and the patch
    // already says so.
    skip_ = k == kUnreadableKey;
    key_ = std::move(k);
    inMember_ = true;
    return true;
  }
  bool end_object() {
    if (depth_ == 1) commit();
    --depth_;
    return true;
  }
  bool start_array(std::size_t) {
    if (depth_ == 0) return notObject();
    if (depth_ == 1) unsupported();
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception&) {
    errorAt_ = position;
    // A string is whole once its closing quote was read; a number only once
    // the separator after it was, since a cut-off 123 reads as 12.
    if (inMember_ && !bad_ && pending_ &&
        (std::holds_alternative<std::string>(*pending_) || numberEnded(position, token))) {
      commit();
    }
    return false;
  }

  bool isNotObject() const { return notObject_; }
  std::optional<size_t> errorAt() const { return errorAt_; }
  const std::vector<std::string>& wrongType() const { return wrongType_; }

 private:
  template <class N>
  bool integer(N v) {
    if (depth_ == 0) return notObject();
    if (depth_ != 1) return true;
    if (std::in_range<int>(v)) {
      pending_ = static_cast<int>(v);
    } else {
      bad_ = true;
    }
    return true;
  }
  bool unsupported() {
    if (depth_ == 0) return notObject();
    if (depth_ == 1) bad_ = true;
    return true;
  }
  bool notObject() {
    notObject_ = true;
    return false;
  }
  // Whether the number being read had ended when the parser failed: a
  // separator (a comma, a space, a brace) came after its digits. `token` is
  // the text the parser failed on, which ends at byte `position`; it starts
  // either with the number itself or with something after it.
  bool numberEnded(std::size_t position, std::string_view token) const {
    const std::size_t end = std::min(position, text_.size());
    if (token.size() > end) return false;
    std::size_t before = end - token.size();
    while (before > 0 && std::isspace(static_cast<unsigned char>(text_[before - 1]))) --before;
    if (before == 0 || text_[before - 1] != ':') return true;  // a later token
    constexpr std::string_view numberChars = "-+0123456789.eE";
    const std::size_t after = token.find_first_not_of(numberChars);
    if (after == std::string_view::npos) return false;
    return std::string_view(", \t\r\n}]").find(token[after]) != std::string_view::npos;
  }

  void commit() {
    if (!inMember_) return;
    if (skip_) {
      inMember_ = bad_ = skip_ = false;
      pending_.reset();
      return;
    }
    if (bad_ || !pending_) {
      wrongType_.push_back(key_);
    } else {
      values_.insert_or_assign(key_, std::move(*pending_));
    }
    inMember_ = bad_ = false;
    pending_.reset();
  }

  std::string_view text_;
  std::map<std::string, Value, std::less<>>& values_;
  int depth_ = 0;
  bool inMember_ = false;
  bool bad_ = false;
  bool skip_ = false;
  bool notObject_ = false;
  std::string key_;
  std::optional<Value> pending_;
  std::optional<size_t> errorAt_;
  std::vector<std::string> wrongType_;
};

// What was wrong with a file, or empty when it read in full.
std::string parseStore(std::string_view original,
                       std::map<std::string, StoreReader::Value, std::less<>>& values) {
  if (original.empty()) return "is empty";
  PatchedJson patched = patchUnreadableValues(original, 16, /*patchKeys=*/true);
  const std::string& text = patched.text;
  StoreReader reader(text, values);
  nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
  if (reader.isNotObject()) return "is not a JSON object";
  std::string problem;
  auto add = [&](const std::string& part) {
    if (!problem.empty()) problem += " and ";
    problem += part;
  };
  if (auto at = reader.errorAt()) {
    // Positions past the patches are in the patched text; the message names
    // the byte of the original.
    long shift = static_cast<long>(text.size()) - static_cast<long>(original.size());
    if (*at >= text.size()) {
      add("is truncated (ends at byte " + std::to_string(original.size()) + ")");
    } else {
      add("is not JSON (syntax error at byte " + std::to_string(static_cast<long>(*at) - shift) +
          "; nothing after it could be read)");
    }
  }
  if (!patched.patches.empty())
    add("holds values that cannot be read (" + patched.describe() + ")");
  if (!reader.wrongType().empty()) {
    std::string names;
    for (size_t i = 0; i < reader.wrongType().size(); ++i) {
      if (i) names += ", ";
      names += "\"" + reader.wrongType()[i] + "\"";
    }
    add("holds values that are not a 32-bit integer or a string (" + names + ")");
  }
  return problem;
}

bool isUtf8(std::string_view text) {
  // The serializer is the judge of what it can write.
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace

// ---- PreferenceStore ----------------------------------------------------------

std::string PreferenceStore::parseFileText(std::string_view text, Values& values) {
  return parseStore(text, values);
}

void PreferenceStore::setFileOperations(FileOperations& files) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_ = &files;
}

PreferenceStore::~PreferenceStore() {
  std::lock_guard lock(mutex_);
  closeLocked();
}

PreferenceStore::Mode PreferenceStore::open(const std::filesystem::path& folder) {
  std::lock_guard lock(mutex_);
  closeLocked();
  if (folder.empty()) {
    Log::error(
        "preferences: no data folder (pass --data-dir or set HOME); keeping preferences in "
        "memory, nothing will be saved");
    return mode_;
  }
  std::filesystem::path absolute = std::filesystem::absolute(folder);
  std::string error;
  if (makeFolders(*files_, absolute, error)) {
    folderFd_ = files_->openFolder(absolute.c_str());
    if (folderFd_ < 0)
      error = "cannot open " + absolute.string() + " (" + describeErrno(errno) + ")";
  }
  if (folderFd_ < 0) {
    Log::error("preferences: " + error + "; keeping preferences in memory, nothing will be saved");
    return mode_;
  }
  folder_ = absolute;
  mode_ = Mode::Owner;
  writable_ = true;
  lockFolder();
  load();
  return mode_;
}

void PreferenceStore::lockFolder() {
  lockFd_ = files_->openAt(folderFd_, kLockName, O_RDWR | O_CREAT, 0600);
  int lockError = lockFd_ < 0 ? errno : 0;
  if (lockFd_ >= 0 && files_->lock(lockFd_) != 0) lockError = errno;
  // A lock file left by an earlier run opens even where nothing new can be
  // made: the folder itself must be writable for a save to land.
  if (lockError == 0 && files_->checkWritable(folderFd_) != 0) lockError = errno;
  if (lockError == 0) return;
  closeFd(*files_, lockFd_);
  if (lockError == EWOULDBLOCK) {
    mode_ = Mode::ReadOnly;
    writable_ = false;
    Log::error("preferences: " + folder_.string() +
               " is in use by another corn process; this one reads the saved values but keeps "
               "its changes in memory and saves nothing");
  } else if (lockError == EACCES || lockError == EPERM || lockError == EROFS) {
    // The lock file could not even be made: no save could ever land here.
    mode_ = Mode::ReadOnly;
    writable_ = false;
    Log::error("preferences: " + folder_.string() + " cannot be written (" +
               describeErrno(lockError) +
               "); this run reads the saved values, but the record cannot be saved in that "
               "folder");
  } else {
    // A file system without locks (some network mounts): one owner cannot be
    // guaranteed, but refusing to save would lose the player's progress.
    Log::warning("preferences: cannot lock " + (folder_ / kLockName).string() + " (" +
                 describeErrno(lockError) + "); saving without the one-process guard");
  }
}

void PreferenceStore::removeStrayTemporaries() {
  // Only the lock holder may: without the lock, another writer's temporary
  // file may be one it is about to rename.
  if (lockFd_ < 0) return;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ignored)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(kTempPrefix)) files_->unlinkAt(folderFd_, name.c_str());
  }
}

void PreferenceStore::load() {
  if (mode_ == Mode::Owner) removeStrayTemporaries();
  FileText file = readStoreFile(*files_, folderFd_);
  if (!file.present) return;
  std::string path = (folder_ / kFileName).string();
  if (!file.readError.empty()) {
    // Not damage: the file may be whole, and a later run may read it. What
    // could be read is used, and nothing is written over it.
    if (!file.text.empty()) {
      Values partial;
      parseStore(file.text, partial);
      values_ = std::move(partial);
    }
    mode_ = Mode::ReadOnly;
    writable_ = false;
    Log::error("preferences: " + path + " " + file.readError +
               "; it is left as it is, and this run uses the " + std::to_string(values_.size()) +
               " values read from it and saves nothing");
    return;
  }
  std::string problem = file.damage.empty() ? parseStore(file.text, values_) : file.damage;
  if (problem.empty()) {
    if (file.symlink && mode_ == Mode::Owner) {
      Log::warning("preferences: " + path +
                   " is a symbolic link; its values are read, and the next save puts a file in "
                   "its place (the file it points to is left as it is)");
    }
    return;
  }
  if (mode_ != Mode::Owner) {
    Log::warning("preferences: " + path + " " + problem + "; left in place, using the " +
                 std::to_string(values_.size()) + " values that could be read");
    return;
  }
  keepAside(problem, file.inode, file.links);
}

// The survivors are saved before the damaged file leaves the store's path: it
// is linked to its aside name first, and the save's rename then replaces it.
// A kill in between leaves the damaged file in place (read again next run),
// never nothing. With nothing to save, a rename moves it aside at once.
void PreferenceStore::keepAside(const std::string& problem, ino_t inode, nlink_t links) {
  std::string path = (folder_ / kFileName).string();
  std::string aside;
  if (links > 1) {
    // An earlier run linked it aside and was stopped before saving: reuse that copy.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ignored)) {
      struct stat st;
      std::string name = entry.path().filename().string();
      if (name.starts_with(std::string(kFileName) + ".bad-") &&
          files_->statAt(folderFd_, name.c_str(), &st) == 0 && st.st_ino == inode) {
        aside = name;
        break;
      }
    }
  }
  bool linked = !aside.empty();
  if (!linked) {
    aside = asideName(*files_, folderFd_);
    if (values_.empty()) {
      linked = files_->renameAt(folderFd_, kFileName, aside.c_str()) == 0;
    } else {
      linked = files_->linkAt(folderFd_, kFileName, aside.c_str()) == 0;
    }
    if (linked) files_->syncFolder(folderFd_);
  }
  if (!linked) {
    // Saving now would replace the only copy of whatever could not be read.
    std::string why = describeErrno(errno);
    mode_ = Mode::ReadOnly;
    writable_ = false;
    Log::warning("preferences: " + path + " " + problem + "; it could not be kept aside (" + why +
                 "), so this run uses the " + std::to_string(values_.size()) +
                 " values that could be read and saves nothing");
    return;
  }
  Log::warning("preferences: " + path + " " + problem + "; kept as " + (folder_ / aside).string() +
               ", starting with the " + std::to_string(values_.size()) +
               " values that could be read");
  if (values_.empty()) return;
  dirty_ = true;
  saveLocked();
}

void PreferenceStore::close() {
  std::lock_guard lock(mutex_);
  closeLocked();
}

void PreferenceStore::closeAtExit() {
  std::lock_guard lock(mutex_);
  closeLocked(true);
}

void PreferenceStore::closeLocked(bool quiet) {
  saveLocked(quiet);
  closeFd(*files_, lockFd_);  // releases the lock
  closeFd(*files_, folderFd_);
  values_.clear();
  folder_.clear();
  mode_ = Mode::Memory;
  writable_ = false;
  dirty_ = false;
  failing_ = false;
  folderSyncFailing_ = false;
}

bool PreferenceStore::save() {
  std::lock_guard lock(mutex_);
  return saveLocked();
}

bool PreferenceStore::saveLocked(bool quiet) {
  if (!dirty_) return true;
  if (mode_ == Mode::Memory) {
    dirty_ = false;
    return true;
  }
  if (!writable_) return false;  // said once when the store opened
  nlohmann::json doc = nlohmann::json::object();
  // (No structured bindings: clang 14 cannot capture them in a lambda.)
  for (const auto& entry : values_) {
    std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
  }
  std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!writeFile(text, quiet)) return false;
  dirty_ = false;
  return true;
}

bool PreferenceStore::writeFile(const std::string& text, bool quiet) {
  // The pid and a count shared by every store of the process make the name
  // unique among live writers; a stray of a dead process with the same pid
  // only moves the count on.
  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 8; ++attempt) {
    temp = std::string(kTempPrefix) + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(++counter);
    fd = files_->openAt(folderFd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0 || errno != EEXIST) break;
  }
  const char* failedAt = nullptr;
  std::string why;
  auto fail = [&](const char* what, int e) {
    if (!failedAt) {
      failedAt = what;
      why = describeErrno(e);
    }
  };
  if (fd < 0) fail("creating the temporary file", errno);
  for (size_t done = 0; fd >= 0 && !failedAt && done < text.size();) {
    ssize_t n = files_->write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      fail("writing the temporary file", errno);
    } else if (n == 0) {
      // Nothing written and no error: trying again would spin for ever.
      failedAt = "writing the temporary file";
      why = "the file took no bytes";
    } else {
      done += static_cast<size_t>(n);
    }
  }
  if (fd >= 0) {
    if (!failedAt && files_->syncFile(fd) != 0) fail("flushing the temporary file", errno);
    if (files_->close(fd) != 0) fail("closing the temporary file", errno);
  }
  if (!failedAt && files_->renameAt(folderFd_, temp.c_str(), kFileName) != 0) {
    fail("renaming it over the store", errno);
  }
  std::string path = (folder_ / kFileName).string();
  if (failedAt) {
    if (fd >= 0) files_->unlinkAt(folderFd_, temp.c_str());
    if (!failing_ && !quiet) {
      Log::error("preferences: could not save " + path + " (" + failedAt + ": " + why +
                 "); the changes are kept and saved at the next try");
    }
    failing_ = true;
    return false;
  }
  // The new file is in place whatever the folder's fsync says; a failure
  // only means the rename may not outlive a power cut.
  if (files_->syncFolder(folderFd_) != 0) {
    if (!folderSyncFailing_ && !quiet) {
      Log::warning("preferences: saved " + path + ", but " + folder_.string() +
                   " could not be flushed (" + describeErrno(errno) +
                   "); the save may not survive a power cut");
    }
    folderSyncFailing_ = true;
  } else {
    folderSyncFailing_ = false;
  }
  if (failing_ && !quiet) Log::info("preferences: saved " + path + " again");
  failing_ = false;
  return true;
}

PreferenceStore::Mode PreferenceStore::mode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

std::filesystem::path PreferenceStore::filePath() const {
  std::lock_guard lock(mutex_);
  return folder_.empty() ? std::filesystem::path() : folder_ / kFileName;
}

bool PreferenceStore::hasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  return dirty_;
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

bool PreferenceStore::hasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

bool PreferenceStore::validUtf8(std::string_view key, std::string_view value) const {
  bool keyOk = values_.find(key) != values_.end() || isUtf8(key);
  if (keyOk && isUtf8(value)) return true;
  Log::error(keyOk ? "preferences: refused to store the text under \"" + std::string(key) +
                         "\": it is not UTF-8"
                   : std::string("preferences: refused a key that is not UTF-8"));
  return false;
}

void PreferenceStore::setInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const int* v = std::get_if<int>(&it->second); v && *v == value) return;
    it->second = value;
  } else {
    if (!validUtf8(key, {})) return;
    values_.emplace(std::string(key), value);
  }
  dirty_ = true;
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  if (!validUtf8(key, value)) return;
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const std::string* v = std::get_if<std::string>(&it->second); v && *v == value) return;
    it->second = std::string(value);
  } else {
    values_.emplace(std::string(key), std::string(value));
  }
  dirty_ = true;
}

void PreferenceStore::deleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PreferenceStore::deleteAll() {
  std::lock_guard lock(mutex_);
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

}  // namespace Platform
