#include "game/motion/ui_activate.h"

#include <cmath>
#include <optional>
#include <type_traits>
#include <variant>

#include "game/motion/graphic_alphas.h"
#include "game/motion/motion_runs.h"
#include "host/ui/ui_rect.h"

namespace game::SystemFunc {
namespace {

using namespace motion_runs;
using host::Node;
using host::Vec3;

float ScreenWidth() { return static_cast<float>(host::Engine::current().app().screenWidth()); }
float ScreenHeight() { return static_cast<float>(host::Engine::current().app().screenHeight()); }

struct Slide {
  Vec3 direction;
  bool horizontal;  // half the screen's width, else half its height
  Vec3 position;

  void write(Node& node, bool query, float s) const {
    const float half = (horizontal ? ScreenWidth() : ScreenHeight()) / 2.0f;
    node.setLocalPosition(query ? position - direction * half * (1.0f - s) : position + direction * half * s);
  }
  void restore(Node& node) const { node.setLocalPosition(position); }
};

struct Grow {
  bool width, height, depth;  // the components that scale; the others keep their start values
  Vec3 scale;

  void write(Node& node, bool query, float s) const {
    const float f = query ? s : 1.0f - s;
    node.setLocalScale(Vec3{width ? scale.x * f : scale.x, height ? scale.y * f : scale.y,
                            depth ? scale.z * f : scale.z});
  }
  void restore(Node& node) const { node.setLocalScale(scale); }
};

struct Turn {
  float turnDegrees;  // -360: clockwise on screen (Rotate); +360: counter-clockwise (RotateBack)
  host::Quat rotation;

  void write(Node& node, bool query, float s) const {
    const float angle = query ? -turnDegrees * (1.0f - s) : turnDegrees * s;
    node.setLocalRotation(rotation * host::eulerToQuat(Vec3{0.0f, 0.0f, angle}));
  }
  void restore(Node& node) const { node.setLocalRotation(rotation); }
};

struct Fade {
  GraphicAlphas graphics;

  void write(Node&, bool query, float time) const { graphics.setAlphaFactor(query ? time : 1.0f - time); }
  void restore(Node&) const { graphics.restore(); }
};

struct UiActivateMotion {
  std::variant<Slide, Grow, Turn, Fade> motion;

  static std::string Text(UiActivateType type) { return UiActivateTypeText(type); }

  static std::optional<UiActivateMotion> Begin(Node& node, UiActivateType type) {
    if (type == UiActivateType::Transparent) return UiActivateMotion{Fade{GraphicAlphas::Gather(node)}};
    if (!node.getComponent<host::UiRect>()) return std::nullopt;  // every other type moves the UI rectangle
    const Vec3 right{1, 0, 0}, left{-1, 0, 0}, up{0, 1, 0}, down{0, -1, 0};
    switch (type) {
      case UiActivateType::SlideRight:
        return UiActivateMotion{Slide{right, true, node.localPosition()}};
      case UiActivateType::SlideLeft:
        return UiActivateMotion{Slide{left, true, node.localPosition()}};
      case UiActivateType::SlideUp:
        return UiActivateMotion{Slide{up, false, node.localPosition()}};
      case UiActivateType::SlideDown:
        return UiActivateMotion{Slide{down, false, node.localPosition()}};
      case UiActivateType::Scale:
        return UiActivateMotion{Grow{true, true, true, node.localScale()}};
      case UiActivateType::ScaleWidth:
        return UiActivateMotion{Grow{true, false, false, node.localScale()}};
      case UiActivateType::ScaleHeight:
        return UiActivateMotion{Grow{false, true, false, node.localScale()}};
      case UiActivateType::Rotate:
        return UiActivateMotion{Turn{-360.0f, node.localRotation()}};
      case UiActivateType::RotateBack:
        return UiActivateMotion{Turn{360.0f, node.localRotation()}};
      case UiActivateType::Transparent:
        break;
    }
    return std::nullopt;
  }

  float duration() const { return std::holds_alternative<Fade>(motion) ? 1.0f : kHalfPi; }

  void update(Node& node, bool query, float time) const {
    std::visit(
        [&](const auto& m) {
          if constexpr (std::is_same_v<std::decay_t<decltype(m)>, Fade>)
            m.write(node, query, time);  // linear in time
          else
            m.write(node, query, std::sin(time));
        },
        motion);
  }
  void restore(Node& node) const {
    std::visit([&](const auto& m) { m.restore(node); }, motion);
  }
};

}  // namespace

std::string UiActivateTypeText(UiActivateType activateType) { return TypeText(activateType, kUiActivateTypeNames); }

host::Sequence UiActivate(host::NodeRef target, bool query, UiActivateType activateType) {
  return RunEntrance<UiActivateMotion>("UiActivate", target, query, activateType);
}

}  // namespace game::SystemFunc
