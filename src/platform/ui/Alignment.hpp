// Where content sits inside a rectangle: text in its label, children in a
// layout group.
#pragma once

#include "platform/EnumNames.hpp"

namespace Platform {

enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

inline constexpr EnumName<Alignment> kAlignmentNames[]{
    {Alignment::UpperLeft, "UpperLeft"},       {Alignment::UpperCenter, "UpperCenter"},
    {Alignment::UpperRight, "UpperRight"},     {Alignment::MiddleLeft, "MiddleLeft"},
    {Alignment::MiddleCenter, "MiddleCenter"}, {Alignment::MiddleRight, "MiddleRight"},
    {Alignment::LowerLeft, "LowerLeft"},       {Alignment::LowerCenter, "LowerCenter"},
    {Alignment::LowerRight, "LowerRight"}};
constexpr std::span<const EnumName<Alignment>> enumNames(Alignment) {
  return kAlignmentNames;
}

// 0 left, 0.5 centre, 1 right.
inline float horizontalFraction(Alignment a) {
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 bottom, 0.5 middle, 1 top.
inline float verticalFraction(Alignment a) {
  return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace Platform
