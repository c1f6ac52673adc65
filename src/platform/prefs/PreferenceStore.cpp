// Sections: file helpers, reading a store file, PreferenceStore.
#include "platform/prefs/PreferenceStore.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Log.hpp"

namespace Platform {

namespace {

// ---- file helpers ---------------------------------------------------------

std::function<int(PreferenceStore::FileOp)>& faultHook() {
  static std::function<int(PreferenceStore::FileOp)> hook;
  return hook;
}

// Runs `call` unless the test hook fails `op`; returns -1 with errno set on failure.
template <class Call>
long guarded(PreferenceStore::FileOp op, Call call) {
  if (const auto& hook = faultHook()) {
    if (int e = hook(op)) {
      errno = e;
      return -1;
    }
  }
  long rc;
  do {
    rc = static_cast<long>(call());
  } while (rc < 0 && errno == EINTR);
  return rc;
}

const char* opName(PreferenceStore::FileOp op) {
  switch (op) {
    case PreferenceStore::FileOp::OpenTemp:
      return "creating the temporary file";
    case PreferenceStore::FileOp::WriteTemp:
      return "writing the temporary file";
    case PreferenceStore::FileOp::SyncTemp:
      return "flushing the temporary file";
    case PreferenceStore::FileOp::CloseTemp:
      return "closing the temporary file";
    case PreferenceStore::FileOp::Rename:
      return "renaming it over the store";
    case PreferenceStore::FileOp::SyncFolder:
      return "flushing the folder";
  }
  return "?";
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// mkdir -p that also flushes the parent of each folder it makes, so the new
// folder outlives a crash along with the first file saved in it.
bool makeFolders(const std::filesystem::path& folder, std::string& error) {
  std::filesystem::path path;
  for (const auto& part : folder) {
    path /= part;
    if (::mkdir(path.c_str(), 0700) == 0) {
      std::filesystem::path parent = path.parent_path().empty() ? "." : path.parent_path();
      int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
      }
    } else if (errno != EEXIST) {
      error = "cannot create " + path.string() + " (" + std::strerror(errno) + ")";
      return false;
    }
  }
  return true;
}

bool exists(int folderFd, const std::string& name) {
  struct stat st;
  return ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// A name next to the store file that is not taken yet.
std::string asideName(int folderFd) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string base = std::string(PreferenceStore::kFileName) + ".bad-" + stamp;
  std::string name = base;
  for (int n = 2; n < 10000 && exists(folderFd, name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// ---- reading a store file ---------------------------------------------------

// Files this large are not a preference store; reading one would only waste
// memory.
constexpr off_t kMaxFileSize = 64 << 20;

struct FileText {
  bool present = false;
  std::string text;
  std::string error;  // why it could not be read, when present
};

FileText readStoreFile(int folderFd) {
  FileText out;
  int fd = ::openat(folderFd, PreferenceStore::kFileName, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return out;
    out.present = true;
    out.error = std::string("could not be read (") + std::strerror(errno) + ")";
    return out;
  }
  out.present = true;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    out.error = std::string("could not be read (") + std::strerror(errno) + ")";
  } else if (!S_ISREG(st.st_mode)) {
    out.error = "is not a regular file";
  } else if (st.st_size > kMaxFileSize) {
    out.error = "is too large (" + std::to_string(st.st_size) + " bytes)";
  } else {
    out.text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (true) {
      if (done == out.text.size()) out.text.resize(done + 4096);  // it grew while we read
      ssize_t n = ::read(fd, out.text.data() + done, out.text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        out.error = std::string("could not be read (") + std::strerror(errno) + ")";
        break;
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    out.text.resize(done);
  }
  ::close(fd);
  return out;
}

// Collects the top-level members of a store file as the parser meets them, so
// that a file cut short or damaged further on still gives up its first values.
class StoreReader {
 public:
  using json = nlohmann::json;
  using Value = std::variant<int, std::string>;

  explicit StoreReader(std::map<std::string, Value, std::less<>>& values) : values_(values) {}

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
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    errorAt_ = position;
    // A string is whole once its closing quote was read; a number may have
    // been cut short, and its separator (which would prove it whole) is not
    // reported to a reader like this one, so it is dropped.
    if (inMember_ && !bad_ && pending_ && std::holds_alternative<std::string>(*pending_)) commit();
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
  void commit() {
    if (!inMember_) return;
    if (bad_ || !pending_) {
      wrongType_.push_back(key_);
    } else {
      values_.insert_or_assign(key_, std::move(*pending_));
    }
    inMember_ = bad_ = false;
    pending_.reset();
  }

  std::map<std::string, Value, std::less<>>& values_;
  int depth_ = 0;
  bool inMember_ = false;
  bool bad_ = false;
  bool notObject_ = false;
  std::string key_;
  std::optional<Value> pending_;
  std::optional<size_t> errorAt_;
  std::vector<std::string> wrongType_;
};

// What was wrong with a file, or empty when it read in full.
std::string parseStore(const std::string& text,
                       std::map<std::string, StoreReader::Value, std::less<>>& values) {
  if (text.empty()) return "is empty";
  StoreReader reader(values);
  nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
  if (reader.isNotObject()) return "is not a JSON object";
  std::string problem;
  if (auto at = reader.errorAt()) {
    problem = *at >= text.size() ? "is truncated (ends at byte " + std::to_string(text.size()) + ")"
                                 : "is not JSON (syntax error at byte " + std::to_string(*at) + ")";
  }
  if (!reader.wrongType().empty()) {
    if (!problem.empty()) problem += " and ";
    problem += "holds values that are not a 32-bit integer or a string (";
    for (size_t i = 0; i < reader.wrongType().size(); ++i) {
      if (i) problem += ", ";
      problem += "\"" + reader.wrongType()[i] + "\"";
    }
    problem += ")";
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

void PreferenceStore::setFaultHookForTests(std::function<int(FileOp)> hook) {
  faultHook() = std::move(hook);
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
  if (makeFolders(absolute, error)) {
    folderFd_ = ::open(absolute.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0)
      error = "cannot open " + absolute.string() + " (" + std::strerror(errno) + ")";
  }
  if (folderFd_ < 0) {
    Log::error("preferences: " + error + "; keeping preferences in memory, nothing will be saved");
    return mode_;
  }
  folder_ = absolute;
  mode_ = Mode::Owner;
  writable_ = true;

  lockFd_ = ::openat(folderFd_, kLockName, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  int lockError = lockFd_ < 0 ? errno : 0;
  if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) lockError = errno;
  if (lockError == EWOULDBLOCK) {
    closeFd(lockFd_);
    mode_ = Mode::ReadOnly;
    writable_ = false;
    Log::error("preferences: " + folder_.string() +
               " is in use by another corn process; this one reads the saved values but keeps "
               "its changes in memory and saves nothing");
  } else if (lockError != 0) {
    // A file system without locks (some network mounts): one owner cannot be
    // guaranteed, but refusing to save would lose the player's progress.
    closeFd(lockFd_);
    Log::warning("preferences: cannot lock " + (folder_ / kLockName).string() + " (" +
                 std::strerror(lockError) + "); saving without the one-process guard");
  }
  load();
  return mode_;
}

void PreferenceStore::load() {
  if (mode_ == Mode::Owner) ::unlinkat(folderFd_, kTempName, 0);
  FileText file = readStoreFile(folderFd_);
  if (!file.present) return;
  std::string problem = file.error.empty() ? parseStore(file.text, values_) : file.error;
  if (problem.empty()) return;

  std::string path = (folder_ / kFileName).string();
  if (mode_ != Mode::Owner) {
    Log::warning("preferences: " + path + " " + problem + "; left in place, using the " +
                 std::to_string(values_.size()) + " values that could be read");
    return;
  }
  std::string aside = asideName(folderFd_);
  if (::renameat(folderFd_, kFileName, folderFd_, aside.c_str()) != 0) {
    // Saving now would replace the only copy of whatever could not be read.
    std::string why = std::strerror(errno);
    mode_ = Mode::ReadOnly;
    writable_ = false;
    Log::warning("preferences: " + path + " " + problem + "; it could not be moved aside (" + why +
                 "), so this run uses the " + std::to_string(values_.size()) +
                 " values that could be read and saves nothing");
    return;
  }
  ::fsync(folderFd_);
  Log::warning("preferences: " + path + " " + problem + "; kept as " + (folder_ / aside).string() +
               ", starting with the " + std::to_string(values_.size()) +
               " values that could be read");
  // Put the values that survived back on disk at the next save.
  dirty_ = !values_.empty();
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
  closeFd(lockFd_);  // releases the lock
  closeFd(folderFd_);
  values_.clear();
  folder_.clear();
  mode_ = Mode::Memory;
  writable_ = false;
  dirty_ = false;
  failing_ = false;
}

bool PreferenceStore::save() {
  std::lock_guard lock(mutex_);
  return saveLocked();
}

bool PreferenceStore::saveLocked(bool quiet) {
  if (!dirty_) return true;
  if (!writable_) {
    dirty_ = false;
    return true;
  }
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& entry : values_) {
    std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
  }
  std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  FileOp failedAt = FileOp::OpenTemp;
  int error = 0;
  auto step = [&](FileOp op, auto call) {
    if (error) return -1L;
    long rc = guarded(op, call);
    if (rc < 0) {
      error = errno;
      failedAt = op;
    }
    return rc;
  };
  int fd = static_cast<int>(step(FileOp::OpenTemp, [&] {
    return ::openat(folderFd_, kTempName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  }));
  for (size_t done = 0; fd >= 0 && !error && done < text.size();) {
    long n = step(FileOp::WriteTemp,
                  [&] { return ::write(fd, text.data() + done, text.size() - done); });
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (fd >= 0) {
    step(FileOp::SyncTemp, [&] { return ::fsync(fd); });
    // close() is never retried: the descriptor is gone whatever it returned.
    int injected = faultHook() ? faultHook()(FileOp::CloseTemp) : 0;
    int closeError = ::close(fd) != 0 && errno != EINTR ? errno : injected;
    if (closeError && !error) {
      error = closeError;
      failedAt = FileOp::CloseTemp;
    }
  }
  step(FileOp::Rename, [&] { return ::renameat(folderFd_, kTempName, folderFd_, kFileName); });
  step(FileOp::SyncFolder, [&] { return ::fsync(folderFd_); });

  std::string path = (folder_ / kFileName).string();
  if (error) {
    ::unlinkat(folderFd_, kTempName, 0);
    if (!failing_ && !quiet) {
      Log::error("preferences: could not save " + path + " (" + opName(failedAt) + ": " +
                 std::strerror(error) + "); the changes are kept and saved at the next try");
    }
    failing_ = true;
    return false;
  }
  if (failing_ && !quiet) Log::info("preferences: saved " + path + " again");
  failing_ = false;
  dirty_ = false;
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
