# Compiler and linker settings that every target shares.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_CHECKED
    "-O1 -D_GLIBCXX_ASSERTIONS -fsanitize=undefined -fsanitize-undefined-trap-on-error")

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Werror>")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # The same arithmetic as on x64, and a stack that 32-bit hosts do not keep aligned.
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-msse2;-mfpmath=sse;-mstackrealign>")
endif()

# Nothing that we build needs a run-time library beside it.
add_link_options(-static)

# The IDL compiler, and the system's interface definitions.
find_program(QUORVEX_WIDL ${QUORVEX_TRIPLE}-widl REQUIRED)
find_path(QUORVEX_SYSTEM_IDL_DIR oaidl.idl
  PATHS /usr/include /usr/local/include PATH_SUFFIXES wine/wine/windows wine/windows REQUIRED)
