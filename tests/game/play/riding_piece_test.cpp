// A placed piece rides its board once it lies still: it turns kinematic after resting on a board
// that moves every step, as the lanes move theirs, and keeps its place on it from then on. A piece
// that is still moving stays under physics.
#include <gtest/gtest.h>

#include "../../host/physics/physics_fixture.h"
#include "../motion/motion_fixture.h"
#include "game/play/riding_piece.h"

namespace {

using host::Vec3;

struct RidingPiece : test::PhysicsFixture {
  motion_test::Owner& owner = scene.createNode("Owner").addComponent<motion_test::Owner>();
  // A board whose top face is at y = 0.1, and a piece dropped onto it from a little above.
  host::Node& board = boxAt("Board", {0, 0, 0}, {2, 0.2f, 2});
  host::Node& piece = boxAt("Piece", {0, 0.5f, 0}, {0.6f, 0.36f, 0.34f}, &board);
  host::Rigidbody& pieceBody = body(piece);

  host::Node& boxAt(const char* name, Vec3 position, Vec3 size, host::Node* parent = nullptr) {
    host::Node& n = node(name, position, parent);
    box(n, size);
    return n;
  }
  // One frame, with the board carried along the belt first.
  void frameOnTheBelt() {
    board.setPosition(board.position() + Vec3{0, 0, -0.04f});
    frames(1);
  }
};

TEST_F(RidingPiece, TurnsKinematicOnceStillAndThenKeepsItsPlaceOnTheMovingBoard) {
  owner.start(game::RideOnceAtRest(&piece));
  int frame = 0;
  for (; frame < 300 && !pieceBody.isKinematic(); ++frame) frameOnTheBelt();
  ASSERT_TRUE(pieceBody.isKinematic()) << "still dynamic after " << frame << " frames";
  const float seconds = static_cast<float>(frame) * host::Engine::kFixedStep;
  EXPECT_GT(seconds, game::kRestingSeconds + 0.1f) << "the fall and the settling come first";
  EXPECT_LT(seconds, 2.0f);
  EXPECT_NEAR(piece.position().y - board.position().y, 0.1f + 0.18f, 0.01f) << "it rests on the board's top";

  const Vec3 place = piece.localPosition();
  const host::Quat turn = piece.localRotation();
  for (int i = 0; i < 60; ++i) frameOnTheBelt();
  EXPECT_EQ(piece.localPosition(), place);
  EXPECT_EQ(piece.localRotation(), turn);
  EXPECT_NEAR(piece.position().z - board.position().z, place.z, 1e-5f) << "it went along with the board";
}

TEST_F(RidingPiece, APieceStillMovingStaysUnderPhysics) {
  // Tipped over the board's edge, the piece slides and falls for a while: never still for long.
  piece.setPosition({0.95f, 0.5f, 0});
  pieceBody.setVelocity({1.5f, 0, 0});
  owner.start(game::RideOnceAtRest(&piece));
  for (int i = 0; i < 45; ++i) {
    frameOnTheBelt();
    ASSERT_FALSE(pieceBody.isKinematic()) << "frame " << i;
  }
  EXPECT_LT(piece.position().y, board.position().y - 1) << "it fell off, as it would have anyway";
  // The watch ends with the piece: nothing is left to touch it.
  scene.destroy(piece);
  frames(3);
}

}  // namespace
