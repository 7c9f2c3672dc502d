#pragma once
// The scene's directional light: light travels along the node's forward axis. The first active,
// enabled light lights the scene; with none, meshes get a soft light from above and behind the camera.
// Scene data: {"type": "Light", "color": [1, 0.96, 0.9, 1], "intensity": 1, "ambientColor": [...]}

#include "host/component.h"
#include "host/math.h"

namespace host {

class Light final : public Component {
 public:
  Light();
  ~Light() override;
  std::string_view typeName() const override { return "Light"; }
  void describeFields(FieldVisitor& v) override;

  static Light* main();

  Vec3 direction() const;  // unit, the way the light travels
  // Colour times intensity, as the shader receives it.
  Vec3 radiance() const { return Vec3(color_) * intensity_; }
  // The light that reaches surfaces facing away from the light; keeps shadows readable.
  Vec3 ambient() const { return Vec3(ambientColor_); }

 private:
  Color color_{1.0f, 0.96f, 0.9f, 1};
  float intensity_ = 1;
  Color ambientColor_{0.42f, 0.45f, 0.52f, 1};
};

}  // namespace host
