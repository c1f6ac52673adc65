/*
 * Keeps one process-wide description of the machine, replaced as a whole by set, and can build
 * such a description from uname. Building it does not store it; the caller must pass it to set.
 */
#include "platform/device/Device.hpp"

#include <sys/utsname.h>

#include <utility>

namespace Platform {

DeviceInfo Device::info_;

std::string_view toString(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::Handheld:
      return "Handheld";
    case DeviceKind::Console:
      return "Console";
    case DeviceKind::Desktop:
      return "Desktop";
    case DeviceKind::Unknown:
      break;
  }
  return "Unknown";
}

void Device::set(DeviceInfo info) {
  if (info.model.empty()) info.model = "Unknown";
  if (info.name.empty()) info.name = "Unknown";
  info_ = std::move(info);
}

DeviceInfo Device::fromOperatingSystem() {
  DeviceInfo info;
  info.kind = DeviceKind::Desktop;
  utsname u{};
  if (uname(&u) == 0) {
    info.model = std::string(u.machine) + " " + u.sysname;
    info.name = u.nodename;
  }
  // If uname fails, the defaults stay. Two empty parts joined by the space leave " ", which also
  // counts as no model.
  if (info.model.empty() || info.model == " ") info.model = "Unknown";
  if (info.name.empty()) info.name = "Unknown";
  return info;
}

}  // namespace Platform
