#pragma once
// The end of a run's process once its work is done: the record saved, the last frame on the screen.
//
// What a windowed or offscreen run still holds then is the system's: the window, its GL contexts
// and the presenting thread, the display connection, the sound device, and the driver's libraries
// with their own exit-time teardown (Mesa's screens, LLVM's static objects). Closing those one by
// one took about a tenth of a one-frame run; the system reclaims all of them with the process.
// So the run's own objects (engine, modules, scene, game state) are still destroyed in order, and a
// sanitizer build checks them for leaks, but the windows are kept (host/render/gl_window.h) and the
// process then ends without the C library's exit handlers.
//
// Only main's path after a finished run takes this way; a run that ends in an error, the tests and
// the tools close everything as usual.

namespace host {

// From now on, a window module that closes keeps its window, contexts and presenting thread, after
// every frame handed over is shown, to the end of the process. Call it only on the way to exitNow.
void keepSystemResourcesToProcessEnd();
bool systemResourcesKeptToProcessEnd();

// Flushes stdout and stderr, runs the leak check of a sanitizer build (whose failure ends the
// process with the sanitizer's own code, as at a normal exit) and ends the process with `code`.
[[noreturn]] void exitNow(int code);

}  // namespace host
