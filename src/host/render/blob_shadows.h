#pragma once
// Soft blob shadows: under each active MeshRenderer marked "castShadow", a dark ellipse with a
// soft edge on the top face of the highest "receiveShadow" renderer below it, the size of the
// caster's box across, pushed a little away from the light and fading as the caster rises. A
// caster with no receiver under its centre casts nothing. All blobs are one instanced draw of a
// quad, after the opaque meshes: depth-tested (what stands on the surface hides its own blob),
// blended, without depth writes. Receivers are taken as flat and level: the blob lies at the top
// of their world box.
//
// Cheaper on the software renderer than a shadow map: no second pass over the casters' vertices
// and no shadow lookups in every lit pixel, only the blobs' few pixels.

#include <memory>
#include <vector>

#include "host/math.h"
#include "host/render/bounds.h"
#include "host/render/gl.h"
#include "host/render/gl_program.h"

namespace host {

class BlobShadows {
 public:
  BlobShadows();  // needs the GL context
  BlobShadows(const BlobShadows&) = delete;
  BlobShadows& operator=(const BlobShadows&) = delete;

  // lightDirection: unit, the way the light travels.
  void draw(const Mat4& viewProjection, Vec3 lightDirection, GlProgramCache& programs);
  int drawn() const { return drawn_; }  // blobs of the last draw
  void destroy();

 private:
  struct Blob {
    Vec3 center;    // on the receiver's top face
    Vec2 radii;     // half widths along world x and z
    Vec4 color;     // the shade, and its opacity at the centre
  };

  std::shared_ptr<const Shader> shader_;
  std::vector<Bounds> receivers_;
  std::vector<Blob> blobs_;
  GLuint vao_ = 0, cornerBuffer_ = 0, blobBuffer_ = 0;
  int drawn_ = 0;
};

}  // namespace host
