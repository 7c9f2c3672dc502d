#include "game/gallery/motion_showcase.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "game/motion/object_activate.h"
#include "game/motion/object_standby.h"
#include "game/motion/ui_activate.h"
#include "game/motion/ui_standby.h"
#include "host/field_visitor.h"
#include "host/log.h"
#include "host/node.h"
#include "host/text_form.h"
#include "host/ui/text.h"

namespace game {
namespace {

using Motion = MotionShowcase::Motion;

const std::initializer_list<std::string_view> kMotionNames = {"ObjectStandby", "ObjectActivate", "UiStandby",
                                                              "UiActivate"};

std::string MotionName(Motion motion) { return host::enumText(static_cast<std::int32_t>(motion), kMotionNames); }

std::span<const std::string_view> KindNames(Motion motion) {
  switch (motion) {
    case Motion::ObjectStandby:
      return SystemFunc::kObjectStandbyTypeNames;
    case Motion::ObjectActivate:
      return SystemFunc::kObjectActivateTypeNames;
    case Motion::UiStandby:
      return SystemFunc::kUiStandbyTypeNames;
    case Motion::UiActivate:
      return SystemFunc::kUiActivateTypeNames;
  }
  return {};
}

std::optional<std::int32_t> KindValue(Motion motion, std::string_view kind) {
  const auto names = KindNames(motion);
  const auto found = std::find(names.begin(), names.end(), kind);
  if (found == names.end()) return std::nullopt;
  return static_cast<std::int32_t>(found - names.begin());
}

host::Sequence Entrance(Motion motion, host::NodeRef target, bool query, std::int32_t kind) {
  return motion == Motion::ObjectActivate
             ? SystemFunc::ObjectActivate(target, query, static_cast<SystemFunc::ObjectActivateType>(kind))
             : SystemFunc::UiActivate(target, query, static_cast<SystemFunc::UiActivateType>(kind));
}

// Shows the target, pauses, takes it away, pauses, and again, for as long as the owner lives.
host::Sequence EntranceLoop(Motion motion, host::NodeRef target, std::int32_t kind, float pause) {
  while (target) {
    co_yield Entrance(motion, target, true, kind);
    co_yield host::seconds(pause);
    co_yield Entrance(motion, target, false, kind);
    co_yield host::seconds(pause);
  }
}

}  // namespace

void MotionShowcase::describeFields(host::FieldVisitor& v) {
  v.enumField("motion", motion_, kMotionNames);
  v.field("kind", kind_);
  v.field("target", target_);
  v.field("pause", pause_);
}

std::string MotionShowcase::caption() const { return MotionName(motion_) + "\n" + kind_; }

void MotionShowcase::onFirstFrame() {
  if (host::Node* label = node().child("Label"))
    if (auto* text = label->getComponent<host::Text>()) text->setText(caption());
  host::Node* target = node().find(target_);
  const std::optional<std::int32_t> kind = KindValue(motion_, kind_);
  if (!target || !kind) {
    host::Log::error("MotionShowcase on " + node().name() + ": no node \"" + target_ + "\" below it, or no type \"" +
                     kind_ + "\" of " + MotionName(motion_));
    return;
  }
  switch (motion_) {
    case Motion::ObjectStandby:
      start(SystemFunc::ObjectStandby(target, static_cast<SystemFunc::ObjectStandbyType>(*kind)));
      break;
    case Motion::UiStandby:
      start(SystemFunc::UiStandby(target, static_cast<SystemFunc::UiStandbyType>(*kind)));
      break;
    case Motion::ObjectActivate:
    case Motion::UiActivate:
      start(EntranceLoop(motion_, target, *kind, pause_));
      break;
  }
}

}  // namespace game
