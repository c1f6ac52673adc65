// EventParams: the parameter map of one analytics event, as the game builds it
// and the analytics SDK receives it. Keys keep the order they were added in,
// which is the order a log line or a collector sees them; values keep their
// own type (32-bit int, bool or text).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

using EventValue = std::variant<int32_t, bool, std::string>;

class EventParams {
 public:
  using Entry = std::pair<std::string, EventValue>;

  // One overload per value type: a string literal must not turn into a bool.
  EventParams& add(std::string_view key, int32_t value) { return put(key, EventValue(value)); }
  EventParams& add(std::string_view key, bool value) { return put(key, EventValue(value)); }
  EventParams& add(std::string_view key, std::string_view value) {
    return put(key, EventValue(std::in_place_type<std::string>, value));
  }
  EventParams& add(std::string_view key, const char* value) {
    return add(key, std::string_view(value));
  }

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const Entry& operator[](size_t i) const { return entries_[i]; }

  bool operator==(const EventParams&) const = default;

 private:
  EventParams& put(std::string_view key, EventValue value) {
    entries_.emplace_back(std::string(key), std::move(value));
    return *this;
  }
  std::vector<Entry> entries_;
};

}  // namespace Platform
