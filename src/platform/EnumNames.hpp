// The names of an enum's values for the text formats that store them (content
// files, log lines): one table beside each enum, found by argument-dependent
// lookup, so a new value is one edit and reading and printing agree.
//
// A named enum declares, in the enum's own namespace:
//
//   inline constexpr Platform::EnumName<Alignment> kAlignmentNames[]{...};
//   constexpr std::span<const Platform::EnumName<Alignment>> enumNames(Alignment) {
//     return kAlignmentNames;
//   }
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace Platform {

template <class E>
struct EnumName {
  E value;
  std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { enumNames(e) } -> std::convertible_to<std::span<const EnumName<E>>>;
};

template <NamedEnum E>
constexpr std::span<const EnumName<E>> namesOf() {
  return enumNames(E{});
}

// The value named `name`, or nothing for a name outside the table.
template <NamedEnum E>
constexpr std::optional<E> enumFromName(std::string_view name) {
  for (const EnumName<E>& e : namesOf<E>()) {
    if (e.name == name) return e.value;
  }
  return std::nullopt;
}

// The name of `value`; empty for a value outside the table.
template <NamedEnum E>
constexpr std::string_view enumName(E value) {
  for (const EnumName<E>& e : namesOf<E>()) {
    if (e.value == value) return e.name;
  }
  return {};
}

}  // namespace Platform
