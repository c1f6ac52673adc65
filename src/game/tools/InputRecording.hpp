// A recorded run: what a replay needs to play a run again frame for frame,
// as diffable text. The corn executable writes it with --record and plays it
// with --replay; the tests replay recordings kept in the repo.
//
//   corn-recording 1
//   seed 7
//   frame-time 0.0166666675
//   content-hash 3f2a9c0d11b2e4f5
//   record {"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":0}
//   frames 5400
//   12 down -1 270 480
//   40 up -1 270 480
//
// Each event line is: the frame it was fed before (1 = the first frame), the
// kind (down, move, up, cancel, release-all), the pointer id (a finger id, or
// -1 for the left mouse button) and the position in screen pixels. Floats are
// written with 9 significant digits, so a float reads back bit for bit.
// `frames` is how many frames the recorded run ran (at most kMaxFrames); the
// record is the player's saved record as the run found it (empty for none).
//
// --record writes the file as the run goes: the header first with the
// `frames` value left as spaces, each frame's events as they happen, and the
// count over the spaces when the run ends. A file whose count is still
// spaces, or whose last line has no newline, is from a run that was killed:
// it reads as cut short, with the events it holds up to its last whole line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Time.hpp"
#include "platform/input/Input.hpp"

namespace Game {

struct RecordedEvent {
  uint64_t frame = 0;
  Platform::PointerFeed feed;
  bool operator==(const RecordedEvent& o) const {
    return frame == o.frame && feed.kind == o.feed.kind && feed.id == o.feed.id &&
           feed.position == o.feed.position;
  }
};

struct InputRecording {
  uint32_t seed = 0;
  float frameTime = Platform::defaultFrameTime;
  std::string contentHash;
  std::string record;
  uint64_t frames = 0;
  std::vector<RecordedEvent> events;  // in frame order
  bool cutShort = false;              // read from a run that never ended; frames = its last event's

  // 100 million frames, 19 days at 60 per second: a count past it is a
  // damaged file, not a run to replay.
  static constexpr uint64_t kMaxFrames = 100'000'000;
  // The width of the `frames` value a recording written as it goes leaves
  // for its count (spaces included).
  static constexpr size_t kFramesWidth = 21;

  void write(std::ostream& out) const;
  // The pieces of write(), for a file written as the run goes: the header,
  // with the count left as spaces when `framesToCome`, and one event line.
  void writeHeader(std::ostream& out, bool framesToCome) const;
  static void writeEvent(std::ostream& out, const RecordedEvent& e);
  // What goes over the spaces of the header's count: kFramesWidth bytes.
  static std::string framesText(uint64_t frames);
  // Reads a recording; false with `error` set to one line (naming the line
  // number and what is wrong) on anything that is not a recording.
  static bool read(std::istream& in, InputRecording& recording, std::string& error);
};

// Feeds a recorded event into the input service as the host would have.
void feedInput(Platform::Input& input, const Platform::PointerFeed& feed);

}  // namespace Game
