#pragma once
// A headless engine with the physics module installed, stepping exactly one fixed step per frame,
// and builders for the bodies and colliders the physics tests put in it.

#include <gtest/gtest.h>

#include <string>

#include "host/physics/colliders.h"
#include "host/physics/physics.h"
#include "host/physics/rigidbody.h"
#include "test_support.h"

namespace test {

inline void expectNear(host::Vec3 actual, host::Vec3 expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

struct PhysicsFixture : ::testing::Test {
  HeadlessEngine h{host::Engine::kFixedStep};
  host::Scene& scene = h.engine.scene();
  host::Physics& physics = host::Physics::install(h.engine);

  host::Node& node(const std::string& name, host::Vec3 position, host::Node* parent = nullptr) {
    host::Node& n = scene.createNode(name, parent);
    n.setPosition(position);
    return n;
  }
  host::BoxCollider& box(host::Node& n, host::Vec3 size) {
    auto& c = n.addComponent<host::BoxCollider>();
    c.setSize(size);
    return c;
  }
  // A static floor whose top face is at y = 0.
  host::Node& ground() {
    host::Node& n = node("Ground", {0, -0.5f, 0});
    box(n, {40, 1, 40});
    return n;
  }
  host::Rigidbody& body(host::Node& n, bool kinematic = false) {
    auto& b = n.addComponent<host::Rigidbody>();
    b.setKinematic(kinematic);
    return b;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) h.engine.runFrame();
  }
  // The collider node's name the ray strikes first, or "" when it strikes nothing.
  std::string struck(host::Vec3 origin, host::Vec3 direction, float maxDistance = host::Physics::kInfinity) {
    const auto hit = physics.raycast(origin, direction, maxDistance);
    return hit ? hit->colliderNode->name() : "";
  }
};

}  // namespace test
