# The browser build's libraries, under the target names the desktop build gets from find_package:
# web/build-libs builds them for WebAssembly into SUSHI_WEB_DEPS/prefix. Emscripten supplies
# OpenGL (WebGL 2), EGL and threads itself.
set(SUSHI_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "where web/build-libs put the libraries")
set(web_prefix "${SUSHI_WEB_DEPS}/prefix")
if(NOT EXISTS "${web_prefix}/lib/libSDL2.a")
  message(FATAL_ERROR "no WebAssembly libraries in ${web_prefix}: run web/build-libs (make web does)")
endif()

function(sushi_web_library target)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM arg_LIBS PREPEND "${web_prefix}/lib/lib")
  list(TRANSFORM arg_LIBS APPEND ".a")
  list(TRANSFORM arg_INCLUDES PREPEND "${web_prefix}/include")
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}")
endfunction()

sushi_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES /SDL2)
sushi_web_library(SDL2_mixer::SDL2_mixer LIBS SDL2_mixer vorbisfile vorbis ogg INCLUDES /SDL2)
sushi_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES /)
sushi_web_library(Freetype::Freetype LIBS freetype INCLUDES /freetype2)
sushi_web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES /bullet)
sushi_web_library(PkgConfig::IMGUI LIBS imgui stb INCLUDES /imgui /stb)
sushi_web_library(glm::glm INCLUDES /)
sushi_web_library(nlohmann_json::nlohmann_json INCLUDES /)
add_library(OpenGL::OpenGL INTERFACE IMPORTED)
add_library(OpenGL::EGL INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)
set(SUSHI_STB_INCLUDE "${web_prefix}/include/stb")

# The game throws and catches its data errors; Emscripten turns exception catching off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Emscripten 3.1.6's C++ library has no <coroutine> yet and converts no floating-point numbers
# (web/compat supplies both); Clang 14 warns that the coroutine types it finds are the
# experimental ones, which they are.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)
