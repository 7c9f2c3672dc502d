#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "host/node.h"
#include "host/render/camera.h"
#include "test_support.h"

namespace {

class CameraTest : public testing::Test {
 protected:
  CameraTest() { h.engine.app().setScreenSize(540, 960); }
  host::Camera& camera(const std::string& name = "Camera", const std::string& tag = "MainCamera") {
    host::Node& node = h.engine.scene().createNode(name);
    node.setTag(tag);
    return node.addComponent<host::Camera>();
  }
  test::HeadlessEngine h;
};

void expectNear(host::Vec3 actual, host::Vec3 expected, float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "axis " << i;
}

TEST_F(CameraTest, RayThroughTheScreenCentreRunsAlongTheCameraForward) {
  host::Camera& cam = camera();
  cam.node().setPosition({1, 2, -5});
  cam.node().setEulerAngles({30, 40, 0});
  const host::Ray ray = cam.screenPointToRay({270, 480});
  expectNear(ray.direction, cam.node().forward());
  // It starts on the near plane, straight ahead of the camera.
  expectNear(ray.origin, cam.node().position() + cam.node().forward() * cam.nearClip());
}

TEST_F(CameraTest, RayThroughACornerRunsAlongTheFrustumEdge) {
  host::Camera& cam = camera();
  cam.node().setPosition({0, 0, -10});
  // Bottom-left pixel corner (origin bottom left): half the vertical field of view down, and the
  // matching horizontal angle to the left, in the camera's own axes (+X right, +Y up, +Z ahead).
  const float tanHalf = std::tan(glm::radians(cam.fieldOfView() / 2));
  const host::Vec3 expectedLocal = glm::normalize(host::Vec3{-tanHalf * 540.0f / 960.0f, -tanHalf, 1});
  expectNear(cam.screenPointToRay({0, 0}).direction, expectedLocal);
  const host::Vec3 topRight = cam.screenPointToRay({540, 960}).direction;
  expectNear(topRight, {-expectedLocal.x, -expectedLocal.y, expectedLocal.z});

  // Turned a quarter to the right about Y, the camera looks along +X and its left is +Z.
  cam.node().setEulerAngles({0, 90, 0});
  expectNear(cam.screenPointToRay({0, 0}).direction, {expectedLocal.z, expectedLocal.y, -expectedLocal.x});
}

TEST_F(CameraTest, RayHitsWhatTheProjectionDrawsAtThatPixel) {
  // A world point projected by the view and projection matrices lands on a pixel; the ray through
  // that pixel must pass through the point. This ties the GL matrices to the ray's conventions.
  host::Camera& cam = camera();
  cam.node().setPosition({0.5f, 3, -7});
  cam.node().setEulerAngles({15, -10, 5});
  const host::Vec3 point{-1.2f, 0.4f, 2.5f};
  const host::Vec4 clip = cam.projectionMatrix(540.0f / 960.0f) * cam.viewMatrix() * host::Vec4(point, 1);
  ASSERT_GT(clip.w, 0) << "the point is in front of the camera";
  const host::Vec2 pixel{(clip.x / clip.w * 0.5f + 0.5f) * 540, (clip.y / clip.w * 0.5f + 0.5f) * 960};
  const host::Ray ray = cam.screenPointToRay(pixel);
  const float along = glm::dot(point - ray.origin, ray.direction);
  expectNear(ray.pointAt(along), point, 1e-3f);
}

TEST_F(CameraTest, MainCameraIsTheFirstActiveTaggedOneElseTheFirstActive) {
  host::Camera& untagged = camera("Side", "Untagged");
  EXPECT_EQ(host::Camera::main(), &untagged);
  host::Camera& tagged = camera("Main", "MainCamera");
  EXPECT_EQ(host::Camera::main(), &tagged);
  tagged.node().setActive(false);
  EXPECT_EQ(host::Camera::main(), &untagged);
  untagged.setEnabled(false);
  EXPECT_EQ(host::Camera::main(), nullptr);
  tagged.node().setActive(true);
  h.engine.scene().destroy(tagged.node());
  h.engine.runFrame();
  EXPECT_EQ(host::Camera::main(), nullptr);
}

}  // namespace
