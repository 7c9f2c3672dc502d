#include "host/render/mesh_renderer.h"

#include <map>
#include <tuple>

#include "host/field_visitor.h"
#include "host/node.h"
#include "host/render/instance_list.h"
#include "host/render/mesh_filter.h"

namespace host {
namespace {

// Renderers with equal settings share a material, as copies of one template do.
std::shared_ptr<const Material> sharedMaterialFor(const std::string& shaderPath, Color color, float rim) {
  using Key = std::tuple<std::string, float, float, float, float, float>;
  struct MaterialCache {
    std::map<Key, std::weak_ptr<const Material>> byKey;
  };
  auto& cache = Engine::current().runState().get<MaterialCache>().byKey;
  const Key key{shaderPath, color.r, color.g, color.b, color.a, rim};
  if (auto alive = cache[key].lock()) return alive;
  auto material = std::make_shared<Material>(loadShader(shaderPath), color);
  material->setFloat("uRim", rim);
  cache[key] = material;
  return material;
}

}  // namespace

MeshRenderer::MeshRenderer() { InstanceList<MeshRenderer>::join(this); }
MeshRenderer::~MeshRenderer() { InstanceList<MeshRenderer>::leave(this); }

void MeshRenderer::describeFields(FieldVisitor& v) {
  v.field("color", color_);
  v.field("shader", shaderPath_);
  v.field("rim", rim_);
  v.field("castShadow", castShadow_);
  v.field("receiveShadow", receiveShadow_);
  shared_.reset();
}

const Material& MeshRenderer::sharedMaterial() const {
  if (!shared_) shared_ = sharedMaterialFor(shaderPath_, color_, rim_);
  return *shared_;
}

Material& MeshRenderer::material() {
  if (!own_) own_ = std::make_unique<Material>(sharedMaterial());
  return *own_;
}

Bounds MeshRenderer::bounds() const {
  const MeshFilter* filter = node().getComponent<MeshFilter>();
  if (!filter) return Bounds{node().position(), {0, 0, 0}};
  return transformedBounds(filter->localBounds(), node().localToWorld());
}

}  // namespace host
