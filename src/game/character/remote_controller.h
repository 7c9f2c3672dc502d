#pragma once
// RemoteController: one place from which to drive a model node. It switches the model's animation
// by named bool and trigger parameters, runs lists of sequences side by side under a policy
// towards a run already in progress, generates a character controller or a box, sphere or capsule
// collider sized from the model's meshes, probes which colliders overlap those shapes, and swaps
// the shader of all the model's materials.
//
// Scene contract: the node carries an Animator whose bool and trigger parameters are named after
// the BoolMotionType and TriggerMotionType values ("Sample"); shaders load from "Shader/" + the
// ShaderType name ("Shader/Dissolve"). Adding a motion or a shader means adding an enumeration
// value with exactly that name.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/component.h"
#include "host/object.h"
#include "host/sequence.h"

namespace host {
class Animator;
class Collider;
}  // namespace host

namespace game {

class RemoteController final : public host::Component {
 public:
  enum class BoolMotionType : std::int32_t { Sample = 0 };
  enum class TriggerMotionType : std::int32_t { Sample = 0 };
  // How a new run of RunCorutines treats one in progress: Inturrupt stops it, Waiting lets it end first.
  enum class RunType : std::int32_t { Inturrupt = 0, Waiting = 1 };
  enum class ColliderType : std::int32_t { Box = 0, Sphere = 1, Capsule = 2 };
  enum class ShaderType : std::int32_t { Dissolve = 0 };

  // The parallel run in progress: the runner that steps its routines (stopping it stops them all).
  struct RunningRoutines {
    host::SequenceHandle runner;
    std::size_t routineCount = 0;
  };

  struct SettingClass {
    // The designer's collider kind; no operation reads it: callers pass the kind explicitly.
    ColliderType colliderType = ColliderType::Box;
  };

  struct StatusClass {
    // Set when a run starts its parallel runner, cleared when that runner ends; none between runs.
    std::optional<RunningRoutines> enumerators;
    // The bool motion currently switched on.
    BoolMotionType boolMotionType = BoolMotionType::Sample;
    // Kept for designers; no operation writes or reads it.
    TriggerMotionType triggerMotionType = TriggerMotionType::Sample;
  };

  SettingClass Setting;
  StatusClass Status;

  std::string_view typeName() const override { return "RemoteController"; }
  void describeFields(host::FieldVisitor& v) override;
  // Looks up the Animator on the same node.
  void onCreate() override;

  // Switches the current bool motion's parameter off, records `boolMotionType` and switches its
  // parameter on: exactly one bool motion is on at a time (asking for the one already on turns it
  // off and on again in the same call).
  void BoolAnimation(BoolMotionType boolMotionType);
  // Fires the trigger parameter named after `triggerMotionType`; nothing is recorded.
  void TriggerAnimation(TriggerMotionType triggerMotionType);

  // Returns a sequence, for the caller to start, that logs "RunCoroutines(Waiting, Sequence[])"
  // and then, by `runType`: Inturrupt stops the recorded run's runner (its routines stop where
  // they are) and goes on at once; Waiting looks once a frame until no run is recorded; any other
  // value goes on at once. It records the new run, starts on this component a runner that steps
  // all `enumerators` side by side (SystemFunc::MultiCoroutine) and waits for it, then clears the
  // record, also when another run has recorded its own meanwhile.
  host::Sequence RunCorutines(RunType runType, std::vector<host::Sequence> enumerators);

  // Logs "GenerateCharacterController" and adds a CharacterController sized by the mesh box B
  // (below): centre of B, height = B's y size, radius = the larger of B's x and z extents.
  void GenerateCharacterController();
  // Logs "GenerateCollider(Box)" and adds a collider sized by B: a box of B's centre and size; a
  // sphere at B's centre with the largest of B's extents as radius; or a capsule at B's centre
  // along the axis that the node's mesh size picks (x > y: X, then y > z: Y, then z > x: Z, each
  // test overriding the one before; Y when none holds), as long as B along that axis, with the
  // larger of B's other two extents as radius. A value outside the enumeration adds nothing.
  // B: ExtendedSystem::MeshBounds' size divided by the local scale component by component, centred
  // where ExtendedSystem::RendererBounds' centre lies from the node's world position (a world
  // offset: the node's rotation and scale are not applied). Every call adds one more component.
  void GenerateCollider(ColliderType colliderType);

  // Logs "HitCharacterController" and returns every collider that overlaps the capsule through
  // node position + controller centre -+ up x height / 2 with the controller's radius.
  std::vector<host::Ref<host::Collider>> HitCharacterController();
  // Logs "HitCollider(Sphere)" and returns the colliders overlapping the node's collider of that
  // kind, probed unrotated at node position + collider centre: a box of half-extents local scale x
  // size / 2; a sphere of radius x the largest absolute local scale component; a capsule between
  // centre -+ axis x height / 2 with its unscaled radius. None for a value outside the enumeration
  // (and, with an error line, when the node has no collider of that kind).
  std::optional<std::vector<host::Ref<host::Collider>>> HitCollider(ColliderType colliderType);

  // Logs "ChangeShader(Dissolve)", loads "Shader/Dissolve" and sets it on the own material of every
  // MeshRenderer on this node and below it (inactive nodes skipped), so shared materials stay as
  // they are. A shader that cannot be loaded changes nothing.
  void ChangeShader(ShaderType shaderType);

 private:
  host::Ref<host::Animator> _animator;
};

}  // namespace game
