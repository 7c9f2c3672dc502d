#include "host/ui/ui_setup.h"

#include "host/component_registry.h"
#include "host/engine.h"
#include "host/pointer_script.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_scaler.h"
#include "host/ui/debug_gui_module.h"
#include "host/ui/image.h"
#include "host/ui/outline.h"
#include "host/ui/selection_label.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "host/ui/ui_rect.h"

namespace host {

void registerUiComponents() {
  ComponentRegistry& r = ComponentRegistry::instance();
  r.add<Canvas>("Canvas");
  r.add<CanvasScaler>("CanvasScaler");
  r.add<UiRect>("UiRect");
  r.add<Image>("Image");
  r.add<Text>("Text");
  r.add<Outline>("Outline");
  r.add<Button>("Button");
  r.add<Slider>("Slider");
  r.add<SelectionLabel>("SelectionLabel");
}

UiModule& installUi(Engine& engine, UiModuleDef def) {
  const std::filesystem::path fontFile = def.fontFile;
  auto& ui = static_cast<UiModule&>(engine.addModule(std::make_unique<UiModule>(std::move(def))));
  engine.addModule(std::make_unique<DebugGuiModule>(fontFile));
  setTextLanguage(textFaceForLanguage(engine.app().systemLanguage()));
  if (auto* player = engine.findModule<PointerScriptPlayer>())
    player->setUiLocator([&engine, &ui](const std::string& path) {
      // The script presses before this frame's layout step has run; a resize since the last
      // frame must not send the press to where the node used to be.
      ui.updateLayout(engine);
      return UiModule::locate(engine.scene(), path);
    });
  return ui;
}

}  // namespace host
