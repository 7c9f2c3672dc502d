#include "host/render/light.h"

#include "host/field_visitor.h"
#include "host/node.h"
#include "host/render/instance_list.h"

namespace host {

Light::Light() { InstanceList<Light>::join(this); }
Light::~Light() { InstanceList<Light>::leave(this); }

void Light::describeFields(FieldVisitor& v) {
  v.field("color", color_);
  v.field("intensity", intensity_);
  v.field("ambientColor", ambientColor_);
}

Light* Light::main() {
  for (Light* light : InstanceList<Light>::all())
    if (light->isActiveAndEnabled()) return light;
  return nullptr;
}

Vec3 Light::direction() const { return glm::normalize(node().forward()); }

}  // namespace host
