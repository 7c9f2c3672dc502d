#pragma once
// A built-in player for `--autoplay`: it presses to leave the start screen, holds the pointer only
// when the piece will land on a board, and accepts the continue on the retry screen. It reads the
// stage (the boards under the drop point) and plays through the same pointer input as a person.

#include "host/frame_module.h"
#include "host/math.h"
#include "host/object.h"

namespace host {
class Node;
}

namespace game {

class SceneKeeper;

class AutoPlayer final : public host::FrameModule {
 public:
  // Where it presses when it wants to place: the middle of the screen, clear of every button.
  void pollEvents(host::Engine& engine) override;

 private:
  // True when a board will be under the drop point when the ray of a placing started now is cast.
  bool boardAhead(host::Engine& engine);
  void tap(host::Engine& engine, host::Vec2 at);
  // The scene's UI root, stage and player, looked up again only once they are gone: a walk of
  // the whole tree every frame would cost more than the rest of the player.
  host::Node* uiRoot(host::Engine& engine);
  host::Node* tagged(host::Engine& engine, host::Ref<host::Node>& cache, const char* tag);

  bool pressed_ = false;
  int cooldown_ = 0;  // frames to wait before the next press, so a press is always seen released
  host::Ref<SceneKeeper> keeper_;
  host::Ref<host::Node> stage_;
  host::Ref<host::Node> player_;
};

}  // namespace game
