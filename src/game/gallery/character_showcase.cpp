#include "game/gallery/character_showcase.h"

#include "game/character/remote_controller.h"
#include "game/gallery/collider_wireframe.h"
#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/log.h"
#include "host/physics/colliders.h"
#include "host/render/mesh_renderer.h"
#include "host/ui/text.h"

namespace game {

void CharacterShowcase::describeFields(host::FieldVisitor& v) {
  v.enumField("collider", collider_, {"Box", "Sphere", "Capsule"});
  v.field("wireframeColor", wireframeColor_);
  v.field("label", label_);
}

void CharacterShowcase::onFirstFrame() {
  auto* controller = node().getComponent<RemoteController>();
  if (!controller) {
    host::Log::error("CharacterShowcase on " + node().name() + ": no RemoteController to show");
    return;
  }
  controller->BoolAnimation(RemoteController::BoolMotionType::Sample);
  controller->GenerateCollider(static_cast<RemoteController::ColliderType>(collider_));
  // The generated collider is the node's newest component.
  if (const auto* collider = dynamic_cast<const host::Collider*>(node().components().back().get()))
    BuildColliderWireframe(*collider, {.color = wireframeColor_});
  showShader();
}

void CharacterShowcase::onUpdate() {
  if (host::Engine::current().input().backKeyDown()) swapShader();
}

void CharacterShowcase::swapShader() {
  auto* controller = node().getComponent<RemoteController>();
  if (!controller) return;
  dissolved_ = !dissolved_;
  if (dissolved_) {
    controller->ChangeShader(RemoteController::ShaderType::Dissolve);
  } else {
    // Back to what each renderer's designer settings draw with.
    for (host::MeshRenderer* renderer : node().getComponentsInChildren<host::MeshRenderer>())
      renderer->material().setShader(renderer->sharedMaterial().shader());
  }
  showShader();
}

void CharacterShowcase::showShader() {
  if (label_.empty()) return;
  host::Node* label = node().scene()->findByName(label_);
  if (auto* text = label ? label->getComponent<host::Text>() : nullptr)
    text->setText(std::string("RemoteController\n") + (dissolved_ ? "Dissolve" : "Standard") + " (Esc swaps)");
}

}  // namespace game
