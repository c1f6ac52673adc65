#include "game/tools/InputRecording.hpp"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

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

// Whole-token float parse: "1.5x" or "nan" are not positions. strtof in the
// "C" locale (the game never sets another), since the browser's libc++ has no
// float from_chars; what it takes beyond from_chars's syntax (leading blanks
// or '+', hexadecimal) is refused first.
bool parseFloat(const std::string& text, float& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
      text.find_first_of("xX") != std::string::npos) {
    return false;
  }
  const char* end = text.data() + text.size();
  char* ptr = nullptr;
  errno = 0;
  out = std::strtof(text.c_str(), &ptr);
  return errno == 0 && ptr == end && out == out && out - out == 0;
}

template <class T>
bool parseInt(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

void InputRecording::write(std::ostream& out) const {
  out << kMagic << '\n';
  out << "seed " << seed << '\n';
  out << "frame-time " << floatText(frameTime) << '\n';
  out << "content-hash " << contentHash << '\n';
  out << "record " << record << '\n';
  out << "frames " << frames << '\n';
  for (const RecordedEvent& e : events) {
    out << e.frame << ' ' << kindName(e.feed.kind);
    if (e.feed.kind != Platform::PointerFeed::Kind::ReleaseAll) {
      out << ' ' << e.feed.id << ' ' << floatText(e.feed.position.x) << ' '
          << floatText(e.feed.position.y);
    }
    out << '\n';
  }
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
    const std::string prefix = std::string(key) + " ";
    if (line.rfind(prefix, 0) != 0 && line != key) {
      return fail(std::string("expected \"") + key + "\"");
    }
    const std::string value = line.size() > prefix.size() ? line.substr(prefix.size()) : "";
    const std::string k = key;
    if (k == "seed" && !parseInt(value, r.seed)) return fail("seed is not a 32-bit number");
    if (k == "frame-time" &&
        (!parseFloat(value, r.frameTime) || r.frameTime <= 0 || r.frameTime > 1)) {
      return fail("frame-time is not a number of seconds in (0, 1]");
    }
    if (k == "content-hash") r.contentHash = value;
    if (k == "record") r.record = value;
    if (k == "frames" && !parseInt(value, r.frames)) return fail("frames is not a count");
  }
  uint64_t lastFrame = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string frameText, kindText, idText, xText, yText, extra;
    fields >> frameText >> kindText;
    RecordedEvent e;
    if (!parseInt(frameText, e.frame) || e.frame == 0) return fail("frame is not a number from 1");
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
