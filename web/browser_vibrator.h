#pragma once
// Vibration in the browser: the Vibration API, where the browser has one (phones' Chromium and
// Firefox; not Safari). Browsers ignore it before the player has touched the page.

#include <emscripten.h>

#include "platform/vibrator.h"

namespace web {

class BrowserVibrator final : public platform::Vibrator {
 public:
  bool canVibrate() const override {
    return EM_ASM_INT({ return typeof navigator.vibrate === "function" ? 1 : 0; }) != 0;
  }
  void vibrate(std::int32_t milliseconds) override { EM_ASM({ navigator.vibrate($0); }, milliseconds); }
};

}  // namespace web
