# Run by ctest (test "walls"): compiles one include at a time against a room's include folder.
# A forbidden include must fail for want of the file; an allowed one must compile, so a failure
# is the wall and not a broken header.  -DCOMPILER=... -DROOMS=<build>/rooms -DSOURCE=<repo>
set(cases
  # target              include                          expected
  "quimbly_platform     platform/math.hpp                compiles"
  "quimbly_platform     platform/sdl/backend.hpp         refused"
  "quimbly_platform     platform/headless/runner.hpp     refused"
  "quimbly_platform     assets/art/art.hpp               refused"
  "quimbly_platform     data/save.hpp                    refused"
  "quimbly_sdl          platform/sdl/executor.hpp        compiles"
  "quimbly_sdl          assets/sound/sound.hpp           refused"
  "quimbly_assets       platform/log.hpp                 refused"
  "quimbly_data         data/scene_connect.hpp           compiles"
  "quimbly_data         board/grid.hpp                   refused"
  "quimbly_audio        data/save.hpp                    refused"
  "quimbly_board        data/scene_connect.hpp           compiles"
  "quimbly_board        ui/ui_controller.hpp             refused"
  "quimbly_board        platform/headless/runner.hpp     refused"
  "quimbly_ui           board/ui_interface.hpp           compiles"
  "quimbly_ui           scenes/game_scene.hpp            refused"
  "quimbly_scenes       platform/sdl/backend.hpp         refused"
)
set(work ${ROOMS}/../walls-check)
file(MAKE_DIRECTORY ${work})
set(failures 0)
foreach(c IN LISTS cases)
  string(REGEX MATCHALL "[^ ]+" f "${c}")
  list(GET f 0 target)
  list(GET f 1 header)
  list(GET f 2 expected)
  string(MAKE_C_IDENTIFIER "${target}_${header}" name)
  file(WRITE ${work}/${name}.cpp "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${ROOMS}/${target} ${work}/${name}.cpp
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(expected STREQUAL "compiles" AND NOT rc EQUAL 0)
    message(SEND_ERROR "${target} should see ${header}:\n${err}")
    math(EXPR failures "${failures} + 1")
  elseif(expected STREQUAL "refused" AND (rc EQUAL 0 OR NOT err MATCHES "No such file"))
    message(SEND_ERROR "${target} should not see ${header} (compiler exit ${rc}):\n${err}")
    math(EXPR failures "${failures} + 1")
  else()
    message(STATUS "${target} ${header}: ${expected}")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} wall checks failed")
endif()
