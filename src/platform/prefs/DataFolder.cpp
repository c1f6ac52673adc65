#include "platform/prefs/DataFolder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Log.hpp"

namespace Platform {

namespace {

constexpr std::string_view kOption = "--data-dir";

std::filesystem::path homeFromPasswd() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || !*found->pw_dir) {
    return {};
  }
  return found->pw_dir;
}

}  // namespace

std::filesystem::path resolveDataFolder(std::span<const std::string_view> args,
                                        const std::function<const char*(const char*)>& getenv) {
  std::filesystem::path fromArgs;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view value;
    if (args[i] == kOption) {
      value = i + 1 < args.size() ? args[++i] : std::string_view();
    } else if (args[i].starts_with(kOption) && args[i].size() > kOption.size() &&
               args[i][kOption.size()] == '=') {
      value = args[i].substr(kOption.size() + 1);
    } else {
      continue;
    }
    if (value.empty()) {
      Log::error("--data-dir needs a folder; ignoring it");
      continue;
    }
    fromArgs = std::filesystem::path(value);
  }
  if (!fromArgs.empty()) return std::filesystem::absolute(fromArgs);

  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "corn";
  }
  const char* home = getenv("HOME");
  std::filesystem::path base = home && *home ? std::filesystem::path(home) : homeFromPasswd();
  if (base.empty()) return {};
  return base / ".local" / "share" / "corn";
}

std::filesystem::path resolveDataFolder(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return resolveDataFolder(args, [](const char* name) { return std::getenv(name); });
}

}  // namespace Platform
