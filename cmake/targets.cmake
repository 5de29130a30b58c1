# How the folders of the tree become targets.

# The C++ sources in a folder. RECURSE takes its subfolders too.
function(quorvex_sources result folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "RECURSE" "" "")
  if(arg_RECURSE)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp)
  else()
    file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp)
  endif()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# A static library of the sources in FOLDERS, which may use only the libraries in USES.
function(quorvex_room name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;USES")
  add_library(${name} STATIC)
  foreach(folder IN LISTS arg_FOLDERS)
    quorvex_sources(sources ${folder})
    target_sources(${name} PRIVATE ${sources})
  endforeach()
  target_link_libraries(${name} PUBLIC ${arg_USES})
  if(NOT name STREQUAL "framework")
    target_precompile_headers(${name} REUSE_FROM framework)
  endif()
endfunction()

# Headers that the build writes are made dependencies of this target, so that the sources can be
# checked without compiling them.
add_custom_target(generated_headers)
