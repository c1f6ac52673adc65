#include "platform/ui/TextLabel.hpp"

#include <cmath>

#include "platform/Log.hpp"

namespace Platform {

void TextLabel::setText(std::string_view text) {
  if (text == text_) return;
  // A counter's text keeps its length most of the time: overwrite in place
  // rather than through the general replace (an equal view was caught above,
  // so an overlapping one never gets here).
  if (text.size() == text_.size())
    std::char_traits<char>::copy(text_.data(), text.data(), text.size());
  else
    text_.assign(text);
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
