#include "platform/desktop/CommandLine.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Platform::Desktop {

namespace {

constexpr ScreenPreset presets[] = {
    {"16:9", 540, 960},    // the classic phone, and the default
    {"18:9", 480, 960},    //
    {"19.5:9", 444, 960},  // most current phones
    {"20:9", 432, 960},    //
    {"4:3", 720, 960},     // tablets
};

template <class T>
bool parseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool parseSeconds(std::string_view text, float& out) {
  // from_chars for floats is not in every standard library this builds on.
  std::string copy(text);
  char* end = nullptr;
  out = std::strtof(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

}  // namespace

std::span<const ScreenPreset> screenPresets() {
  return presets;
}

bool parseSize(std::string_view text, int& width, int& height) {
  for (const ScreenPreset& p : presets) {
    if (text == p.name) {
      width = p.width;
      height = p.height;
      return true;
    }
  }
  size_t x = text.find('x');
  int w = 0, h = 0;
  if (x == std::string_view::npos || !parseNumber(text.substr(0, x), w) ||
      !parseNumber(text.substr(x + 1), h)) {
    return false;
  }
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

bool parseCommandLine(int argc, const char* const* argv, DesktopOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    // --flag=value reads as --flag value.
    std::string_view inlineValue;
    bool hasInline = false;
    if (size_t eq = flag.find('='); flag.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
      hasInline = true;
    }
    auto value = [&](std::string_view& out) {
      if (hasInline) {
        out = inlineValue;
        hasInline = false;
        return true;
      }
      if (i + 1 >= argc) {
        error = std::string(flag) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--stats") {
      o.stats = true;
    } else if (flag == "--demo") {
      o.demo = true;
    } else if (flag == "--check-content") {
      // The folder is optional: the next argument, unless it is a flag.
      o.checkContent = true;
      if (hasInline) {
        o.contentDir = inlineValue;
        hasInline = false;
      } else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
        o.contentDir = argv[++i];
      }
    } else if (flag == "--frames") {
      if (!value(v)) return false;
      if (!parseNumber(v, o.frames) || o.frames < 1) {
        error =
            "--frames takes a whole number of frames, at least 1, not \"" + std::string(v) + "\"";
        return false;
      }
    } else if (flag == "--fixed-dt") {
      if (!value(v)) return false;
      if (!parseSeconds(v, o.fixedDt) || o.fixedDt <= 0.0f || o.fixedDt > 1.0f) {
        error = "--fixed-dt takes seconds above 0 and at most 1, not \"" + std::string(v) + "\"";
        return false;
      }
    } else if (flag == "--screenshot") {
      if (!value(v)) return false;
      o.screenshot = v;
    } else if (flag == "--size") {
      if (!value(v)) return false;
      if (!parseSize(v, o.width, o.height)) {
        error =
            "--size takes WxH (each side 64 to 8192) or a preset (16:9, 18:9, 19.5:9, 20:9, "
            "4:3), not \"" +
            std::string(v) + "\"";
        return false;
      }
    } else if (flag == "--seed") {
      if (!value(v)) return false;
      uint32_t seed = 0;
      if (!parseNumber(v, seed)) {
        error = "--seed takes a whole number from 0 to 4294967295, not \"" + std::string(v) + "\"";
        return false;
      }
      o.seed = seed;
    } else if (flag == "--content") {
      if (!value(v)) return false;
      o.contentDir = v;
    } else if (flag == "--data-dir") {
      if (!value(v)) return false;
      o.dataDir = v;
    } else if (flag == "--analytics-url") {
      if (!value(v)) return false;
      o.analyticsUrl = v;
    } else if (flag == "--app-link") {
      if (!value(v)) return false;
      o.appLink = v;
    } else if (flag == "--deferred-app-link") {
      if (!value(v)) return false;
      o.deferredAppLink = v;
    } else if (flag == "--screen") {
      if (!value(v)) return false;
      o.screen = v;
    } else {
      error = "unknown option \"" + std::string(flag) + "\"";
      return false;
    }
    if (hasInline) {
      error = std::string(flag) + " takes no value";
      return false;
    }
    if ((flag == "--screenshot" || flag == "--content" || flag == "--data-dir" ||
         flag == "--analytics-url" || flag == "--screen") &&
        v.empty()) {
      error = std::string(flag) + " needs a non-empty value";
      return false;
    }
  }
  return true;
}

std::string usage() {
  return "usage: corn [options]\n"
         "  --headless          run without a window (offscreen video, silent sound)\n"
         "  --frames N          stop after N frames\n"
         "  --fixed-dt S        advance every frame by S seconds\n"
         "  --screenshot FILE   write a PNG of the last frame\n"
         "  --size WxH|PRESET   window size (default 540x960; presets 16:9 18:9 19.5:9 20:9 4:3)\n"
         "  --seed N            seed of the random source\n"
         "  --content DIR       authored content folder\n"
         "  --check-content [DIR]  check the content folder, print each fault, exit\n"
         "  --demo              show the runtime demo instead of the game\n"
         "  --data-dir DIR      folder of the saved preferences\n"
         "  --stats             show the frame-stats overlay (F3 toggles it)\n"
         "  --analytics-url URL post analytics events there (http or https)\n"
         "  --app-link URL      launch as if opened through this app link\n"
         "  --deferred-app-link URL  the deferred app link handed to the game\n"
         "  --screen NAME       a developer screen: vibration-console, workshop\n"
         "keys: F3 frame stats, F2 next screen preset, Escape quits\n";
}

}  // namespace Platform::Desktop
