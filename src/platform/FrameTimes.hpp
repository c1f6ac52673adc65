// Frame durations of a run, for the summary that --stats prints at exit:
// frames per second and the median and 99th percentile frame time. Room for
// the samples is reserved up front, so recording a frame allocates nothing
// until the reserve is full (after that every 2nd sample is kept, which keeps
// the percentiles of a long run honest without growing without bound).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Platform {

class FrameTimes {
 public:
  explicit FrameTimes(size_t reserve = 1 << 20);
  void record(double seconds);
  size_t frames() const { return frames_; }
  double totalSeconds() const { return total_; }
  // Percentile (0..100) of the kept samples, in seconds; 0 with none.
  double percentile(double p) const;
  // "N frames in S s: F frames per second; frame time median M ms, 99th
  // percentile P ms".
  std::string summary() const;

 private:
  std::vector<double> samples_;
  size_t capacity_;
  size_t frames_ = 0;
  size_t stride_ = 1;  // keep every stride_-th sample
  double total_ = 0;
};

}  // namespace Platform
