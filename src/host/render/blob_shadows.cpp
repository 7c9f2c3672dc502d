#include "host/render/blob_shadows.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "host/render/frustum.h"
#include "host/render/instance_list.h"
#include "host/render/mesh_renderer.h"

namespace host {
namespace {

constexpr Vec3 kShade{0.16f, 0.12f, 0.26f};  // a cool tint, carried by each blob (BlobShadow.vert says why)
constexpr float kOpacity = 0.7f;        // at the centre of a caster resting on its receiver
constexpr float kSpread = 1.6f;         // blob radius over the caster's half width (the soft edge lies outside it)
constexpr float kFadeHeights = 3.0f;    // the blob is gone when the caster is this many of its heights above
constexpr float kRestTolerance = 0.02f; // world units a caster may sink into its receiver and still cast on it
constexpr float kMaxShift = 0.35f;      // the light's push, at most this share of the blob's radius

}  // namespace

BlobShadows::BlobShadows() : shader_(loadShader("Shader/BlobShadow")) {
  static constexpr float kCorners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &cornerBuffer_);
  glGenBuffers(1, &blobBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
  floatAttribute(0, 2, 2 * sizeof(float), 0);
  glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_);
  floatAttribute(1, 3, sizeof(Blob), offsetof(Blob, center));
  floatAttribute(2, 2, sizeof(Blob), offsetof(Blob, radii));
  floatAttribute(3, 4, sizeof(Blob), offsetof(Blob, color));
  for (GLuint location = 1; location <= 3; ++location) glVertexAttribDivisor(location, 1);
  glBindVertexArray(0);
}

void BlobShadows::destroy() {
  glDeleteBuffers(1, &cornerBuffer_);
  glDeleteBuffers(1, &blobBuffer_);
  glDeleteVertexArrays(1, &vao_);
  vao_ = cornerBuffer_ = blobBuffer_ = 0;
}

void BlobShadows::draw(const Mat4& viewProjection, Vec3 lightDirection, GlProgramCache& programs) {
  drawn_ = 0;
  receivers_.clear();
  for (const MeshRenderer* r : InstanceList<MeshRenderer>::all())
    if (r->receivesShadow() && r->isActiveAndEnabled()) receivers_.push_back(r->bounds());
  if (receivers_.empty()) return;

  // Across the surface, the way the light travels, per unit of height.
  const Vec2 lean = Vec2(lightDirection.x, lightDirection.z) / std::max(-lightDirection.y, 0.3f);
  const Frustum view(viewProjection);
  blobs_.clear();
  for (const MeshRenderer* caster : InstanceList<MeshRenderer>::all()) {
    if (!caster->castsShadow() || !caster->isActiveAndEnabled()) continue;
    const Bounds box = caster->bounds();
    const Vec3 half = glm::abs(box.extents);
    const float bottom = box.center.y - half.y;
    const Bounds* under = nullptr;
    for (const Bounds& receiver : receivers_) {
      const Vec3 low = glm::min(receiver.min(), receiver.max()), high = glm::max(receiver.min(), receiver.max());
      if (high.y > bottom + kRestTolerance || box.center.x < low.x || box.center.x > high.x ||
          box.center.z < low.z || box.center.z > high.z)
        continue;
      if (!under || high.y > under->center.y + glm::abs(under->extents.y)) under = &receiver;
    }
    if (!under) continue;
    const float top = under->center.y + glm::abs(under->extents.y);
    const float height = std::max(bottom - top, 0.0f);
    const float fade = 1.0f - height / (kFadeHeights * std::max(2.0f * half.y, 1e-3f));
    if (fade <= 0) continue;
    const Vec2 radii = Vec2(half.x, half.z) * kSpread * (1.0f + 0.5f * (1.0f - fade));
    Vec2 shift = lean * (height + half.y);
    const float maxShift = kMaxShift * std::min(radii.x, radii.y);
    if (glm::length(shift) > maxShift) shift *= maxShift / glm::length(shift);
    const Blob blob{{box.center.x + shift.x, top, box.center.z + shift.y}, radii, Vec4(kShade, kOpacity * fade)};
    if (view.mayShow(Bounds{blob.center, {radii.x, 0, radii.y}})) blobs_.push_back(blob);
  }
  if (blobs_.empty()) return;
  GlProgram* p = programs.get(shader_);
  if (!p) return;
  glUseProgram(p->id());
  glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobs_.size() * sizeof(Blob)), blobs_.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(blobs_.size()));
  drawn_ = static_cast<int>(blobs_.size());
}

}  // namespace host
