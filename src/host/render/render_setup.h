#pragma once
// Wiring of the rendering side into a run: the component types it adds to scene data, and the
// window and render modules of windowed and offscreen runs (headless runs install neither).

#include "host/render/window_module.h"

namespace host {

class Engine;

// Camera, Light, MeshFilter, MeshRenderer, ParticleSystem, Animator.
void registerRenderComponents();

// Adds the window module, then the renderer. Call before the scene loads (creation hooks may read
// the screen size) and before the UI module is added, so that the UI draws over the scene.
// Throws WindowError when no window or GL context can be had.
void installRenderModules(Engine& engine, WindowConfig config);

}  // namespace host
