#include "game/character/remote_controller.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/device/extended_system.h"
#include "game/motion/multi_coroutine.h"
#include "host/field_visitor.h"
#include "host/log.h"
#include "host/node.h"
#include "host/physics/colliders.h"
#include "host/physics/physics.h"
#include "host/render/animator.h"
#include "host/render/bounds.h"
#include "host/render/mesh_renderer.h"
#include "host/render/shader.h"
#include "host/text_form.h"

namespace game {
namespace {

using host::Vec3;

// Value names in enumeration order, for the log lines and scene data.
const std::initializer_list<std::string_view> kBoolMotionTypeNames = {"Sample"};
const std::initializer_list<std::string_view> kTriggerMotionTypeNames = {"Sample"};
const std::initializer_list<std::string_view> kRunTypeNames = {"Inturrupt", "Waiting"};
const std::initializer_list<std::string_view> kColliderTypeNames = {"Box", "Sphere", "Capsule"};
const std::initializer_list<std::string_view> kShaderTypeNames = {"Dissolve"};

// The value's name (an animation parameter, a shader file, a log word); its number outside the names.
template <class Enum>
std::string NameOf(Enum value, std::initializer_list<std::string_view> names) {
  return host::enumText(static_cast<std::int32_t>(value), names);
}

// The box the generated shapes are sized from: the mesh size divided by the local scale
// component by component (the collider's own units, which the node's scale multiplies again), at
// the offset of the renderers' world box from the node's world position (no rotation, no scale).
host::Bounds ShapeBounds(host::Node& node) {
  host::Bounds shape = ExtendedSystem::MeshBounds(node);
  const host::Bounds rendered = ExtendedSystem::RendererBounds(node);
  shape.center = rendered.center - node.position();
  shape.setSize(shape.size() / node.localScale());
  return shape;
}

// The overlap probes need the physics module; a run without it has nothing to collide with.
host::Physics* PhysicsOrReport(const host::Node& node) {
  host::Physics* physics = host::Physics::find();
  if (!physics) host::Log::error("RemoteController on " + node.name() + ": no physics installed to probe");
  return physics;
}

host::Sequence RunRoutines(host::Ref<RemoteController> self, RemoteController::RunType runType,
                           std::vector<host::Sequence> enumerators) {
  host::Log::write("RunCoroutines(" + NameOf(runType, kRunTypeNames) + ", " +
                   host::arrayText("Sequence") + ")");
  switch (runType) {
    case RemoteController::RunType::Inturrupt:
      // The routines of a run are stepped by its runner alone, so stopping the runner stops them.
      if (self && self->Status.enumerators) self->stop(self->Status.enumerators->runner);
      break;
    case RemoteController::RunType::Waiting:
      while (self && self->Status.enumerators) co_yield host::nextFrame;
      break;
  }
  if (!self) co_return;
  self->Status.enumerators = RemoteController::RunningRoutines{{}, enumerators.size()};
  const host::SequenceHandle runner = self->start(SystemFunc::MultiCoroutine(std::move(enumerators)));
  // The runner's first pass may itself have started a run that recorded its own runner.
  if (self->Status.enumerators && self->Status.enumerators->runner == host::SequenceHandle{})
    self->Status.enumerators->runner = runner;
  co_yield runner;
  if (self) self->Status.enumerators.reset();
}

}  // namespace

void RemoteController::describeFields(host::FieldVisitor& v) {
  v.group("Setting", [&](host::FieldVisitor& g) { g.enumField("colliderType", Setting.colliderType, kColliderTypeNames); });
}

void RemoteController::onCreate() { _animator = node().getComponent<host::Animator>(); }

void RemoteController::BoolAnimation(BoolMotionType boolMotionType) {
  host::Animator* animator = _animator.get();
  if (animator) animator->setBool(NameOf(Status.boolMotionType, kBoolMotionTypeNames), false);
  Status.boolMotionType = boolMotionType;
  if (animator) animator->setBool(NameOf(Status.boolMotionType, kBoolMotionTypeNames), true);
  if (!animator) host::Log::error("RemoteController on " + node().name() + ": no Animator for BoolAnimation");
}

void RemoteController::TriggerAnimation(TriggerMotionType triggerMotionType) {
  if (host::Animator* animator = _animator.get())
    animator->setTrigger(NameOf(triggerMotionType, kTriggerMotionTypeNames));
  else
    host::Log::error("RemoteController on " + node().name() + ": no Animator for TriggerAnimation");
}

host::Sequence RemoteController::RunCorutines(RunType runType, std::vector<host::Sequence> enumerators) {
  // The sequence may run on another owner and outlive this component: it holds a handle, not `this`.
  return RunRoutines(host::Ref<RemoteController>(this), runType, std::move(enumerators));
}

void RemoteController::GenerateCharacterController() {
  host::Log::write("GenerateCharacterController");
  const host::Bounds shape = ShapeBounds(node());
  auto& controller = node().addComponent<host::CharacterController>();
  controller.setCenter(shape.center);
  controller.setHeight(shape.size().y);
  controller.setRadius(std::max(shape.extents.x, shape.extents.z));
}

void RemoteController::GenerateCollider(ColliderType colliderType) {
  host::Log::write("GenerateCollider(" + NameOf(colliderType, kColliderTypeNames) + ")");
  const host::Bounds shape = ShapeBounds(node());
  const Vec3 size = shape.size(), extents = shape.extents;
  switch (colliderType) {
    case ColliderType::Box: {
      auto& box = node().addComponent<host::BoxCollider>();
      box.setCenter(shape.center);
      box.setSize(size);
      break;
    }
    case ColliderType::Sphere: {
      auto& sphere = node().addComponent<host::SphereCollider>();
      sphere.setCenter(shape.center);
      sphere.setRadius(std::max({extents.x, extents.y, extents.z}));
      break;
    }
    case ColliderType::Capsule: {
      auto& capsule = node().addComponent<host::CapsuleCollider>();
      capsule.setCenter(shape.center);
      // The axis follows the unscaled mesh size; each test that holds overrides the one before.
      const Vec3 mesh = ExtendedSystem::MeshBounds(node()).size();
      if (mesh.x > mesh.y) capsule.setDirection(host::Axis::X);
      if (mesh.y > mesh.z) capsule.setDirection(host::Axis::Y);
      if (mesh.z > mesh.x) capsule.setDirection(host::Axis::Z);
      switch (capsule.direction()) {
        case host::Axis::Z:
          capsule.setHeight(size.z);
          capsule.setRadius(std::max(extents.x, extents.y));
          break;
        case host::Axis::Y:
          capsule.setHeight(size.y);
          capsule.setRadius(std::max(extents.x, extents.z));
          break;
        case host::Axis::X:
          capsule.setHeight(size.x);
          capsule.setRadius(std::max(extents.y, extents.z));
          break;
      }
      break;
    }
  }
}

std::vector<host::Ref<host::Collider>> RemoteController::HitCharacterController() {
  host::Log::write("HitCharacterController");
  const auto* controller = node().getComponent<host::CharacterController>();
  if (!controller) {
    host::Log::error("RemoteController on " + node().name() + ": no CharacterController to probe with");
    return {};
  }
  host::Physics* physics = PhysicsOrReport(node());
  if (!physics) return {};
  const Vec3 middle = node().position() + controller->center();
  const Vec3 half = host::kWorldUp * controller->height() / 2.0f;
  return physics->overlapCapsule(middle - half, middle + half, controller->radius());
}

std::optional<std::vector<host::Ref<host::Collider>>> RemoteController::HitCollider(ColliderType colliderType) {
  host::Log::write("HitCollider(" + NameOf(colliderType, kColliderTypeNames) + ")");
  const host::Collider* collider = nullptr;
  switch (colliderType) {
    case ColliderType::Box:
      collider = node().getComponent<host::BoxCollider>();
      break;
    case ColliderType::Sphere:
      collider = node().getComponent<host::SphereCollider>();
      break;
    case ColliderType::Capsule:
      collider = node().getComponent<host::CapsuleCollider>();
      break;
    default:
      return std::nullopt;
  }
  if (!collider) {
    host::Log::error("RemoteController on " + node().name() + ": no " + NameOf(colliderType, kColliderTypeNames) +
                     " collider to probe with");
    return std::nullopt;
  }
  host::Physics* physics = PhysicsOrReport(node());
  if (!physics) return std::nullopt;
  // Probes are never rotated: the node's world rotation applies neither to centres nor to axes.
  const Vec3 center = node().position() + collider->center();
  const Vec3 scale = node().localScale();
  if (const auto* box = dynamic_cast<const host::BoxCollider*>(collider))
    return physics->overlapBox(center, scale * box->size() / 2.0f);
  if (const auto* sphere = dynamic_cast<const host::SphereCollider*>(collider)) {
    const float largestScale = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return physics->overlapSphere(center, sphere->radius() * largestScale);
  }
  const auto& capsule = static_cast<const host::CapsuleCollider&>(*collider);
  const Vec3 axis = capsule.direction() == host::Axis::X   ? Vec3{1, 0, 0}
                    : capsule.direction() == host::Axis::Y ? Vec3{0, 1, 0}
                                                           : Vec3{0, 0, 1};
  const Vec3 half = axis * capsule.height() / 2.0f;
  return physics->overlapCapsule(center - half, center + half, capsule.radius());
}

void RemoteController::ChangeShader(ShaderType shaderType) {
  const std::string name = NameOf(shaderType, kShaderTypeNames);
  host::Log::write("ChangeShader(" + name + ")");
  const std::shared_ptr<const host::Shader> shader = host::loadShader("Shader/" + name);
  if (!shader) return;  // the loader has reported the missing file; the model keeps its look
  for (host::MeshRenderer* renderer : node().getComponentsInChildren<host::MeshRenderer>())
    renderer->material().setShader(shader);
}

}  // namespace game
