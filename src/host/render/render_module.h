#pragma once
// Draws the frame in windowed and offscreen runs. In the render step: the 3D scene from the main
// camera (lit meshes, then particles as camera-facing quads). As the UI toolkit's painter: the UI
// draw list over the scene, then the particle systems that sit under a UI canvas, in screen
// pixels over the UI. Installed after the window module and before the UI module, so that the
// UI's render step draws over the scene (the UI module finds it as
// `engine.findModule<host::UiPainter>()`). Headless runs have no renderer.

#include <memory>

#include "host/frame_module.h"
#include "host/render/mesh_pass.h"
#include "host/ui_draw_list.h"

namespace host {

class WindowModule;

class RenderModule final : public FrameModule, public UiPainter {
 public:
  // The GL objects and the built-in passes' shaders are made at the first GL call, once the window
  // has finished opening (WindowModule::finishOpening): the scene loads while the window opens.
  explicit RenderModule(WindowModule& window);
  ~RenderModule() override;

  void render(Engine& engine) override;
  // Frees every GL object while the window's context still exists.
  void shutdown(Engine& engine) override;

  // What the mesh passes of the last rendered frame did (draw calls, drawn and culled renderers).
  const MeshPassStats& meshStats() const;
  int shadowsDrawn() const;  // blob shadows of the last rendered frame
  // On by default; off draws each renderer on its own (tests compare the two pictures).
  void setInstancing(bool on);

  TextureId createTexture(int width, int height, const std::uint8_t* pixels, bool alphaOnly) override;
  void updateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* pixels) override;
  void destroyTexture(TextureId id) override;
  void drawUi(const UiDrawList& list) override;
  void setBackdrop(const UiDrawList* list) override { backdrop_ = list; }

 private:
  // The UI list's triangles alone, over whatever is drawn so far.
  // behindScene: on the far plane, depth-tested against the opaque meshes already drawn.
  void drawUiList(const UiDrawList& list, bool behindScene);

  struct State;
  // The state, made with the window open; null after shutdown.
  State* gl();

  WindowModule& window_;  // installed before this module; used until shutdown
  const UiDrawList* backdrop_ = nullptr;
  bool instancing_ = true;
  bool shutDown_ = false;  // GL calls are no longer allowed
  std::unique_ptr<State> state_;  // null until the first GL call
};

}  // namespace host
