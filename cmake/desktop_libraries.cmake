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
# Bullet: the static -O3 libraries scripts/build-bullet makes from Debian's source when
# SUSHI_BULLET_PREFIX names them (`make build` does), else Debian's shared ones (the sanitizer and
# fuzz builds, a packager's plain build). Both give the same results bit for bit.
set(SUSHI_BULLET_PREFIX "" CACHE PATH "where scripts/build-bullet put Bullet (empty: Debian's libbullet-dev)")
if(SUSHI_BULLET_PREFIX)
  if(NOT EXISTS "${SUSHI_BULLET_PREFIX}/lib/libBulletDynamics.a")
    message(FATAL_ERROR "no Bullet libraries in ${SUSHI_BULLET_PREFIX}: run scripts/build-bullet (make build does)")
  endif()
  add_library(PkgConfig::BULLET INTERFACE IMPORTED)
  set_target_properties(PkgConfig::BULLET PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${SUSHI_BULLET_PREFIX}/include/bullet"
    INTERFACE_LINK_LIBRARIES "${SUSHI_BULLET_PREFIX}/lib/libBulletDynamics.a;${SUSHI_BULLET_PREFIX}/lib/libBulletCollision.a;${SUSHI_BULLET_PREFIX}/lib/libLinearMath.a")
  # The link optimises across Bullet's files; GCC's own objects, so only GCC's link reads them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_property(TARGET PkgConfig::BULLET PROPERTY INTERFACE_LINK_OPTIONS -flto=auto)
  endif()
else()
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
endif()
# SDL_mixer, loaded by the game with the sound device: the WAV-and-Vorbis-only library
# scripts/build-sdl-mixer makes from Debian's source when SUSHI_MIXER_PREFIX names it (`make build`
# does), else Debian's libSDL2_mixer (the sanitizer and fuzz builds, a packager's plain build).
set(SUSHI_MIXER_PREFIX "" CACHE PATH "where scripts/build-sdl-mixer put SDL_mixer (empty: Debian's libsdl2-mixer)")
if(SUSHI_MIXER_PREFIX)
  set(SUSHI_MIXER_LIBRARY "${SUSHI_MIXER_PREFIX}/lib/libSDL2_mixer-2.0.so.0")
  if(NOT EXISTS "${SUSHI_MIXER_LIBRARY}" OR NOT EXISTS "${SUSHI_MIXER_PREFIX}/include/SDL2/SDL_mixer.h")
    message(FATAL_ERROR "no SDL_mixer in ${SUSHI_MIXER_PREFIX}: run scripts/build-sdl-mixer (make build does)")
  endif()
  set(SUSHI_MIXER_INCLUDE "${SUSHI_MIXER_PREFIX}/include/SDL2")
else()
  get_target_property(SUSHI_MIXER_INCLUDE SDL2_mixer::SDL2_mixer INTERFACE_INCLUDE_DIRECTORIES)
endif()
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
set(SUSHI_STB_INCLUDE /usr/include/stb)
