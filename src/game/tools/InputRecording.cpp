#include "game/tools/InputRecording.hpp"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>

namespace Game {

namespace {

constexpr const char* kMagic = "corn-recording 1";

const char* kindName(Platform::PointerFeed::Kind kind) {
  using K = Platform::PointerFeed::Kind;
  switch (kind) {
    case K::Down:
      return "down";
    case K::Move:
      return "move";
    case K::Up:
      return "up";
    case K::Cancel:
      return "cancel";
    case K::ReleaseAll:
      return "release-all";
  }
  return "?";
}

bool kindFromName(const std::string& name, Platform::PointerFeed::Kind& kind) {
  using K = Platform::PointerFeed::Kind;
  for (K k : {K::Down, K::Move, K::Up, K::Cancel, K::ReleaseAll}) {
    if (name == kindName(k)) {
      kind = k;
      return true;
    }
  }
  return false;
}

std::string floatText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// Whole-token float parse: "1.5x" or "nan" are not positions. strtof, since
// from_chars for floats is not in every standard library this builds on (the
// browser's); what strtof takes beyond from_chars (blanks, a leading plus
// sign, hexadecimal) is refused first. Both round to nearest, so a written position
// reads back to the same float.
bool parseFloat(const std::string& text, float& out) {
  // A plus sign only in front: the exponent's own sign ("2.1e+09", as
  // floatText writes large positions) is from_chars's syntax too.
  if (text.empty() || text[0] == '+' || text.find_first_of(" \t\n\v\f\rxX") != std::string::npos) {
    return false;
  }
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return end == text.c_str() + text.size() && out == out && out - out == 0;
}

template <class T>
bool parseInt(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

void InputRecording::writeHeader(std::ostream& out, bool framesToCome) const {
  out << kMagic << '\n';
  out << "seed " << seed << '\n';
  out << "frame-time " << floatText(frameTime) << '\n';
  out << "content-hash " << contentHash << '\n';
  out << "record " << record << '\n';
  if (framesToCome) {
    out << "frames" << std::string(kFramesWidth, ' ') << '\n';
  } else {
    out << "frames " << frames << '\n';
  }
}

void InputRecording::writeEvent(std::ostream& out, const RecordedEvent& e) {
  out << e.frame << ' ' << kindName(e.feed.kind);
  if (e.feed.kind != Platform::PointerFeed::Kind::ReleaseAll) {
    out << ' ' << e.feed.id << ' ' << floatText(e.feed.position.x) << ' '
        << floatText(e.feed.position.y);
  }
  out << '\n';
}

std::string InputRecording::framesText(uint64_t frames) {
  std::string text = " " + std::to_string(frames);
  text.resize(kFramesWidth, ' ');
  return text;
}

void InputRecording::write(std::ostream& out) const {
  writeHeader(out, false);
  for (const RecordedEvent& e : events) writeEvent(out, e);
}

bool InputRecording::read(std::istream& in, InputRecording& r, std::string& error) {
  r = InputRecording{};
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  // The header: fixed keys in a fixed order, so a recording diffs line by line.
  const char* keys[] = {"seed", "frame-time", "content-hash", "record", "frames"};
  if (!std::getline(in, line)) return fail("empty, not a recording");
  ++number;
  if (line != kMagic) return fail("not a recording (expected \"" + std::string(kMagic) + "\")");
  for (const char* key : keys) {
    if (!std::getline(in, line)) return fail(std::string("ends before \"") + key + "\"");
    ++number;
    // A header line without its newline may have been cut ("frames 54" of
    // "frames 5400"): it says nothing for sure.
    if (in.eof()) return fail(std::string("ends inside \"") + key + "\" (cut short)");
    const std::string prefix = std::string(key) + " ";
    if (line.rfind(prefix, 0) != 0 && line != key) {
      return fail(std::string("expected \"") + key + "\"");
    }
    std::string value = line.size() > prefix.size() ? line.substr(prefix.size()) : "";
    const std::string k = key;
    // A recording written as it goes pads its count, which is filled in when
    // the run ends; all spaces means the run never ended.
    if (k == "frames") {
      while (!value.empty() && value.back() == ' ') value.pop_back();
      if (value.empty() && line.size() > std::string_view("frames").size()) {
        r.cutShort = true;
        continue;
      }
    }
    if (k == "seed" && !parseInt(value, r.seed)) return fail("seed is not a 32-bit number");
    if (k == "frame-time" &&
        (!parseFloat(value, r.frameTime) || r.frameTime <= 0 || r.frameTime > 1)) {
      return fail("frame-time is not a number of seconds in (0, 1]");
    }
    if (k == "content-hash") r.contentHash = value;
    if (k == "record") r.record = value;
    if (k == "frames" && !parseInt(value, r.frames)) return fail("frames is not a count");
    if (k == "frames" && r.frames > kMaxFrames) {
      return fail("frames is more than " + std::to_string(kMaxFrames));
    }
  }
  uint64_t lastFrame = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    // Every line written ends with a newline: one without is where a killed
    // run's file was cut, and what it holds is not an event.
    if (in.eof()) {
      r.cutShort = true;
      break;
    }
    std::istringstream fields(line);
    std::string frameText, kindText, idText, xText, yText, extra;
    fields >> frameText >> kindText;
    RecordedEvent e;
    if (!parseInt(frameText, e.frame) || e.frame == 0) return fail("frame is not a number from 1");
    // Bounded here, not only against the header's count: a cut recording
    // takes its count from its last event.
    if (e.frame > kMaxFrames) return fail("frame is more than " + std::to_string(kMaxFrames));
    if (e.frame < lastFrame) return fail("frames go backwards");
    if (!kindFromName(kindText, e.feed.kind)) return fail("unknown event \"" + kindText + "\"");
    if (e.feed.kind != Platform::PointerFeed::Kind::ReleaseAll) {
      fields >> idText >> xText >> yText;
      if (!parseInt(idText, e.feed.id) || e.feed.id < -3) return fail("bad pointer id");
      if (!parseFloat(xText, e.feed.position.x) || !parseFloat(yText, e.feed.position.y)) {
        return fail("bad position");
      }
    }
    if (fields >> extra) return fail("unexpected text after the event");
    lastFrame = e.frame;
    r.events.push_back(e);
  }
  if (r.cutShort) {
    // Played up to its last event, which is as far as it is known to go.
    r.frames = r.events.empty() ? 0 : r.events.back().frame;
    return true;
  }
  if (!r.events.empty() && r.frames < r.events.back().frame) {
    return fail("an event comes after the last frame");
  }
  return true;
}

void feedInput(Platform::Input& input, const Platform::PointerFeed& f) {
  using K = Platform::PointerFeed::Kind;
  const bool mouse = f.id < 0;
  const auto button = static_cast<Platform::MouseButton>(mouse ? -1 - f.id : 0);
  switch (f.kind) {
    case K::Down:
      if (mouse)
        input.mouseButtonDown(button, f.position);
      else
        input.touchBegan(f.id, f.position);
      break;
    case K::Move:
      if (mouse)
        input.mouseMoved(f.position);
      else
        input.touchMoved(f.id, f.position);
      break;
    case K::Up:
      if (mouse)
        input.mouseButtonUp(button, f.position);
      else
        input.touchEnded(f.id, f.position);
      break;
    case K::Cancel:
      input.touchCancelled(f.id);
      break;
    case K::ReleaseAll:
      input.releaseAll();
      break;
  }
}

}  // namespace Game
