#pragma once
// The lit-mesh pass: every active MeshRenderer whose box lies at least partly inside the camera's
// view, in as few draw calls as the scene allows. On Mesa's software renderer each call costs the
// main thread more than the vertices of a small mesh, so renderers that share a program, a mesh, a
// winding and their material's named floats are one instanced draw. An instance carries its model
// matrix, normal matrix and colour as vertex attributes (see shader.h), so materials that differ in
// colour alone still share a draw. Opaque draws are sorted by that key; translucent renderers keep
// their creation order (later ones blend over earlier ones) and only neighbours are merged.
// Steady frames allocate nothing: the lists keep their capacity.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/math.h"
#include "host/render/gl.h"
#include "host/render/gl_program.h"
#include "host/render/primitive_mesh.h"

namespace host {

class Material;
class MeshRenderer;

// What one frame's mesh passes did, for tests and benchmarks.
struct MeshPassStats {
  int drawCalls = 0;  // glDraw* calls of mesh batches
  int drawn = 0;      // renderers drawn
  int culled = 0;     // active renderers left out because their box is outside the view
  int triangles = 0;  // of the renderers drawn, before back faces are culled
};

class MeshPass {
 public:
  // The uniforms every draw of a pass shares; each program gets them once per pass.
  struct Uniforms {
    Mat4 viewProjection;
    Vec3 lightDirection, lightColor, ambient, eye;
    float time = 0;  // scaled game time in seconds, for shaders that animate by themselves (the dissolve)
  };

  MeshPass();  // needs the GL context
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  // Off: one draw per renderer, in the same order and with the same shaders (for tests that
  // compare the two).
  void setInstancing(bool on) { instancing_ = on; }

  void beginFrame();  // zeroes the stats and frees the buffers of meshes nothing holds any more
  void draw(const Uniforms& uniforms, bool translucent, GlProgramCache& programs);
  const MeshPassStats& stats() const { return stats_; }
  // Frees every GL object while the context still exists.
  void destroy();

 private:
  struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    std::uint32_t serial = 0;  // upload order, for a sort that is the same in every run (see GlProgram::serial)
    std::weak_ptr<const Mesh> source;  // expired: the mesh is gone and its buffers can go too
  };
  // Per-instance attributes, locations 2-5 (model), 6-8 (normal matrix), 9 (colour).
  struct Instance {
    Mat4 model;
    glm::mat3 normalMatrix;
    Color color;
  };
  struct Item {
    GlProgram* program;
    const GpuMesh* mesh;
    const Material* material;
    bool mirrored;  // a mirroring scale: front faces wind the other way
    std::uint32_t order;  // place in the renderer list: the last key, so the sort needs no stable pass
    float depth;          // of the box centre along the view
    float size;           // half the diagonal of the world box
    Instance instance;
  };
  struct Batch {
    std::size_t first, end;  // items [first, end)
    float size;              // of its largest item
  };

  GpuMesh& gpuMesh(const std::shared_ptr<const Mesh>& mesh);
  static bool sameBatch(const Item& a, const Item& b);
  static bool batchBefore(const Item& a, const Item& b);

  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::vector<Item> items_;
  std::vector<Batch> batches_;
  std::vector<Instance> instances_;
  std::vector<GlProgram*> passPrograms_;  // the programs given this pass's shared uniforms
  std::uint32_t meshesUploaded_ = 0;
  GLuint instanceBuffer_ = 0;
  bool instancing_ = true;
  MeshPassStats stats_;
};

}  // namespace host
