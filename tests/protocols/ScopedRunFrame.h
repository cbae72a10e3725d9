#pragma once

#include "protocols/RunFrame.h"

// A run frame installed for the scope of a test; the previous one comes back.
class ScopedRunFrame {
 public:
  ScopedRunFrame() : previous_(InstallRunFrame(&frame_)) {}
  ~ScopedRunFrame() { InstallRunFrame(previous_); }
  ScopedRunFrame(const ScopedRunFrame&) = delete;
  ScopedRunFrame& operator=(const ScopedRunFrame&) = delete;

  RunFrame& operator*() { return frame_; }
  RunFrame* operator->() { return &frame_; }

 private:
  RunFrame frame_;
  RunFrame* previous_;
};
