// The simulated network's on-screen stand-in in a rendered run: the full-screen placeholder with
// its close control, the banner strip, and presses on them.

#include "platform/simulated_ad_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/services/ad_manager.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_scaler.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "host/ui/ui_rect.h"
#include "host/ui/ui_setup.h"
#include "platform/phone_run.h"

namespace {

using testing::ElementsAre;

// Presses the pointer at a screen point in one frame and releases it in the next.
class Tap final : public host::FrameModule {
 public:
  void at(host::Vec2 point) { pending_ = point; }
  void pollEvents(host::Engine& engine) override {
    if (held_) engine.input().release(), held_ = false;
    if (pending_) engine.input().press(*pending_), pending_.reset(), held_ = true;
  }

 private:
  std::optional<host::Vec2> pending_;
  bool held_ = false;
};

struct RenderedPhone {
  RenderedPhone() : engine(config(assets.path())) {
    engine.app().setPlatform(host::PlatformKind::Android);
    tap = static_cast<Tap*>(&engine.addModule(std::make_unique<Tap>()));
    // The order of a session: the SDKs (and with them the ad screen) come before the UI module.
    phone.emplace(platform::installSimulatedPhoneSdks(engine, {.loadSeconds = 0.5f}));
    host::installUi(engine);
    screen = engine.scene().findByName(platform::SimulatedAdScreen::kNodeName)->getComponent<platform::SimulatedAdScreen>();
  }
  static host::EngineConfig config(const std::filesystem::path& assets) {
    host::EngineConfig c;
    c.mode = host::RunMode::Offscreen;  // rendered, though no window module is installed
    c.fixedDelta = 0.1f;
    c.assetRoot = assets;
    return c;
  }
  game::AdManager& createManager() {
    host::Node* node = nullptr;
    {
      host::Scene::BuildScope building(engine.scene());
      node = &engine.scene().createNode("AdManager");
      node->addComponent<game::AdManager>().AndroidId = {"inter", "rewarded", "banner"};
    }
    engine.scene().awaken(*node);
    return *node->getComponent<game::AdManager>();
  }
  void runFrames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame();
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const std::string& l : log.lines()) out.push_back(l.substr(l.find('\t') + 1));
    return out;
  }

  test::FramedLog framedLog;
  host::LogCapture log;
  test::TempDir assets;
  host::Engine engine;
  Tap* tap = nullptr;
  std::optional<platform::SimulatedPhone> phone;
  platform::SimulatedAdScreen* screen = nullptr;
};

TEST(SimulatedAdScreen, RewardedAdCoversTheScreenUntilItsCloseControlIsPressed) {
  RenderedPhone p;
  // A game control under the whole screen, made before the ad screen's canvas would be drawn.
  host::Node& gameCanvas = p.engine.scene().createNode("GameCanvas");
  gameCanvas.addComponent<host::UiRect>();
  gameCanvas.addComponent<host::CanvasScaler>();
  gameCanvas.addComponent<host::Canvas>();
  host::Node& gameButton = p.engine.scene().createNode("Play", &gameCanvas);
  auto& rect = gameButton.addComponent<host::UiRect>();
  rect.setAnchorMin({0, 0});
  rect.setAnchorMax({1, 1});
  rect.setSizeDelta({0, 0});
  gameButton.addComponent<host::Image>();
  gameButton.addComponent<host::Button>();

  game::AdManager& manager = p.createManager();
  p.runFrames(6);
  manager.ShowRewarded();
  p.runFrames(1);
  host::Node* ad = p.screen->fullScreen();
  ASSERT_TRUE(ad->activeInHierarchy());
  EXPECT_EQ(ad->find("Label")->getComponent<host::Text>()->text(), "Advertisement");
  EXPECT_EQ(ad->getComponent<host::UiRect>()->screenRect().size(), host::Vec2(1080, 1920));

  // A press in the middle lands on the ad, not on the game's control below it.
  p.log.clear();
  p.tap->at({540, 960});
  p.runFrames(2);
  EXPECT_EQ(host::EventSystem::current().selected(), host::NodeRef(ad));
  EXPECT_THAT(p.lines(), ElementsAre("OnRewardedAdClickedEvent(rewarded)"));

  p.runFrames(200);  // rendered runs wait for the player
  EXPECT_EQ(p.phone->ads.shownAdUnit(), "rewarded");

  p.log.clear();
  p.tap->at(p.screen->closeControl()->getComponent<host::UiRect>()->screenCenter());
  p.runFrames(2);
  EXPECT_THAT(p.lines(), ElementsAre("OnRewardedAdReceivedRewardEvent(rewarded, Reward(coins, 1))",
                                     "OnRewardedAdDismissedEvent(rewarded)", "LoadRewardedAd"));
  EXPECT_FALSE(ad->activeInHierarchy());
}

TEST(SimulatedAdScreen, BannerIsABlackStripAlongTheBottomWhileShown) {
  RenderedPhone p;
  game::AdManager& manager = p.createManager();
  host::Node* strip = p.screen->bannerStrip();
  p.runFrames(1);
  EXPECT_FALSE(strip->activeInHierarchy());

  manager.ShowBanner();
  p.runFrames(1);
  ASSERT_TRUE(strip->activeInHierarchy());
  const host::Rect area = strip->getComponent<host::UiRect>()->screenRect();
  EXPECT_EQ(area.min, host::Vec2(0, 0));
  EXPECT_EQ(area.size(), host::Vec2(1080, 160));
  EXPECT_EQ(strip->getComponent<host::Image>()->color(), host::Color(0, 0, 0, 1));
  EXPECT_EQ(p.engine.scene().roots().back(), &p.screen->node()) << "drawn above the game's canvases";

  manager.HideBanner();
  p.runFrames(1);
  EXPECT_FALSE(strip->activeInHierarchy());
}

}  // namespace
