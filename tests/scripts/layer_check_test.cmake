# The layer check against a small tree of its own: includes downward and within a layer pass, each
# upward include fails the check and is named with its file; a clean tree passes.
#   cmake -DCHECK=<check_layers.cmake> -DWORK_DIR=<empty folder> -P layer_check_test.cmake

function(write_tree root)
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/src/host/render/allowed.cpp" "#include \"host/log.h\"\n")
  file(WRITE "${root}/src/platform/allowed.h" "#include \"host/engine.h\"\n#include \"platform/ads.h\"\n")
  file(WRITE "${root}/src/game/allowed.cpp" "#include \"platform/ads.h\"\n#  include <host/log.h>\n")
  file(WRITE "${root}/app/allowed.cpp" "#include \"game/play/play_manager.h\"\n#include \"app/session.h\"\n")
endfunction()

function(run_check root out_result out_text)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_ROOT=${root} -P "${CHECK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

set(clean "${WORK_DIR}/clean")
write_tree("${clean}")
run_check("${clean}" result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a tree of allowed includes failed the check:\n${text}")
endif()

set(broken "${WORK_DIR}/broken")
write_tree("${broken}")
file(WRITE "${broken}/src/host/render/upward.cpp" "#include \"host/log.h\"\n#include \"game/flow/scene_keeper.h\"\n")
file(WRITE "${broken}/src/host/upward_app.h" "#include <app/session.h>\n")
file(WRITE "${broken}/src/platform/upward.h" "#include \"game/play/play_manager.h\"\n")
file(WRITE "${broken}/src/game/upward.cpp" "  #include \"app/run_error.h\"\n")
run_check("${broken}" result text)
if(result EQUAL 0)
  message(FATAL_ERROR "upward includes passed the check:\n${text}")
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")  # the error message wraps its lines
foreach(expected
    "src/host/render/upward.cpp includes \"game/flow/scene_keeper.h\""
    "src/host/upward_app.h includes \"app/session.h\""
    "src/platform/upward.h includes \"game/play/play_manager.h\""
    "src/game/upward.cpp includes \"app/run_error.h\"")
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name: ${expected}\nit said: ${text}")
  endif()
endforeach()
string(FIND "${text}" "allowed" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the check named an allowed include: ${text}")
endif()
