#pragma once
// A subsystem that takes part in the frame (physics, rendering, UI, a window backend). The frame
// loop calls every installed module at its step, in installation order; see docs/ARCHITECTURE.md.

namespace host {

class Engine;

class FrameModule {
 public:
  virtual ~FrameModule() = default;
  // Step 1: platform events into Input, focus changes, quit requests.
  virtual void pollEvents(Engine&) {}
  // Step 3: one fixed step of `stepSeconds` of scaled game time.
  virtual void fixedStep(Engine&, float /*stepSeconds*/) {}
  // Step 4, after the first-frame hooks and before the frame updates (the UI event system).
  virtual void beforeUpdates(Engine&) {}
  // Step 8, before any module renders: build what other modules draw (the UI's backdrop).
  virtual void prepareRender(Engine&) {}
  // Step 8: draw the frame, then the debug GUI.
  virtual void render(Engine&) {}
  // Step 9: show the frame and pace to the target frame rate.
  virtual void present(Engine&) {}
  // The engine is going away; release what the module holds in the scene.
  virtual void shutdown(Engine&) {}
};

}  // namespace host
