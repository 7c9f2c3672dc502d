#include "game/play/riding_piece.h"

#include "host/engine.h"
#include "host/physics/rigidbody.h"

namespace game {

host::Sequence RideOnceAtRest(host::NodeRef piece) {
  const host::Ref<host::Rigidbody> body = piece ? piece->getComponent<host::Rigidbody>() : nullptr;
  float stillFor = 0;
  while (body && !body->isKinematic()) {
    const bool still =
        glm::length(body->velocity()) < kRestingSpeed && glm::length(body->angularVelocity()) < kRestingTurn;
    stillFor = still ? stillFor + host::Engine::current().clock().deltaTime() : 0;
    if (stillFor >= kRestingSeconds) {
      body->setKinematic(true);
      co_return;
    }
    co_yield host::nextFrame;
  }
}

}  // namespace game
