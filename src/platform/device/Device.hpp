// What the game may know about the machine it runs on: the kind of device and
// its model and name texts. The host answers (the desktop from the operating
// system at start-up, Android from its build information); a headless run
// reports an unknown device so tests do not depend on the machine.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

enum class DeviceKind { Unknown, Handheld, Console, Desktop };

// The member name ("Unknown", "Handheld", "Console", "Desktop").
std::string_view toString(DeviceKind kind);

struct DeviceInfo {
  DeviceKind kind = DeviceKind::Unknown;
  std::string model = "Unknown";
  std::string name = "Unknown";
};

class Device {
 public:
  static DeviceKind kind() { return info_.kind; }
  static const std::string& model() { return info_.model; }
  static const std::string& name() { return info_.name; }
  static const DeviceInfo& info() { return info_; }

  // Hosts only. Empty texts read as "Unknown" so a report never shows a gap.
  static void set(DeviceInfo info);
  static void reset() { set(DeviceInfo{}); }

  // The machine as a POSIX system describes it: a desktop, its hardware name
  // (for example "x86_64 Linux") as model and its host name as name.
  static DeviceInfo fromOperatingSystem();

 private:
  static DeviceInfo info_;
};

}  // namespace Platform
