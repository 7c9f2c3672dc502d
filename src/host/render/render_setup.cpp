#include "host/render/render_setup.h"

#include "host/component_registry.h"
#include "host/engine.h"
#include "host/render/animator.h"
#include "host/render/camera.h"
#include "host/render/light.h"
#include "host/render/mesh_filter.h"
#include "host/render/mesh_renderer.h"
#include "host/render/particle_system.h"
#include "host/render/render_module.h"

namespace host {

void registerRenderComponents() {
  ComponentRegistry& registry = ComponentRegistry::instance();
  registry.add<Camera>("Camera");
  registry.add<Light>("Light");
  registry.add<MeshFilter>("MeshFilter");
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<ParticleSystem>("ParticleSystem");
  registry.add<Animator>("Animator");
}

void installRenderModules(Engine& engine, WindowConfig config) {
  std::filesystem::path programCacheDir = config.programCacheDir;
  auto& window = static_cast<WindowModule&>(engine.addModule(std::make_unique<WindowModule>(engine, std::move(config))));
  engine.addModule(std::make_unique<RenderModule>(window, std::move(programCacheDir)));
}

}  // namespace host
