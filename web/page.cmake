# The browser build's page: the game as sushi.js + sushi.wasm, its assets and font subset packed
# into sushi.data (Emscripten's file packager; the page shows its download as the loading bar),
# and the page's own shell, index.html.
set(web_font "${CMAKE_BINARY_DIR}/fonts/NotoSansCJK-Subset.ttc")
set(web_font_source "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
file(GLOB_RECURSE web_font_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json ${CMAKE_SOURCE_DIR}/assets/Text/*
     ${CMAKE_SOURCE_DIR}/src/game/*.cpp)
add_custom_command(OUTPUT "${web_font}"
  COMMAND "${CMAKE_SOURCE_DIR}/web/subset-fonts" "${web_font_source}" "${web_font}"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/subset-fonts" ${web_font_inputs}
  COMMENT "Subsetting the regional Noto Sans CJK faces")
add_custom_target(sushi_web_font DEPENDS "${web_font}")

# The sounds go into the page as Ogg Vorbis, encoded here from whatever WAVs scripts/generate-sounds
# wrote (a tenth of their size; the game finds "Sound/Name" in either form). Quality 4 of oggenc's
# 10: no audible loss on these sounds at about 100 KB for all of them.
find_program(SUSHI_OGGENC oggenc)
if(NOT SUSHI_OGGENC)
  message(FATAL_ERROR "no oggenc for the page's sounds: scripts/install-deps installs vorbis-tools")
endif()
file(GLOB web_sound_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Sound/*.wav)
# Made here, once: oggenc creates a missing output folder itself, and a dozen encoders racing to
# create it fail with "File exists".
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/sounds")
set(web_sounds)
foreach(wav IN LISTS web_sound_sources)
  get_filename_component(name "${wav}" NAME_WE)
  set(ogg "${CMAKE_BINARY_DIR}/sounds/${name}.ogg")
  add_custom_command(OUTPUT "${ogg}"
    COMMAND "${SUSHI_OGGENC}" --quiet --quality 4 --serial 1 --output "${ogg}" "${wav}"
    DEPENDS "${wav}" COMMENT "Encoding Sound/${name} as Ogg Vorbis")
  list(APPEND web_sounds "${ogg}")
endforeach()
add_custom_target(sushi_web_sounds DEPENDS ${web_sounds})

file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_executable(sushi web/main.cpp web/browser_save.cpp)
add_dependencies(sushi sushi_web_font sushi_web_sounds)
target_compile_options(sushi PRIVATE ${SUSHI_WARNINGS})
target_include_directories(sushi PRIVATE ${CMAKE_SOURCE_DIR}/web)
# SDL_mixer is linked for the game's sound module.
target_link_libraries(sushi PRIVATE sushi_app SDL2_mixer::SDL2_mixer)
# SDL's audio calls two of Emscripten's library functions (web/sdl-audio-functions.json; a file,
# since a `$` on the link line does not survive the generated build) that only Emscripten's own
# SDL port would pull in: autoResumeAudioContext resumes the audio on the page's first touch,
# click or key, dynCall runs the mixer's callback.
target_link_options(sushi PRIVATE
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-audio-functions.json"
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=FS
  "--js-library=${CMAKE_SOURCE_DIR}/web/page_library.js"
  "--js-library=${CMAKE_SOURCE_DIR}/web/save_store.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets" "--exclude-file=*.wav"
  "--preload-file=${CMAKE_BINARY_DIR}/sounds@/assets/Sound"
  "--preload-file=${web_font}@/fonts/NotoSansCJK-Subset.ttc")
set_property(TARGET sushi APPEND PROPERTY LINK_DEPENDS ${web_assets} "${web_font}" ${web_sounds}
             "${CMAKE_SOURCE_DIR}/web/page_library.js" "${CMAKE_SOURCE_DIR}/web/save_store.js"
             "${CMAKE_SOURCE_DIR}/web/sdl-audio-functions.json")
configure_file("${CMAKE_SOURCE_DIR}/web/shell.html" "${CMAKE_BINARY_DIR}/index.html" COPYONLY)

# What a host serves, and only that: dist/ holds the page's files with their brotli and gzip copies,
# the manifest, the icons and the service worker (web/make-dist).
set(web_dist_inputs "${CMAKE_SOURCE_DIR}/web/make-dist" "${CMAKE_SOURCE_DIR}/web/service-worker.js"
    "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" "${CMAKE_SOURCE_DIR}/web/shell.html")
file(GLOB web_icons CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/icons/*.png)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/dist/sw.js"
  COMMAND "${CMAKE_SOURCE_DIR}/web/make-dist" "${CMAKE_BINARY_DIR}" "${CMAKE_BINARY_DIR}/dist"
  DEPENDS sushi ${web_dist_inputs} ${web_icons}
  COMMENT "Gathering the page's files into dist/ (brotli and gzip copies)")
add_custom_target(sushi_web_dist ALL DEPENDS "${CMAKE_BINARY_DIR}/dist/sw.js")
