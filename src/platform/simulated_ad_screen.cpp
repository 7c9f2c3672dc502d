#include "platform/simulated_ad_screen.h"

#include "host/engine.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_scaler.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "host/ui/ui_rect.h"
#include "platform/simulated_ad_mediation.h"

namespace platform {
namespace {

// Sizes in units of a 1080 x 1920 reference screen, scaled with its width.
constexpr host::Vec2 kReference{1080, 1920};
constexpr float kBannerHeight = SimulatedAdMediation::kBannerHeightPerScreenWidth * kReference.x;
constexpr host::Vec2 kCloseSize{240, 110};
constexpr float kCloseMargin = 40;

constexpr host::Color kPlaceholderColor{0.13f, 0.14f, 0.16f, 1};
constexpr host::Color kLabelColor{0.92f, 0.92f, 0.92f, 1};
constexpr host::Color kCloseColor{0.92f, 0.92f, 0.92f, 1};
constexpr host::Color kCloseLabelColor{0.13f, 0.14f, 0.16f, 1};

struct Box {
  host::Vec2 anchorMin{0, 0};
  host::Vec2 anchorMax{1, 1};
  host::Vec2 pivot{0.5f, 0.5f};
  host::Vec2 position{0, 0};
  host::Vec2 size{0, 0};
};

host::Node& uiNode(host::Node& parent, const char* name, const Box& box) {
  host::Node& n = parent.scene()->createNode(name, &parent);
  auto& rect = n.addComponent<host::UiRect>();
  rect.setAnchorMin(box.anchorMin);
  rect.setAnchorMax(box.anchorMax);
  rect.setPivot(box.pivot);
  rect.setSizeDelta(box.size);
  rect.setAnchoredPosition(box.position);
  return n;
}

void label(host::Node& parent, const char* text, std::int32_t fontSize, host::Color color) {
  auto& t = uiNode(parent, "Label", {}).addComponent<host::Text>();
  t.setText(text);
  t.setFontSize(fontSize);
  t.setColor(color);
  t.setAlignment(host::TextAnchor::MiddleCenter);
  t.setRaycastTarget(false);
}

}  // namespace

SimulatedAdScreen& SimulatedAdScreen::create(host::Engine& engine, SimulatedAdMediation& ads) {
  host::Node& root = engine.scene().createNode(kNodeName);
  root.setSurvivesSceneLoad();
  root.addComponent<host::UiRect>();
  auto& scaler = root.addComponent<host::CanvasScaler>();
  scaler.setReferenceResolution(kReference);
  scaler.setMatchWidthOrHeight(0);
  root.addComponent<host::Canvas>();

  // The banner first, so that a full-screen ad is drawn over it.
  host::Node& banner = uiNode(root, "Banner", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0},
                                               .size = {0, kBannerHeight}});
  banner.addComponent<host::Image>();
  label(banner, "Advertisement", 40, kLabelColor);
  banner.setActive(false);

  host::Node& ad = uiNode(root, "Advertisement", {});
  ad.addComponent<host::Image>().setColor(kPlaceholderColor);
  ad.addComponent<host::Button>();
  label(ad, "Advertisement", 96, kLabelColor);
  host::Node& close = uiNode(ad, "Close", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1},
                                           .position = {-kCloseMargin, -kCloseMargin}, .size = kCloseSize});
  close.addComponent<host::Image>().setColor(kCloseColor);
  close.addComponent<host::Button>();
  label(close, "Close", 48, kCloseLabelColor);
  ad.setActive(false);

  return root.addComponent<SimulatedAdScreen>(ads, &ad, &close, &banner);
}

void SimulatedAdScreen::onUpdate() {
  host::Node* ad = fullScreen_.get();
  host::Node* banner = banner_.get();
  if (!ad || !banner) return;

  const bool adShown = !ads_.shownAdUnit().empty();
  const SimulatedAdMediation::Banner* shownBanner = ads_.visibleBanner();
  if (adShown != ad->activeSelf()) ad->setActive(adShown);
  if ((shownBanner != nullptr) != banner->activeSelf()) banner->setActive(shownBanner != nullptr);
  if (shownBanner) banner->getComponent<host::Image>()->setColor(shownBanner->background);

  // The network draws above everything the game shows, also canvases made after this one.
  host::Scene& scene = *node().scene();
  if ((adShown || shownBanner) && scene.roots().back() != &node()) node().moveToLastSibling();

  // The event system has already run for this frame's press.
  host::Engine& engine = host::Engine::current();
  if (!adShown || !engine.input().pointerDown() || !host::EventSystem::exists()) return;
  const host::NodeRef selected = host::EventSystem::current().selected();
  if (selected == close_)
    ads_.pressClose();
  else if (selected == fullScreen_)
    ads_.pressAd();
}

}  // namespace platform
