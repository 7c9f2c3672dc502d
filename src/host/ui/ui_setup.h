#pragma once
// Wiring of the UI toolkit into a run: its component types for scene data, and its frame modules.

#include "host/ui/ui_module.h"

namespace host {

class Engine;

// Canvas, CanvasScaler, UiRect, Image, Text, Outline, Button, Slider, SelectionLabel.
void registerUiComponents();

// Adds the UI module and then the debug GUI module (install after the renderer, so the UI draws
// over the 3D scene and the debug GUI over both), starts the text language from the system
// language, and lets pointer scripts press UI nodes by path. Throws FontError for a missing font.
UiModule& installUi(Engine& engine, UiModuleDef def = {});

}  // namespace host
