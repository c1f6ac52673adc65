/*
 * Picks the data folder by trying the command line, then the environment, then the password
 * database, stopping at the first usable answer. It only computes a path and creates nothing on
 * disk.
 */
#include "platform/prefs/DataFolder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Platform {

namespace {

std::filesystem::path homeFromPasswd() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives a zero return with `found` null, so both are checked. The
  // entry's strings live in `buffer`; the returned path copies them before it goes.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || !*found->pw_dir) {
    return {};
  }
  return found->pw_dir;
}

}  // namespace

std::filesystem::path resolveDataFolder(std::string_view fromCommandLine,
                                        const std::function<const char*(const char*)>& getenv) {
  if (!fromCommandLine.empty()) return std::filesystem::absolute(fromCommandLine);

  const char* xdg = getenv("XDG_DATA_HOME");
  // A relative value is ignored, and the search moves on to the home folder.
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "corn";
  }
  const char* home = getenv("HOME");
  std::filesystem::path base = home && *home ? std::filesystem::path(home) : homeFromPasswd();
  if (base.empty()) return {};
  return base / ".local" / "share" / "corn";
}

std::filesystem::path resolveDataFolder(std::string_view fromCommandLine) {
  return resolveDataFolder(fromCommandLine, [](const char* name) { return std::getenv(name); });
}

}  // namespace Platform
