# Profile-guided optimisation of the optimised GCC build.
#
# A keystroke in the sample runs after an idle while, with its code and data out of the caches,
# so its time is mostly the cache lines it touches. GCC lays out and inlines code far more
# tightly when it knows which paths run: the build first makes an instrumented copy of the
# sample and of coinfold-fmt in BUILD/pgo/build, runs them once on a recorded session
# (scripts/pgo_training.sh: typing, clicks and the property lists offscreen, then a typing
# drill many times over, no display needed; a short batch for the tool), and then compiles
# the libraries and programs of this build with the counts that session left in
# BUILD/pgo/profile.
#
# Optimisation only: no result changes (no floating-point licence is given, and the tests run
# on the optimised objects). Code that the session does not run is optimised as usual
# (-fprofile-partial-training).
#
# Every build brings the instrumented copy up to date and runs the session again (a tenth of a
# second), so that a changed source is compiled with counts of its own: counts left by an older
# version draw warnings GCC gives no option to silence, which stop the -Werror build.
# -DCOINFOLD_PGO=OFF builds without any of this.
option(COINFOLD_PGO
  "Optimise the GCC Release/RelWithDebInfo build with a profile of a recorded sample session" ON)
# COINFOLD_PGO_GENERATE (internal) is given by the build itself to the instrumented copy: the
# folder for the counts.

# The folders whose targets are the libraries and programs people use; the tests, benchmarks
# (whose peers must be compiled as usual) and examples are built without profiles.
set(COINFOLD_PGO_FOLDERS platform coinfold sample tools)

set(COINFOLD_PGO_COMPILE "")
set(COINFOLD_PGO_LINK "")
file(REAL_PATH "${CMAKE_BINARY_DIR}" pgo_build_dir)
if(COINFOLD_PGO_GENERATE)
  # The instrumented copy. Objects are named from the build folder down, so that the counts of
  # .../pgo/build/x/y.o are found again for BUILD/x/y.o.
  set(COINFOLD_PGO_COMPILE -fprofile-generate=${COINFOLD_PGO_GENERATE}
    -fprofile-prefix-path=${pgo_build_dir} -fprofile-update=atomic)
  set(COINFOLD_PGO_LINK -fprofile-generate=${COINFOLD_PGO_GENERATE})
elseif(COINFOLD_PGO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT COINFOLD_SANITIZE
       AND NOT COINFOLD_FUZZ AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  include(ExternalProject)
  set(pgo_dir ${pgo_build_dir}/pgo)
  ExternalProject_Add(coinfold_pgo_profile
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    PREFIX ${pgo_dir}
    BINARY_DIR ${pgo_dir}/build
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
      -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
      -DCOINFOLD_PGO_GENERATE=${pgo_dir}/profile
      -DCOINFOLD_STATIC_CXX_RUNTIME=${COINFOLD_STATIC_CXX_RUNTIME}
      -DCOINFOLD_TESTS=OFF -DCOINFOLD_BENCH=OFF -DCOINFOLD_QT=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target coinfold-sample coinfold-fmt
    # Built (and so trained) on every build: the copy follows the sources as this build does.
    BUILD_ALWAYS ON
    INSTALL_COMMAND ${PROJECT_SOURCE_DIR}/scripts/pgo_training.sh <BINARY_DIR> ${pgo_dir}/profile
    # Quiet unless a step fails; the logs stay in BUILD/pgo/src/coinfold_pgo_profile-stamp/.
    LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
  set(COINFOLD_PGO_COMPILE -fprofile-use=${pgo_dir}/profile -fprofile-prefix-path=${pgo_build_dir}
    -fprofile-partial-training -Wno-missing-profile -Wno-coverage-mismatch)
endif()

# Gives the targets of COINFOLD_PGO_FOLDERS their profile flags, and in the optimised build makes
# them wait for the profile. Called once every target exists.
function(coinfold_pgo_apply)
  if(NOT COINFOLD_PGO_COMPILE)
    return()
  endif()
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${dir})
    string(REGEX MATCH "^[^/]+" folder "${relative}")
    if(NOT folder IN_LIST COINFOLD_PGO_FOLDERS)
      continue()
    endif()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      set(compiled "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      if(NOT type MATCHES "${compiled}")
        continue()
      endif()
      target_compile_options(${target} PRIVATE ${COINFOLD_PGO_COMPILE})
      if(COINFOLD_PGO_LINK AND NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY)$")
        target_link_options(${target} PRIVATE ${COINFOLD_PGO_LINK})
      endif()
      if(TARGET coinfold_pgo_profile)
        add_dependencies(${target} coinfold_pgo_profile)
      endif()
    endforeach()
  endwhile()
endfunction()
