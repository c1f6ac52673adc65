// Image: a graphic showing a sprite (or a plain colour without one), which
// can be filled partly, as progress bars and radial timers are.
//
// The fill amount is kept in 0..1: values outside are clamped and a value
// that is not a number reads as 0, so a bar fed a ratio of a zero total shows
// empty instead of drawing garbage. At 1 (the default) every fill method
// draws the whole image.
#pragma once

#include "platform/EnumNames.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Sprite.hpp"

namespace Platform {

class Image : public Graphic {
 public:
  enum class FillMethod {
    Horizontal,  // origin 0: from the left, any other: from the right
    Vertical,    // origin 0: from the bottom, any other: from the top
    Radial360,   // origin 0: bottom, 1: right, 2: top, 3: left; round the centre
  };

  const SpriteHandle& sprite() const { return sprite_; }
  void setSprite(SpriteHandle sprite);

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod method);
  int fillOrigin() const { return fillOrigin_; }
  // Kept in 0..3 whatever the method, so the order of setting the method
  // and the origin does not matter.
  void setFillOrigin(int origin);
  // Radial fills only: the direction the filled part grows from the origin.
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool clockwise);

 protected:
  void onPopulateMesh(VertexHelper& vh) override;

 private:
  SpriteHandle sprite_;
  float fillAmount_ = 1.0f;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
};

// The names content gives the fill methods.
inline constexpr EnumName<Image::FillMethod> kFillMethodNames[]{
    {Image::FillMethod::Horizontal, "horizontal"},
    {Image::FillMethod::Vertical, "vertical"},
    {Image::FillMethod::Radial360, "radial"}};
constexpr std::span<const EnumName<Image::FillMethod>> enumNames(Image::FillMethod) {
  return kFillMethodNames;
}

}  // namespace Platform
