# Rooms and walls: every room is a folder built into its own target, quimbly_<last part of the
# folder> (data -> quimbly_data, platform/sdl -> quimbly_sdl). What a target may include is what
# its include folder holds: build/rooms/<target>/ with a link per room it sees and nothing else,
# so `#include "ui/ui_controller.hpp"` in a room that doesn't see ui/ fails to compile.

# Rooms that sit inside another room's folder: the outer room neither compiles nor shows them.
set(QY_NESTED_ROOMS platform/sdl platform/headless)
set(QY_ROOMS_DIR ${CMAKE_BINARY_DIR}/rooms)

function(qy_room_target room out)
  get_filename_component(leaf ${room} NAME)
  set(${out} quimbly_${leaf} PARENT_SCOPE)
endfunction()

# The folder's entries minus its nested rooms.
function(qy_room_entries room out)
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
       ${CMAKE_SOURCE_DIR}/${room}/*)
  list(REMOVE_ITEM entries ${QY_NESTED_ROOMS})
  set(${out} ${entries} PARENT_SCOPE)
endfunction()

# qy_sees(TARGET [ROOM...]): TARGET's include folder shows exactly these rooms, and it links them;
# a room must be declared before the rooms that see it.
# A room folder that doesn't exist yet is linked all the same; it shows up once created.
function(qy_sees target)
  set(farm ${QY_ROOMS_DIR}/${target})
  file(REMOVE_RECURSE ${farm})
  file(MAKE_DIRECTORY ${farm})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  elseif(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  else()
    set(scope PUBLIC)
  endif()
  foreach(room IN LISTS ARGN)
    set(nested FALSE)
    foreach(n IN LISTS QY_NESTED_ROOMS)
      string(FIND "${n}" "${room}/" at)
      if(at EQUAL 0)
        set(nested TRUE)
      endif()
    endforeach()
    get_filename_component(parent ${farm}/${room} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(nested)
      # A real folder holding the room's entries, so the nested rooms stay out of sight.
      file(MAKE_DIRECTORY ${farm}/${room})
      qy_room_entries(${room} entries)
      foreach(e IN LISTS entries)
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${e} ${farm}/${e} SYMBOLIC)
      endforeach()
    else()
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${room} ${farm}/${room} SYMBOLIC)
    endif()
    # A folder that is no room's target (app/) is only shown.
    qy_room_target(${room} dep)
    if(TARGET ${dep} AND NOT dep STREQUAL target)
      target_link_libraries(${target} ${scope} ${dep})
    endif()
  endforeach()
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} PRIVATE ${farm})
  endif()
endfunction()

# qy_room(ROOM SEES ROOM...): the room's target from every .cpp under its folder (nested rooms
# excepted); an INTERFACE target while it has none. The rooms it sees must be declared before.
function(qy_room room)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SEES")
  qy_room_target(${room} target)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${room}/*.cpp)
  foreach(n IN LISTS QY_NESTED_ROOMS)
    if(NOT n STREQUAL room)
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${n}/")
    endif()
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
  else()
    add_library(${target} INTERFACE)
  endif()
  qy_sees(${target} ${arg_SEES})
endfunction()
