/*
 * Times physics with two marker systems placed around the others and averages frame figures for an
 * on-screen panel. Physics time gathers in spent_ until take empties it, while record sums whole
 * frames and replaces the shown averages once a window closes.
 */
#include "platform/gles3/FrameStats.hpp"

#include <cstdio>

namespace Platform::Gles3 {

PhysicsStepTimer::PhysicsStepTimer(Scene& scene) : scene_(scene) {
  open_.owner = close_.owner = this;
  close_.opens = false;
  scene_.addSystem(open_, INT_MIN);
  scene_.addSystem(close_, INT_MAX);
}

PhysicsStepTimer::~PhysicsStepTimer() {
  // The markers are members, so they leave the scene before they are destroyed; the scene must
  // outlive the timer.
  scene_.removeSystem(open_);
  scene_.removeSystem(close_);
}

void PhysicsStepTimer::Marker::physicsStep(float) {
  if (opens) {
    owner->started_ = Clock::now();
  } else {
    // Adds up, since several steps may run between two calls to take.
    owner->spent_ += std::chrono::duration<double>(Clock::now() - owner->started_).count();
  }
}

double PhysicsStepTimer::take() {
  double s = spent_;
  spent_ = 0;
  return s;
}

void FrameStats::record(double frameSeconds, int drawCalls, double physicsSeconds) {
  sumFrame_ += frameSeconds;
  sumPhysics_ += physicsSeconds;
  ++frames_;
  lastDrawCalls_ = drawCalls;
  // The second test shows the first frame at once. After that, two frames of 0.25 s close a window
  // and show 250 ms.
  if (sumFrame_ >= 0.5 || shownFrameMs_ == 0) {
    shownFrameMs_ = sumFrame_ * 1000.0 / frames_;
    shownPhysicsMs_ = sumPhysics_ * 1000.0 / frames_;
    sumFrame_ = sumPhysics_ = 0;
    frames_ = 0;
  }
}

void FrameStats::draw(UiBatch& batch, TextRenderer& text, const TextureAtlas& atlas, int /*width*/,
                      int height, float scale) const {
  if (!visible) return;
  char lines[160];
  double fps = shownFrameMs_ > 0 ? 1000.0 / shownFrameMs_ : 0;
  std::snprintf(lines, sizeof lines, "frame %.2f ms (%.0f fps)\ndraw calls %d\nphysics %.3f ms",
                shownFrameMs_, fps, lastDrawCalls_, shownPhysicsMs_);
  float margin = 6.0f * scale;
  // y grows upward, so at scale 1 and height 720 the panel spans y 652 to 714.
  Vector2 max(230.0f * scale, static_cast<float>(height) - margin);
  Vector2 min(margin, max.y - 62.0f * scale);
  batch.quad(min, max, atlas.white(), atlas, Color(0, 0, 0, 0.6f));
  TextStyle style;
  style.face = FontFace::Regular;
  style.pixelSize = static_cast<int>(14.0f * scale + 0.5f);
  style.color = Color(0.85f, 1.0f, 0.6f, 1.0f);
  style.wrap = false;
  style.vertical = 1.0f;
  text.draw(batch, lines, min + Vector2(6 * scale, 0), max - Vector2(0, 4 * scale), style);
}

}  // namespace Platform::Gles3
