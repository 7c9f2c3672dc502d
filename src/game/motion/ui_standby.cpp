#include "game/motion/ui_standby.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

#include "game/motion/graphic_alphas.h"
#include "game/motion/motion_runs.h"
#include "host/ui/outline.h"
#include "host/ui/ui_rect.h"

namespace game::SystemFunc {
namespace {

using namespace motion_runs;
using host::Node;
using host::Vec3;

struct Expand {
  Vec3 scale;
  float time = 0.0f;  // radians, never wrapped

  void update(Node& node) {
    node.setLocalScale(scale * std::max(1.0f, 1.0f + std::sin(time) / 5.0f));
    time += FrameDeltaTime() * kPi;
  }
  void end(Node& node) const { node.setLocalScale(scale); }
};

struct Seesaw {
  host::Quat rotation;
  float time = 0.0f;  // radians, kept below 4 pi

  void update(Node& node) {
    // Past 2 pi the angle stays pinned at 20 x sin(2 pi), level to within millionths of a degree.
    node.setLocalRotation(rotation * host::eulerToQuat(Vec3{0.0f, 0.0f, 20.0f * std::sin(std::min(kTwoPi, time))}));
    time += FrameDeltaTime() * kPi;
    if (time >= kFourPi) time = 0.0f;
  }
  void end(Node& node) const { node.setLocalRotation(rotation); }
};

struct Blink {
  GraphicAlphas graphics;
  float time = 0.0f;  // radians, never wrapped

  void update(Node&) {
    graphics.setAlphaFactor((std::cos(time) + 1.0f) * 0.5f);
    time += FrameDeltaTime() * kPi;
  }
  void end(Node&) const { graphics.restore(); }
};

struct Spectrum {
  host::Ref<host::Outline> outline;
  float size;              // how far the halo grows, local units
  float clock = 0.0f;      // seconds, kept in 0..pi/2

  static Spectrum Begin(Node& node) {
    host::Outline& added = node.addComponent<host::Outline>();
    float size = 0.0f;
    if (const auto* image = node.getComponent<host::Image>()) {
      added.setEffectColor(image->color());
      const auto* rect = node.getComponent<host::UiRect>();
      const host::Vec2 delta = rect ? rect->sizeDelta() : host::UiRect::kDefaultSize;
      size = std::sqrt(delta.x * delta.y) / 5.0f;
    }
    if (const auto* text = node.getComponent<host::Text>()) {
      added.setEffectColor(text->color());
      size = static_cast<float>(text->fontSize()) / 5.0f;
    }
    return Spectrum{&added, size};
  }

  void update(Node&) {
    if (clock > kHalfPi) clock = 0.0f;
    if (host::Outline* effect = outline.get()) {
      host::Color color = effect->effectColor();
      color.a = (1.0f - std::sin(clock)) * 0.2f;
      effect->setEffectColor(color);
      const float distance = size * std::sin(clock);
      effect->setEffectDistance(host::Vec2{distance, distance});
    }
    clock += FrameDeltaTime();
  }
  void end(Node& node) const {
    if (host::Outline* effect = outline.get()) node.scene()->destroy(*effect);
  }
};

// One text of a Scroll with its start state and, per UTF-16 unit count n, the byte length of the
// UTF-8 prefix that shows n units.
struct ScrolledText {
  host::Ref<host::Text> text;
  bool supportRichText;
  std::string str;
  std::vector<std::size_t> prefixBytes;  // L + 1 entries for a string of L UTF-16 units

  static ScrolledText Capture(host::Text& text) {
    ScrolledText scrolled{&text, text.richText(), text.text(), {}};
    const std::string& s = scrolled.str;
    scrolled.prefixBytes.push_back(0);
    for (std::size_t i = 0; i < s.size();) {
      const auto lead = static_cast<unsigned char>(s[i]);
      const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const std::size_t next = std::min(s.size(), i + bytes);
      // A character beyond the basic plane is two UTF-16 units; the prefix that would end between
      // them shows neither, since half a character cannot be written in UTF-8.
      if (bytes == 4) scrolled.prefixBytes.push_back(i);
      scrolled.prefixBytes.push_back(next);
      i = next;
    }
    return scrolled;
  }
};

struct Scroll {
  // Six-digit grey (50/255 per channel) of the shown part; eight-digit transparent black of the rest.
  static constexpr std::string_view kBlackColor = "323232";
  static constexpr std::string_view kAlphaColor = "00000000";
  // Seconds per revealed UTF-16 unit.
  static constexpr float kUnitSeconds = 0.05f;

  std::vector<ScrolledText> texts;
  float clock = 0.0f;  // seconds, never wrapped
  std::string line;    // reused each frame

  static Scroll Begin(Node& node) {
    Scroll scroll;
    for (host::Text* text : node.getComponentsInChildren<host::Text>()) {
      scroll.texts.push_back(ScrolledText::Capture(*text));
      text->setRichText(true);
    }
    return scroll;
  }

  void update(Node&) {
    const auto slot = static_cast<std::int64_t>(clock / kUnitSeconds);
    for (const ScrolledText& scrolled : texts) {
      host::Text* text = scrolled.text.get();
      if (!text) continue;
      const auto units = static_cast<std::int64_t>(scrolled.prefixBytes.size() - 1);
      const std::size_t split = scrolled.prefixBytes[static_cast<std::size_t>(slot % (units + 1))];
      line.assign("<color=#").append(kBlackColor).append(">");
      line.append(scrolled.str, 0, split).append("</color>");
      line.append("<color=#").append(kAlphaColor).append(">");
      line.append(scrolled.str, split).append("</color>");
      text->setText(line);
    }
    clock += FrameDeltaTime();
  }
  void end(Node&) const {
    for (const ScrolledText& scrolled : texts) {
      if (host::Text* text = scrolled.text.get()) {
        text->setRichText(scrolled.supportRichText);
        text->setText(scrolled.str);
      }
    }
  }
};

struct UiStandbyMotion {
  std::variant<Expand, Seesaw, Blink, Spectrum, Scroll> motion;

  static std::string Text(UiStandbyType type) { return UiStandbyTypeText(type); }

  static std::optional<UiStandbyMotion> Begin(Node& node, UiStandbyType type) {
    switch (type) {
      case UiStandbyType::Expand:
        return UiStandbyMotion{Expand{node.localScale()}};
      case UiStandbyType::Seesaw:
        return UiStandbyMotion{Seesaw{node.localRotation()}};
      case UiStandbyType::Blink:
        return UiStandbyMotion{Blink{GraphicAlphas::Gather(node)}};
      case UiStandbyType::Spectrum:
        return UiStandbyMotion{Spectrum::Begin(node)};
      case UiStandbyType::Scroll:
        return UiStandbyMotion{Scroll::Begin(node)};
    }
    return std::nullopt;
  }

  void update(Node& node) {
    std::visit([&](auto& m) { m.update(node); }, motion);
  }
  void end(Node& node) const {
    std::visit([&](const auto& m) { m.end(node); }, motion);
  }
};

}  // namespace

std::string UiStandbyTypeText(UiStandbyType standbyType) { return TypeText(standbyType, kUiStandbyTypeNames); }

host::Sequence UiStandby(host::NodeRef target, UiStandbyType standbyType) {
  return RunIdle<UiStandbyMotion>("UiStandby", target, standbyType);
}

}  // namespace game::SystemFunc
