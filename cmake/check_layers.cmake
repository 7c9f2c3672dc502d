# The layers' include rule: host <- platform <- game <- app. A header of a layer may be included by
# its own layer and the ones above it, never below (tests, benchmarks and fuzzers sit above all and
# are not checked). Every include names its layer first ("host/...", "game/..."), so the rule can be
# read off the include lines. The library targets cannot enforce it through include directories
# alone: host, platform and game share src/ as their root.
#
#   cmake -DSOURCE_ROOT=<tree> -P check_layers.cmake
# fails naming each file and the include that reaches upward.

if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "check_layers: SOURCE_ROOT is not set")
endif()

set(layer_names host platform game app)
set(layer_dirs src/host src/platform src/game app)

set(violations "")
foreach(index RANGE 3)
  list(GET layer_names ${index} layer)
  list(GET layer_dirs ${index} dir)
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${SOURCE_ROOT}/${dir}/*.h" "${SOURCE_ROOT}/${dir}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](host|platform|game|app)/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "[\"<]((host|platform|game|app)/[^\">]*)" _ "${line}")
      set(header "${CMAKE_MATCH_1}")
      list(FIND layer_names "${CMAKE_MATCH_2}" included_index)
      if(included_index GREATER index)
        file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${file}")
        string(APPEND violations "\n  ${shown} includes \"${header}\": ${layer} may not use ${CMAKE_MATCH_2}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "a lower layer includes an upper layer's header:${violations}")
endif()
