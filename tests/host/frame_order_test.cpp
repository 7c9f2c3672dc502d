// The frame order is a contract: these tests pin it step by step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/component.h"
#include "host/engine.h"
#include "test_support.h"

namespace {

std::vector<std::string> g_trace;

class Recorder final : public host::Component {
 public:
  std::string_view typeName() const override { return "Recorder"; }
  void onCreate() override { g_trace.push_back("create"); }
  void onEnable() override { g_trace.push_back("enable"); }
  void onDisable() override { g_trace.push_back("disable"); }
  void onFirstFrame() override {
    g_trace.push_back("firstFrame");
    start(tick());
  }
  void onUpdate() override { g_trace.push_back("update"); }
  void onLateUpdate() override { g_trace.push_back("lateUpdate"); }
  void onFocus(bool focused) override { g_trace.push_back(focused ? "focus1" : "focus0"); }
  void onDestroy() override { g_trace.push_back("destroy"); }

 private:
  host::Sequence tick() {
    for (;;) {
      g_trace.push_back("sequence");
      co_yield host::nextFrame;
    }
  }
};

class RecordingModule final : public host::FrameModule {
 public:
  void pollEvents(host::Engine&) override { g_trace.push_back("events"); }
  void fixedStep(host::Engine&, float) override { g_trace.push_back("physics"); }
  void beforeUpdates(host::Engine&) override { g_trace.push_back("uiEvents"); }
  void render(host::Engine&) override { g_trace.push_back("render"); }
  void present(host::Engine&) override { g_trace.push_back("present"); }
};

TEST(FrameOrder, StepsRunInTheDocumentedOrder) {
  g_trace.clear();
  test::HeadlessEngine h(0.05f);  // 0.05 s: two physics steps in the first frame, three in the second
  h.engine.addModule(std::make_unique<RecordingModule>());
  auto& node = h.engine.scene().createNode("N");
  node.addComponent<Recorder>();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"create", "enable"}));

  g_trace.clear();
  h.engine.runFrame();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"events", "physics", "physics", "firstFrame", "sequence", "uiEvents",
                                               "update", "lateUpdate", "render", "present"}));
  g_trace.clear();
  h.engine.scene().destroy(node);
  EXPECT_TRUE(host::NodeRef(&node));  // destruction waits for step 7
  h.engine.runFrame();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"events", "physics", "physics", "physics", "uiEvents", "update",
                                               "sequence", "lateUpdate", "disable", "destroy", "render", "present"}));
}

TEST(FrameOrder, ClockCapsRealFrameTimeAndScalesIt) {
  host::EngineConfig c;
  c.fixedDelta.reset();
  test::TempDir assets;
  c.assetRoot = assets.path();
  host::Engine engine(c);
  engine.clock().setTimeScale(2);
  engine.runFrame(1.0f);  // a stall of one second counts as 1/3 s of real time
  EXPECT_FLOAT_EQ(engine.clock().unscaledDeltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(engine.clock().deltaTime(), 2.0f / 3.0f);
  engine.runFrame(0.1f);
  EXPECT_NEAR(engine.clock().time(), 2.0f / 3.0f + 0.2f, 1e-6);
  EXPECT_EQ(engine.clock().frameCount(), 2u);
}

TEST(FrameOrder, HugeTimeScaleCannotStallTheLoop) {
  g_trace.clear();
  test::HeadlessEngine h(1.0f / 3.0f);
  h.engine.addModule(std::make_unique<RecordingModule>());
  h.engine.clock().setTimeScale(100);
  h.engine.runFrame();
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "physics"), host::Engine::kMaxFixedStepsPerFrame);
}

TEST(FrameOrder, InactiveNodesAwakenWhenFirstActivated) {
  g_trace.clear();
  test::HeadlessEngine h;
  auto& parent = h.engine.scene().createNode("Panel");
  parent.setActive(false);
  auto& child = h.engine.scene().createNode("Button", &parent);
  child.addComponent<Recorder>();
  EXPECT_TRUE(g_trace.empty());
  parent.setActive(true);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"create", "enable"}));
  parent.setActive(false);
  EXPECT_EQ(g_trace.back(), "disable");
  h.engine.notifyFocus(true);  // inactive components hear nothing
  EXPECT_EQ(g_trace.back(), "disable");
}

}  // namespace

namespace {

std::vector<std::string> g_nested;

class Added final : public host::Component {
 public:
  std::string_view typeName() const override { return "Added"; }
  void onCreate() override { g_nested.push_back("B.create"); }
  void onEnable() override { g_nested.push_back("B.enable"); }
};

class Adder final : public host::Component {
 public:
  std::string_view typeName() const override { return "Adder"; }
  void onCreate() override {
    g_nested.push_back("A.create begin");
    node().addComponent<Added>();
    g_nested.push_back("A.create end");
  }
  void onEnable() override { g_nested.push_back("A.enable"); }
};

TEST(FrameOrder, EnableWaitsForACreationHookThatAddsAComponent) {
  g_nested.clear();
  test::HeadlessEngine h;
  h.engine.scene().createNode("N").addComponent<Adder>();
  EXPECT_EQ(g_nested, (std::vector<std::string>{"A.create begin", "B.create", "B.enable", "A.create end", "A.enable"}));
}

}  // namespace

