# Writes OUT, a C++ source defining qy::assets::SourceStamp(): a SHA-256 over the contents of
# SOURCES (the art and sound code), so files exported by one version of the painters are never
# read by another. The file is rewritten only when the fingerprint changes.
#   cmake -DOUT=<file.cpp> -DSOURCES=<a|b|...> -P assets_stamp.cmake
string(REPLACE "|" ";" SOURCES "${SOURCES}")
list(SORT SOURCES)
set(all "")
foreach(f IN LISTS SOURCES)
  file(SHA256 "${f}" h)
  string(APPEND all "${h}")
endforeach()
string(SHA256 stamp "${all}")
set(text "// Made by cmake/assets_stamp.cmake from the art and sound sources; do not edit.\n#include \"assets/stamp.hpp\"\n\nconst char* qy::assets::SourceStamp() { return \"${stamp}\"; }\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
