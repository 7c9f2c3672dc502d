// The motion gallery scene as `sushi --scene Gallery` runs it (headless): one labelled showcase per
// motion type, entrances that replay, the character's generated collider and its wireframe, and
// the back key swapping the character's shader.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/session.h"
#include "game/gallery/character_showcase.h"
#include "game/gallery/motion_showcase.h"
#include "game/gallery/world_label.h"
#include "game/motion/object_activate.h"
#include "game/motion/object_standby.h"
#include "game/motion/ui_activate.h"
#include "game/motion/ui_standby.h"
#include "host/log.h"
#include "host/physics/colliders.h"
#include "host/render/animator.h"
#include "host/render/mesh_renderer.h"
#include "host/ui/text.h"
#include "test_support.h"

namespace {

// Each test runs the Gallery scene headless at a fixed 0.1 s step and judges it from outside, by
// the nodes in the scene and the lines in the log. A GallerySession bundles what one run needs:
// the options, an optional pointer script written to a temporary file, a log capture and the
// session. frames() is the only thing that moves time on, so a test's frame count decides which
// point of a motion loop or script it sees. Nodes are read between frames, after the last
// runFrame() has returned.
struct GallerySession {
  explicit GallerySession(const std::string& pointerScript = {}) : session(options(pointerScript)) {}
  app::RunOptions options(const std::string& pointerScript) {
    app::RunOptions o;
    o.engine.mode = host::RunMode::Headless;
    o.engine.fixedDelta = 0.1f;
    o.sceneName = "Gallery";
    o.log = true;
    if (!pointerScript.empty()) o.inputScript = dir.write("script.txt", pointerScript);
    return o;
  }
  // The log switch is static and outlives this object, so it is turned off here to keep logging
  // from carrying over into later tests in the same process.
  ~GallerySession() { host::Log::setEnabled(false); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) session.engine().runFrame();
  }
  host::Scene& scene() { return session.engine().scene(); }

  // The order of these three matters: options() writes the script into dir while session is being
  // initialised, and log has to be capturing before the session produces its first lines.
  test::TempDir dir;
  host::LogCapture log;
  app::Session session;
};

// UI tiles carry their label; a scene node "Object Kind" is followed by the canvas label "Label Kind".
const host::Text* LabelOf(host::Scene& scene, host::Node& showcaseNode) {
  // A "Label" child wins over the lookup by name. The result may be null, and callers have to
  // check it.
  if (host::Node* child = showcaseNode.child("Label")) return child->getComponent<host::Text>();
  const std::string prefix = "Object ";
  if (!showcaseNode.name().starts_with(prefix)) return nullptr;
  // "Object ScaleY" loses its 7-character prefix and is looked up as "Label ScaleY". The
  // WorldLabel check below rejects a node that merely has a matching name.
  host::Node* label = scene.findByName("Label " + showcaseNode.name().substr(prefix.size()));
  return label && label->getComponent<game::WorldLabel>() ? label->getComponent<host::Text>() : nullptr;
}

TEST(GalleryScene, ShowsEveryTypeOfTheFourMotionsOnceEachLabelledWithItsCaption) {
  GallerySession g;
  g.frames(2);
  std::map<std::string, int> shown;
  for (host::Node* node : g.scene().allNodes()) {
    const auto* showcase = node->getComponent<game::MotionShowcase>();
    if (!showcase) continue;
    // Counting by caption rather than collecting a set lets a type that is shown twice fail the
    // check for exactly one.
    ++shown[showcase->caption()];
    const host::Text* label = LabelOf(g.scene(), *node);
    ASSERT_NE(label, nullptr) << showcase->caption();
    EXPECT_EQ(label->text(), showcase->caption());
  }
  // Captions have the form motion, line break, type name. Looking up a missing one through
  // operator[] inserts it with count 0, so it fails the comparison with 1 instead of being passed
  // over.
  auto expectAll = [&](const char* motion, auto names) {
    for (std::string_view kind : names)
      EXPECT_EQ(shown[std::string(motion) + "\n" + std::string(kind)], 1) << motion << " " << kind;
  };
  expectAll("ObjectStandby", game::SystemFunc::kObjectStandbyTypeNames);
  expectAll("ObjectActivate", game::SystemFunc::kObjectActivateTypeNames);
  expectAll("UiStandby", game::SystemFunc::kUiStandbyTypeNames);
  expectAll("UiActivate", game::SystemFunc::kUiActivateTypeNames);
  // The loops above prove that every listed type is there; the total of 25 proves that there is no
  // other caption besides them.
  EXPECT_EQ(shown.size(), 6u + 4u + 5u + 10u);
}

