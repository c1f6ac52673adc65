#include "platform/ui/TextLabel.hpp"

#include <cmath>

#include "platform/Log.hpp"

namespace Platform {

void TextLabel::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  setVerticesDirty();
}

void TextLabel::setFontSize(float size) {
  if (!(size > 0) || !std::isfinite(size)) {
    Log::error("TextLabel '" + name() + "': refused font size " + std::to_string(size) +
               ", it must be positive");
    return;
  }
  if (size == fontSize_) return;
  fontSize_ = size;
  setVerticesDirty();
}

void TextLabel::setAlignment(Alignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  setVerticesDirty();
}

void TextLabel::setFont(std::string font) {
  if (font == font_) return;
  font_ = std::move(font);
  setAllDirty();
}

}  // namespace Platform
