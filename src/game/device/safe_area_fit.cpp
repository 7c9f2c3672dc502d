#include "game/device/safe_area_fit.h"

#include "game/services/ad_manager.h"
#include "host/engine.h"
#include "host/scene_binder.h"
#include "host/ui/canvas.h"
#include "host/ui/ui_rect.h"

namespace game {

void SafeAreaFit::onCreate() {
  const host::UiRect& rect = host::SceneBinder(*this).component<host::UiRect>(node());
  designedMin_ = rect.anchoredPosition() - rect.sizeDelta() * rect.pivot();
  designedMax_ = designedMin_ + rect.sizeDelta();
}

host::SafeAreaInsets SafeAreaFit::CurrentInsets() {
  host::SafeAreaInsets insets = host::Engine::current().app().safeAreaInsets();
  if (const AdManager* ads = AdManager::Instance()) insets.bottom += ads->BannerHeight();
  return insets;
}

void SafeAreaFit::Fit() {
  const host::Canvas* canvas = node().getComponentInParent<host::Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const host::SafeAreaInsets insets = CurrentInsets();
  if (insets == applied_ && scale == appliedScale_) return;
  applied_ = insets;
  appliedScale_ = scale;
  const host::Vec2 min = designedMin_ + host::Vec2{insets.left, insets.bottom} / scale;
  const host::Vec2 max = designedMax_ - host::Vec2{insets.right, insets.top} / scale;
  auto* rect = node().getComponent<host::UiRect>();
  rect->setSizeDelta(max - min);
  rect->setAnchoredPosition(min + rect->sizeDelta() * rect->pivot());
}

}  // namespace game