TEST(GalleryScene, EntrancesAndExitsReplayInALoop) {
  GallerySession g;
  // An appear and an exit of pi/2 s each with 0.6 s pauses: a full loop takes about 4.3 s.
  g.frames(50);
  // Compares whole log lines, not parts of them. The 50 frames cover 5.0 s: the first appear
  // starts at once, the exit after about 2.2 s and the second appear after about 4.3 s, while the
  // second exit would come only at about 6.5 s. That gives two True lines and one False line.
  const auto count = [&](const char* line) { return std::count(g.log.lines().begin(), g.log.lines().end(), line); };
  EXPECT_EQ(count("ObjectActivate(Target (Node), True, ScaleY)"), 2);
  EXPECT_EQ(count("ObjectActivate(Target (Node), False, ScaleY)"), 1);
  EXPECT_EQ(count("UiActivate(Target (Node), True, Rotate)"), 2);
  EXPECT_EQ(count("UiActivate(Target (Node), False, Rotate)"), 1);
}

TEST(GalleryScene, TheCharacterGetsACapsuleDrawnAsAWireframeAndTheBackKeySwapsItsShader) {
  // Script frames count from 0: the first two calls run frames 0 and 1, so the key press in frame
  // 3 is still ahead when the starting state is checked.
  GallerySession g("3 key back\n6 key back\n");
  g.frames(2);
  host::Node* character = g.scene().findByName("Character");
  ASSERT_NE(character, nullptr);
  const auto* capsule = character->getComponent<host::CapsuleCollider>();
  ASSERT_NE(capsule, nullptr) << "generated before the first frame";
  EXPECT_TRUE(g.log.contains("GenerateCollider(Capsule)"));
  EXPECT_EQ(capsule->direction(), host::Axis::Y);
  EXPECT_TRUE(character->getComponent<host::Animator>()->getBool("Sample"));
  host::Node* wireframe = g.scene().findByName("Character Collider");
  ASSERT_NE(wireframe, nullptr);
  EXPECT_GT(wireframe->children().size(), 50u);
  EXPECT_EQ(wireframe->position(), character->position());

  // Joins the shader path of each renderer under the character, with a space after each, so that
  // one string comparison covers both their number and their shaders.
  auto shaders = [&] {
    std::string paths;
    for (const host::MeshRenderer* r : character->getComponentsInChildren<host::MeshRenderer>())
      paths += r->drawnMaterial().shader()->path + " ";
    return paths;
  };
  const std::string standard = shaders();
  EXPECT_EQ(standard.find("Dissolve"), std::string::npos);
  g.frames(2);  // through frame 3
  EXPECT_TRUE(g.log.contains("ChangeShader(Dissolve)"));
  EXPECT_EQ(shaders(), "Shader/Dissolve Shader/Dissolve Shader/Dissolve Shader/Dissolve ");
  // The bars must keep their shader while the character's changes. The four entries above also
  // show that the bars are not among the character's own renderers.
  for (const host::Node* bar : wireframe->children())
    EXPECT_EQ(bar->getComponent<host::MeshRenderer>()->drawnMaterial().shader()->path, "Shader/Standard");
  g.frames(3);  // through frame 6
  // The second press has to restore exactly the paths recorded before the first, not just any
  // shader other than Dissolve.
  EXPECT_EQ(shaders(), standard);
  EXPECT_EQ(g.scene().findByName("Character Label")->getComponent<host::Text>()->text(),
            "RemoteController\nStandard (Esc swaps)");
}

}  // namespace
