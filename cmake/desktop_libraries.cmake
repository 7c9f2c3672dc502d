# The libraries the game's code links on the desktop, from Debian's packages; the main build and
# the fuzz build (fuzz/CMakeLists.txt) both include this. The browser build has its own
# (web/libraries.cmake) under the same target names.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(SQLite3 REQUIRED)
find_package(Freetype REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(Threads REQUIRED)
find_package(X11 REQUIRED)  # the display watch takes Xlib's fatal-error handler
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)  # and its Wayland display
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
set(SUSHI_STB_INCLUDE /usr/include/stb)
