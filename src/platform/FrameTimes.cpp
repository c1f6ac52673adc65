/*
 * Collects frame durations in a bounded buffer: recording thins it when it fills, percentiles sort
 * a copy, and frame count and total time still cover every frame.
 */
#include "platform/FrameTimes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Platform {

// At least 2, since halving a single sample would free no room.
FrameTimes::FrameTimes(size_t reserve) : capacity_(std::max<size_t>(reserve, 2)) {
  samples_.reserve(capacity_);
}

void FrameTimes::record(double seconds) {
  ++frames_;
  total_ += seconds;
  if ((frames_ - 1) % stride_ != 0) return;
  if (samples_.size() == capacity_) {
    // Full: keep every other sample and halve the rate from here on.
    size_t kept = 0;
    for (size_t i = 0; i < samples_.size(); i += 2) samples_[kept++] = samples_[i];
    samples_.resize(kept);
    stride_ *= 2;
    // An odd capacity can end here: with 3, frame index 3 triggers the thinning but is no multiple
    // of the new stride 2.
    if ((frames_ - 1) % stride_ != 0) return;
  }
  samples_.push_back(seconds);
}

double FrameTimes::percentile(double p) const {
  if (samples_.empty()) return 0;
  std::vector<double> sorted(samples_);
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank, no interpolation: 4 samples at 50 give 1.5, rounded to index 2.
  const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size() - 1);
  return sorted[static_cast<size_t>(std::lround(rank))];
}

std::string FrameTimes::summary() const {
  char buf[200];
  const double fps = total_ > 0 ? static_cast<double>(frames_) / total_ : 0;
  std::snprintf(buf, sizeof buf,
                "%zu frames in %.3f s: %.0f frames per second; frame time median %.4f ms, "
                "99th percentile %.4f ms",
                frames_, total_, fps, percentile(50) * 1000.0, percentile(99) * 1000.0);
  return buf;
}

}  // namespace Platform
