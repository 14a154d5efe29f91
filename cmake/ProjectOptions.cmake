# Warnings, sanitizers and fuzzing flags shared by every target of the project.
add_library(coinfold_options INTERFACE)
target_compile_options(coinfold_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
  -Wimplicit-fallthrough)
if(COINFOLD_WERROR)
  target_compile_options(coinfold_options INTERFACE -Werror)
endif()
if(COINFOLD_SANITIZE)
  target_compile_options(coinfold_options INTERFACE -fsanitize=address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(coinfold_options INTERFACE -fsanitize=address,undefined)
endif()
if(COINFOLD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "COINFOLD_FUZZ needs clang (configure with CXX=clang++)")
  endif()
  target_compile_options(coinfold_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(coinfold_options INTERFACE -fsanitize=address,undefined)
endif()

# Links TARGET, a program, with the static C++ run-time under COINFOLD_STATIC_CXX_RUNTIME: a
# program that maps only the parts it uses starts sooner and holds less memory. The sanitizers
# and other compilers bring their own run-times and keep the shared one.
function(coinfold_link_static_cxx_runtime target)
  if(COINFOLD_STATIC_CXX_RUNTIME AND NOT COINFOLD_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# Adds a GoogleTest executable and registers it with CTest.
#   coinfold_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib... [LABELS l...])
function(coinfold_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main
    coinfold_options)
  include(GoogleTest)
  # The discovered tests' properties pass through a generated script that splits lists, so the
  # labels travel as one label joined with ":"; ctest -L/-LE match it as a regular expression
  # (ctest -LE nosan leaves out "unit:tty:nosan").
  set(labels unit ${T_LABELS})
  list(JOIN labels ":" labels_joined)
  # A case without a name of its own is known by its index: printed, most cases are bytes and
  # addresses ("24-byte object <3D-D5 ...>") that change from build to build.
  gtest_discover_tests(${T_NAME} PROPERTIES LABELS "${labels_joined}" DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES)
endfunction()

# Adds a libFuzzer target; `make test` runs each one briefly (see fuzz/run-fuzzers.sh).
#   coinfold_add_fuzzer(NAME name SOURCES a.cpp LIBS lib...)
function(coinfold_add_fuzzer)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT COINFOLD_FUZZ)
    return()
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} coinfold_options)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  if(NOT TARGET coinfold_fuzzers)
    add_custom_target(coinfold_fuzzers)
  endif()
  add_dependencies(coinfold_fuzzers ${F_NAME})
endfunction()
