#pragma once
// The first plays' lesson: over the belt, at the drop point, a hand presses and holds in a loop,
// with a short line from the keyword table ("Hold to serve"). PlayManager shows it when a play
// begins until the player has learnt the hold, and dismisses it at the play's first placing; it
// then fades out. Looks only: it catches no touch and logs nothing.

#include <vector>

#include "host/component.h"
#include "host/node.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace game {

class HoldHint final : public host::Component {
 public:
  // One press-and-hold of the hand, seconds of game time: down, held, up, a pause.
  static constexpr float kPressSeconds = 0.3f, kHoldSeconds = 1.2f, kLiftSeconds = 0.3f, kPauseSeconds = 0.4f;
  static constexpr float kFadeSeconds = 0.35f;

  std::string_view typeName() const override { return "HoldHint"; }
  void onCreate() override;
  void onUpdate() override;

  // Shows the hint from the start of its loop, fully opaque, or hides it at once.
  void Show(bool show);
  // Fades a shown hint out; nothing for a hidden or fading one.
  void Dismiss();

 private:
  void Pose(float cycleTime);
  void SetAlpha(float factor);

  // Scene dependencies, bound at creation: the hand ("Hand") and the ring its press spreads ("Press").
  host::NodeRef hand_, press_;
  std::vector<host::Ref<host::Image>> images_;
  std::vector<host::Ref<host::Text>> texts_;
  std::vector<float> imageAlphas_, textAlphas_;  // as designed
  float time_ = 0;
  float fadeLeft_ = -1;  // seconds of the fade-out still to run; negative while not fading
};

}  // namespace game