namespace {

std::vector<std::string> g_calls;

class Named final : public host::Component {
 public:
  std::string_view typeName() const override { return "Named"; }
  void onUpdate() override { g_calls.push_back("update " + node().name()); }
  void onLateUpdate() override { g_calls.push_back("late " + node().name()); }
};

// In its update, switches other parts of the tree once.
class Switcher final : public host::Component {
 public:
  std::string_view typeName() const override { return "Switcher"; }
  std::function<void()> change;
  void onUpdate() override {
    if (change) std::exchange(change, nullptr)();
  }
};

// One frame in which `switcher` makes `change` during its update; the hooks it ran.
std::vector<std::string> callsOfFrame(host::Engine& engine, Switcher& switcher, std::function<void()> change) {
  g_calls.clear();
  switcher.change = std::move(change);
  engine.runFrame();
  return g_calls;
}

// The frame's component lists are kept between frames; every kind of change to the tree must still
// show in the next step that takes them, and a component switched off mid-step is skipped.
TEST(FrameOrder, UpdateListsFollowEveryChangeToTheTree) {
  test::HeadlessEngine h;
  host::Scene& scene = h.engine.scene();
  auto& switcher = scene.createNode("Switcher").addComponent<Switcher>();
  host::Node& a = scene.createNode("A");
  a.addComponent<Named>();
  host::Node& b = scene.createNode("B");
  b.addComponent<Named>();
  host::Node& c = scene.createNode("C");
  auto& cNamed = c.addComponent<Named>();
  cNamed.setEnabled(false);
  auto frame = [&](std::function<void()> change) { return callsOfFrame(h.engine, switcher, std::move(change)); };
  using Calls = std::vector<std::string>;
  EXPECT_EQ(frame(nullptr), (Calls{"update A", "update B", "late A", "late B"}));
  // Mid-step: B switched off is skipped at once; C switched on joins from the next step.
  EXPECT_EQ(frame([&] {
              b.setActive(false);
              cNamed.setEnabled(true);
            }),
            (Calls{"update A", "late A", "late C"}));
  EXPECT_EQ(frame([&] { b.setActive(true); }), (Calls{"update A", "update C", "late A", "late B", "late C"}));
  // Moves change the order; a node added joins, a destroyed one leaves after its frame.
  EXPECT_EQ(frame([&] { a.setParent(&c); }), (Calls{"update A", "update B", "update C", "late B", "late C", "late A"}));
  host::Node* d = nullptr;
  EXPECT_EQ(frame([&] {
              d = &scene.createNode("D", &c);
              d->addComponent<Named>();
            }),
            (Calls{"update B", "update C", "update A", "late B", "late C", "late A", "late D"}));
  EXPECT_EQ(frame([&] { a.moveToLastSibling(); }),
            (Calls{"update B", "update C", "update A", "update D", "late B", "late C", "late D", "late A"}));
  EXPECT_EQ(frame([&] { d->setParent(&b); }),
            (Calls{"update B", "update C", "update D", "update A", "late B", "late D", "late C", "late A"}));
  EXPECT_EQ(frame([&] { scene.destroy(c); }),
            (Calls{"update B", "update D", "update C", "update A", "late B", "late D", "late C", "late A"}));
  EXPECT_EQ(frame(nullptr), (Calls{"update B", "update D", "late B", "late D"}));
}

// A component type lists only the frame hooks it has its own version of; the frame loop passes the
// others by.
class Plain final : public host::Component {
 public:
  std::string_view typeName() const override { return "Plain"; }
};
static_assert(host::frameHooksOf<Named>() == (host::kUpdateHook | host::kLateUpdateHook));
static_assert(host::frameHooksOf<Recorder>() == (host::kFirstFrameHook | host::kUpdateHook | host::kLateUpdateHook));
static_assert(host::frameHooksOf<Plain>() == 0);

// The lists are rebuilt only for changes to subtrees that hold hooked components: a change made
// above them, at nodes that hold none themselves, must still reach them. A component added without
// its type at hand (a bare make_unique) keeps every hook.
TEST(FrameOrder, ChangesAboveHookedComponentsReachTheLists) {
  test::HeadlessEngine h;
  host::Scene& scene = h.engine.scene();
  auto& switcher = scene.createNode("Switcher").addComponent<Switcher>();
  host::Node& box = scene.createNode("Box");
  box.addComponent<Plain>();
  host::Node& a = scene.createNode("A", &box);
  a.addComponent(std::make_unique<Named>());
  host::Node& shelf = scene.createNode("Shelf");
  scene.createNode("B", &shelf).addComponent<Named>();
  auto frame = [&](std::function<void()> change) { return callsOfFrame(h.engine, switcher, std::move(change)); };
  using Calls = std::vector<std::string>;
  EXPECT_EQ(frame(nullptr), (Calls{"update A", "update B", "late A", "late B"}));
  EXPECT_EQ(frame([&] { box.setActive(false); }), (Calls{"update B", "late B"}));
  EXPECT_EQ(frame([&] { box.setActive(true); }), (Calls{"update B", "late A", "late B"}));
  EXPECT_EQ(frame([&] { box.setParent(&shelf); }), (Calls{"update A", "update B", "late B", "late A"}));
  EXPECT_EQ(frame([&] { shelf.addComponent<Plain>().setEnabled(false); }),
            (Calls{"update B", "update A", "late B", "late A"}));
  EXPECT_EQ(frame([&] { scene.destroy(box); }), (Calls{"update B", "update A", "late B", "late A"}));
  EXPECT_EQ(frame(nullptr), (Calls{"update B", "late B"}));
}

}  // namespace
