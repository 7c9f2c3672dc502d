#include "game/device/extended_system.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/engine.h"
#include "host/log.h"
#include "host/node.h"
#include "host/render/mesh_filter.h"
#include "host/render/mesh_renderer.h"
#include "host/render/particle_system.h"
#include "host/text_form.h"
#include "host/ui/canvas_scaler.h"

namespace game {
namespace {

// A ratio as it reads after being written with two decimals and parsed back: the float is first
// taken to seven significant digits, then rounded to hundredths with halves away from zero. The
// second rounding works on the decimal digits, so a written "1.005" goes to 1.01 as text does,
// where binary arithmetic would see 1.00499999... Non-finite ratios pass through unchanged.
double roundedToHundredths(float ratio) {
  if (!std::isfinite(ratio)) return ratio;
  char text[32];
  std::snprintf(text, sizeof text, "%.6e", static_cast<double>(std::fabs(ratio)));  // "d.dddddde+XX"
  char* exponentText = nullptr;
  const std::int64_t digits = (text[0] - '0') * 1000000 + std::strtoll(text + 2, &exponentText, 10);
  const int exponent = std::atoi(exponentText + 1);
  double magnitude;
  if (exponent >= 6) {
    magnitude = std::strtod(text, nullptr);  // seven digits or more before the point: a whole number
  } else {
    // |ratio| * 100 = digits * 10^(exponent - 4), rounded to a whole number, halves up.
    std::int64_t hundredths = 0;
    if (exponent >= 4) {
      hundredths = exponent == 5 ? digits * 10 : digits;
    } else if (exponent >= -3) {  // below 0.001 everything rounds to 0
      std::int64_t divisor = 1;
      for (int i = exponent; i < 4; ++i) divisor *= 10;
      hundredths = digits / divisor + (2 * (digits % divisor) >= divisor ? 1 : 0);
    }
    magnitude = static_cast<double>(hundredths) / 100.0;
  }
  return ratio < 0 ? -magnitude : magnitude;
}

// Zero in the sense of vector equality: the squared length of the difference below 1e-10 (as a float).
bool isZero(host::Vec3 v) { return glm::dot(v, v) < 9.99999944e-11f; }

// A first box (or any box while the result is still zero-sized) replaces the result; later boxes
// grow it.
void merge(host::Bounds& result, const host::Bounds& piece) {
  if (isZero(result.size()))
    result = piece;
  else
    result.encapsulate(piece);
}

}  // namespace

host::Bounds ExtendedSystem::MeshBounds(const host::Node& node) {
  host::Bounds result;
  for (const host::MeshFilter* filter : node.getComponentsInChildren<host::MeshFilter>()) {
    const host::Node& holder = filter->node();
    host::Bounds piece;
    piece.setSize(holder.rotation() * (filter->localBounds().size() * holder.lossyScale()));
    merge(result, piece);
  }
  return result;
}

host::Bounds ExtendedSystem::RendererBounds(const host::Node& node) {
  host::Bounds result;
  for (const host::MeshRenderer* renderer : node.getComponentsInChildren<host::MeshRenderer>())
    merge(result, renderer->bounds());
  for (const host::ParticleSystem* particles : node.getComponentsInChildren<host::ParticleSystem>())
    merge(result, particles->bounds());
  return result;
}

void ExtendedSystem::AdjustDisplay(host::CanvasScaler& canvasScaler) {
  host::Log::write("AdjustDisplay(" + host::toText(&canvasScaler) + ")");
  host::Application& app = host::Engine::current().app();
  const float screenRatio = static_cast<float>(app.screenHeight()) / static_cast<float>(app.screenWidth());
  const host::Vec2 reference = canvasScaler.referenceResolution();
  const float referenceRatio = reference.y / reference.x;
  const bool screenIsTaller = roundedToHundredths(screenRatio) > roundedToHundredths(referenceRatio);
  canvasScaler.setMatchWidthOrHeight(screenIsTaller ? 0.0f : 1.0f);
  app.setOrientation(host::ScreenOrientation::Portrait);
}

}  // namespace game
