#pragma once
// The game's one point of contact with the pointer (first finger, or the left mouse button). Every
// frame it tracks how long the pointer has been held and where presses began and ended, and starts
// the touch feedback effects at each press. Other code asks it, at any time during a frame, whether
// a gesture happened in this frame; the tests have no side effects.
//
// One registered instance survives scene loads; a later copy destroys its own node at creation.
// Reach it as InputSetting::Instance(). Positions are screen pixels (origin bottom left, z = 0), the
// coordinates of the screen-space UI.

#include <cstdint>

#include "game/singleton.h"
#include "host/component.h"
#include "host/math.h"
#include "host/node.h"
#include "host/sequence.h"

namespace game {

class InputSetting final : public host::Component, public Singleton<InputSetting> {
 public:
  // The feedback shown at a press. Image and Particle both show the plain image effect.
  enum class EffectType : std::int32_t { None = 0, Image = 1, Particle = 2 };

  // Designer-set: the square that grows and fades where a press begins.
  EffectType tapEffectType = EffectType::None;
  // Designer-set: the square that follows the pointer while it is held.
  EffectType trailEffectType = EffectType::None;

  // Seconds of scaled game time the pointer has been held, counting the press frame and the
  // release frame; 0 from the first frame with the pointer neither held nor released.
  float waitTime() const { return waitTime_; }
  // Where the last press began, and where it ended.
  host::Vec3 pushPosition() const { return pushPosition_; }
  host::Vec3 releasePosition() const { return releasePosition_; }
  // The pointer position after the previous frame's updates.
  host::Vec3 prePosition() const { return prePosition_; }
  // Presses seen so far, this frame's included: a press that began after a moment finds the
  // count above the one read at that moment.
  std::uint64_t pressCount() const { return pressCount_; }

  // --- Gestures of this frame ---------------------------------------------------------------
  // `target` none asks whether the press or hold is off every UI control. The UI selection is the
  // event system's selected node, set by the press of this frame (sequences and late updates see
  // this frame's selection); it changes only with presses.

  // The pointer went down in this frame and the press selected `target`.
  bool TapInput(const host::Node* target = nullptr) const;
  // The pointer came up in this frame after a hold of more than 1.5 s that selected `target`,
  // wherever it was lifted.
  bool LongTapInput(const host::Node* target = nullptr) const;
  // The pointer is held (from the press frame up to, not including, the release frame) and the
  // press selected `target`.
  bool DrugInput(const host::Node* target = nullptr) const;
  // The pointer went down in this frame and the main camera's ray through it strikes `target`'s
  // collider first (the nearest hit's own collider node; no length limit). False for none.
  bool TouchInput(const host::Node* target) const;
  // The pointer is held but was not pressed in this frame, moved more than 30 pixels since the
  // previous frame, and the ray as in TouchInput strikes `target`'s collider first. False for none.
  bool GlideInput(const host::Node* target) const;
  // On release: (releasePosition - pushPosition) / waitTime, in pixels per second; (0, 0, 0) in every
  // other frame, and also while waitTime is 0 (the game clock stood still through the press).
  host::Vec3 FlickInput() const;
  // While held, except in the press frame: the pointer's movement since the previous frame, in
  // pixels; otherwise (0, 0, 0).
  host::Vec3 SwipeInput() const;

  std::string_view typeName() const override { return "InputSetting"; }
  void describeFields(host::FieldVisitor& v) override;
  void onCreate() override;
  void onUpdate() override;
  void onLateUpdate() override;

 private:
  // A white square at the press point that grows to twice its size and fades out over 0.25 s of
  // game time, then goes; nothing for None. Started at every press.
  host::Sequence TapEffect(EffectType effectType);
  // A white square that follows the pointer until it is released, then goes; nothing for None.
  host::Sequence TrailEffect(EffectType effectType);

  // A hold longer than this many seconds is a long tap.
  static constexpr float kLongTapSeconds = 1.5f;
  // A glide moves the pointer more than this many pixels in one frame.
  static constexpr float kGlidePixelsPerFrame = 30.0f;

  float waitTime_ = 0;
  host::Vec3 pushPosition_{0, 0, 0};
  host::Vec3 releasePosition_{0, 0, 0};
  host::Vec3 prePosition_{0, 0, 0};
  std::uint64_t pressCount_ = 0;
};

}  // namespace game
