#pragma once
// The offscreen surface is a pbuffer, whose swap is a no-op and flushes nothing: unbounded, the
// software renderer would queue every frame's work and memory (about 2 MB a frame of the game).
// Instead of finishing each frame, afterSwap hands the frame to the renderer's threads and waits
// for the one before it: one frame is drawn while the next is built, and no more queue up.
// Belongs to the render context: call both with it current.

#include "host/render/gl.h"

namespace host {

class FramesInFlightLimit {
 public:
  FramesInFlightLimit() = default;
  FramesInFlightLimit(const FramesInFlightLimit&) = delete;
  FramesInFlightLimit& operator=(const FramesInFlightLimit&) = delete;

  void afterSwap() {
    GLsync thisFrameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    drain();
    previousFrameDone_ = thisFrameDone;
  }

  // Waits for the frame still in flight, if any (before the context goes).
  void drain() {
    if (!previousFrameDone_) return;
    waitForAndDelete(previousFrameDone_, "the previous offscreen frame");
    previousFrameDone_ = nullptr;
  }

 private:
  GLsync previousFrameDone_ = nullptr;  // signalled when the last frame is fully drawn
};

}  // namespace host
