#include "host/render/mesh_pass.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "host/node.h"
#include "host/render/frustum.h"
#include "host/render/instance_list.h"
#include "host/render/material.h"
#include "host/render/mesh_filter.h"
#include "host/render/mesh_renderer.h"

namespace host {
namespace {

constexpr GLuint kModelLocation = 2, kNormalMatrixLocation = 6, kColorLocation = 9;

}  // namespace

MeshPass::MeshPass() { glGenBuffers(1, &instanceBuffer_); }

MeshPass::~MeshPass() = default;

void MeshPass::destroy() {
  for (auto& [mesh, gpu] : meshes_) {
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    glDeleteVertexArrays(1, &gpu.vao);
  }
  meshes_.clear();
  glDeleteBuffers(1, &instanceBuffer_);
  instanceBuffer_ = 0;
}

MeshPass::GpuMesh& MeshPass::gpuMesh(const std::shared_ptr<const Mesh>& mesh) {
  GpuMesh& gpu = meshes_[mesh.get()];
  if (gpu.vao) return gpu;
  gpu.source = mesh;
  gpu.serial = ++meshesUploaded_;
  gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vertexBuffer);
  glGenBuffers(1, &gpu.indexBuffer);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
               mesh->vertices.data(), GL_STATIC_DRAW);
  floatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  floatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  // The instance attributes advance once per instance; where they read from is set per batch.
  for (GLuint location = kModelLocation; location <= kColorLocation; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  return gpu;
}

void MeshPass::beginFrame() {
  stats_ = {};
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    glDeleteBuffers(1, &it->second.vertexBuffer);
    glDeleteBuffers(1, &it->second.indexBuffer);
    glDeleteVertexArrays(1, &it->second.vao);
    it = meshes_.erase(it);
  }
}

bool MeshPass::sameBatch(const Item& a, const Item& b) {
  return a.program == b.program && a.mesh == b.mesh && a.mirrored == b.mirrored &&
         (a.material == b.material || a.material->floats() == b.material->floats());
}

bool MeshPass::batchBefore(const Item& a, const Item& b) {
  if (a.program != b.program) return a.program->serial < b.program->serial;
  if (a.mesh != b.mesh) return a.mesh->serial < b.mesh->serial;
  if (a.mirrored != b.mirrored) return b.mirrored;
  if (a.material != b.material && a.material->floats() != b.material->floats())
    return a.material->floats() < b.material->floats();
  if (a.depth != b.depth) return a.depth < b.depth;
  return a.order < b.order;
}

// GL state is only set when it changes from one batch to the next; the pass starts from nothing
// known, since other passes (the UI, the debug GUI) run in between.
void MeshPass::draw(const Uniforms& uniforms, bool translucent, GlProgramCache& programs) {
  const Frustum view(uniforms.viewProjection);
  items_.clear();
  for (MeshRenderer* renderer : InstanceList<MeshRenderer>::all()) {
    if (!renderer->isActiveAndEnabled()) continue;
    const MeshFilter* filter = renderer->node().getComponent<MeshFilter>();
    if (!filter) continue;
    const Material& material = renderer->drawnMaterial();
    if ((material.color().a < 1.0f) != translucent) continue;
    GlProgram* program = programs.get(material.shader());
    if (!program) continue;
    const std::shared_ptr<const Mesh>& mesh = filter->sharedMesh();
    const Mat4& model = renderer->node().localToWorld();
    const Bounds box = transformedBounds(mesh->bounds, model);
    if (!view.mayShow(box)) {
      ++stats_.culled;
      continue;
    }
    const glm::mat3 linear(model);
    items_.push_back({program, &gpuMesh(mesh), &material, glm::determinant(linear) < 0,
                      static_cast<std::uint32_t>(items_.size()),
                      (uniforms.viewProjection * Vec4(box.center, 1)).w, glm::length(box.extents),
                      {model, glm::transpose(glm::inverse(linear)), material.color()}});
  }
  if (items_.empty()) return;
  // std::sort, not std::stable_sort: the stable one takes a scratch buffer from the heap every call.
  if (!translucent) std::sort(items_.begin(), items_.end(), batchBefore);
  batches_.clear();
  for (std::size_t first = 0; first < items_.size();) {
    Batch batch{first, first + 1, items_[first].size};
    if (instancing_)
      for (; batch.end < items_.size() && sameBatch(items_[first], items_[batch.end]); ++batch.end)
        batch.size = std::max(batch.size, items_[batch.end].size);
    batches_.push_back(batch);
    first = batch.end;
  }
  if (!translucent)
    std::sort(batches_.begin(), batches_.end(),
              [](const Batch& a, const Batch& b) { return a.size != b.size ? a.size < b.size : a.first < b.first; });

  instances_.clear();
  for (const Item& item : items_) instances_.push_back(item.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);

  passPrograms_.clear();
  GlProgram* boundProgram = nullptr;
  bool mirrored = false;
  glFrontFace(GL_CCW);
  for (const auto& [first, end, size] : batches_) {
    const Item& batch = items_[first];
    if (batch.mirrored != mirrored) glFrontFace((mirrored = batch.mirrored) ? GL_CW : GL_CCW);
    GlProgram& p = *batch.program;
    if (&p != boundProgram) {
      glUseProgram(p.id());
      boundProgram = &p;
      if (std::find(passPrograms_.begin(), passPrograms_.end(), &p) == passPrograms_.end()) {
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(uniforms.viewProjection));
        glUniform3fv(p.lightDirection, 1, glm::value_ptr(uniforms.lightDirection));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(uniforms.lightColor));
        glUniform3fv(p.ambientColor, 1, glm::value_ptr(uniforms.ambient));
        glUniform3fv(p.cameraPosition, 1, glm::value_ptr(uniforms.eye));
        glUniform1f(p.time, uniforms.time);
        passPrograms_.push_back(&p);
      }
    }
    for (const auto& [name, value] : batch.material->floats()) glUniform1f(p.uniform(name), value);
    glBindVertexArray(batch.mesh->vao);
    const std::size_t base = first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
      floatAttribute(kModelLocation + column, 4, sizeof(Instance),
                     base + offsetof(Instance, model) + column * sizeof(Vec4));
    for (GLuint column = 0; column < 3; ++column)
      floatAttribute(kNormalMatrixLocation + column, 3, sizeof(Instance),
                     base + offsetof(Instance, normalMatrix) + column * sizeof(Vec3));
    floatAttribute(kColorLocation, 4, sizeof(Instance), base + offsetof(Instance, color));
    const auto count = static_cast<GLsizei>(end - first);
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats_.drawCalls;
    stats_.drawn += count;
    stats_.triangles += count * (batch.mesh->indexCount / 3);
  }
  if (mirrored) glFrontFace(GL_CCW);
}

}  // namespace host
