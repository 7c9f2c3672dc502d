#pragma once
// The UI toolkit's frame module. Step 1 and step 4 bring the layout up to date (screen size,
// new rectangles); step 4 then runs the event system before the frame updates; step 8 lays out
// again, fills the UI draw list in hierarchy order and hands it to the renderer's UiPainter when
// there is one. Headless runs have no painter: layout and hit-testing still run every frame, and
// the draw list is built when asked for, so tests can look at what would be drawn.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/frame_module.h"
#include "host/ui/event_system.h"
#include "host/ui/font_library.h"
#include "host/ui/ui_layout.h"
#include "host/ui/ui_mesh_builder.h"
#include "host/ui_draw_list.h"

namespace host {

class Node;
class Scene;

struct UiModuleDef {
  std::filesystem::path fontFile = defaultFontFile();
  GlyphAtlasDef atlas;
};

class UiModule final : public FrameModule, private TextureSource {
 public:
  // Opens the font; throws FontError when it is missing.
  explicit UiModule(UiModuleDef def = {});
  ~UiModule() override;

  void pollEvents(Engine& engine) override;
  void beforeUpdates(Engine& engine) override;
  // Builds both layers' draw lists and hands the backdrop to the painter before the 3D scene draws.
  void prepareRender(Engine& engine) override;
  void render(Engine& engine) override;
  void shutdown(Engine& engine) override;

  // Brings the layout up to date now; the module's steps do this by themselves.
  void updateLayout(Engine& engine);

  EventSystem& eventSystem() { return events_; }
  FontLibrary& fonts() { return fonts_; }
  // What the last render step drew over the scene. Without a painter (headless runs) the last
  // render step's lists are built on the first ask.
  const UiDrawList& drawList();

  // Fills `list` with every active canvas of one layer, in drawing order.
  void buildDrawList(Scene& scene, UiDrawList& list, bool behindScene = false);

  // The screen-pixel centre of the UI node at `path` below a root canvas (each is tried in scene order);
  // none when there is no canvas, no such node, or the node is inactive. Used by pointer scripts ("down @Start/Vibration").
  static std::optional<Vec2> locate(Scene& scene, const std::string& path);

 private:
  TextureId spriteTexture(const std::shared_ptr<const Sprite>& sprite) override;
  TextureId glyphAtlasTexture() override;
  void paintNode(Node& node, UiMeshBuilder& builder);
  // The pressed control that sinks while held, and how far in screen pixels; none without one.
  void findSunkControl();
  void uploadAtlas();
  void buildStaleLists();

  FontLibrary fonts_;
  EventSystem events_;
  UiLayout::Stamp layoutStamp_;
  UiDrawList drawList_;
  UiDrawList backdropList_;
  UiPainter* painter_ = nullptr;
  // The scene whose lists the last render step left to build; null when they are up to date.
  Scene* staleScene_ = nullptr;
  const Node* sunkControl_ = nullptr;
  Vec3 sinkOffset_{0, 0, 0};
  TextureId atlasTexture_ = 0;
  int atlasTextureHeight_ = 0;
  std::map<const Sprite*, std::pair<std::shared_ptr<const Sprite>, TextureId>> spriteTextures_;
};

}  // namespace host
