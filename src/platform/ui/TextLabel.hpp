// TextLabel: a graphic showing a line or block of text inside its rectangle.
// The model keeps what to show (text, size, colour, alignment, font); the
// glyphs are the desktop or device renderer's business, so the geometry this
// graphic fills is empty and renderers draw the text from these values.
// The label still takes the pointer over its whole rectangle.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Alignment.hpp"
#include "platform/ui/Graphic.hpp"

namespace Platform {

class TextLabel : public Graphic {
 public:
  // UTF-8.
  const std::string& text() const { return text_; }
  // Takes a view so that a caller can hand over text formatted in its own
  // buffer (a score, every bite) without building a string for it.
  void setText(std::string_view text);
  float fontSize() const { return fontSize_; }
  // Canvas units; refused (kept) unless positive.
  void setFontSize(float size);
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment alignment);
  // The font's content name; empty: the renderer's default font.
  const std::string& font() const { return font_; }
  void setFont(std::string font);

 protected:
  void onPopulateMesh(VertexHelper&) override {}

 private:
  std::string text_;
  float fontSize_ = 40.0f;
  Alignment alignment_ = Alignment::MiddleCenter;
  std::string font_;
};

}  // namespace Platform
