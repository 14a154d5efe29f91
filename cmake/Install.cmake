# Installation and export: what `cmake --install` puts under the prefix, and what an outside
# project gets from find_package(Coinfold) or pkg-config.
#
# The layers define their targets in their own folders; this file finds them by name after all
# of them are defined, so that it needs nothing from those files beyond the targets themselves.
# Layers that are not built (no ncurses, no Xlib) are simply left out.
#
# Layout under the prefix (LIBDIR is lib/<multiarch triplet> on Debian, as its packages have it):
#   include/coinfold/{rtl,harness,gdi,win,display,vcl,app,coinfold}/*.h
#                                                              one include prefix; the in-tree
#                                                              spellings ("rtl/extended.h",
#                                                              "coinfold/coinfold.h") keep working
#   LIBDIR/libcoinfold_*.a, LIBDIR/coinfold-objects/           the layers (static), the display
#                                                              registrations (objects)
#   LIBDIR/cmake/Coinfold/                                      the package configuration
#   LIBDIR/pkgconfig/coinfold.pc, coinfold-numbers.pc
#   bin/coinfold-fmt, bin/coinfold-sample, share/man/man1/*.1.gz, share/doc/coinfold/
#   LIBDIR/coinfold/coinfold-{atspi,tty}.so                    the modules the sample loads
#   share/doc/libcoinfold-dev/ (the library's documents and examples/)
#
# Install components, one Debian package each (Package.cmake): `programs` (the programs, their
# manual pages, the sample's desktop files) and `dev` (everything an outside project builds
# with).
#
# Components and their export sets (namespace Coinfold::; see CoinfoldConfig.cmake.in):
#   numbers   Coinfold::numbers: the number engine alone (rtl + amount), no outside library
#   platform  Coinfold::platform (app, harness, vcl, win, gdi, the offscreen display) and
#             Coinfold::control
#   x11, tty  the displays with their registration objects (display_x11_register, ...)
# Every layer is a target of its own as well: Coinfold::rtl, amount, harness, gdi, win, vcl, app,
# ...
include(CMakePackageConfigHelpers)

set(COINFOLD_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/coinfold)
set(COINFOLD_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Coinfold)

# ---- The targets of each export set ---------------------------------------------------------
# target, exported name, header folder (relative to the source tree; "" for none), header glob.
set(_coinfold_numbers_layers
  "coinfold_rtl|rtl|platform/rtl|*.h"
  "coinfold_amount|amount|coinfold|amount_*.h")
set(_coinfold_platform_layers
  "coinfold_harness|harness|platform/harness|*.h"
  "coinfold_gdi|gdi|platform/gdi|*.h"
  "coinfold_win|win|platform/win|*.h"
  "coinfold_display_offscreen|display_offscreen|platform/display|offscreen.h"
  "coinfold_vcl|vcl|platform/vcl|*.h"
  "coinfold_app|app|platform/app|*.h"
  "coinfold_platform|platform||"
  "coinfold_control|control|coinfold|coinfold.h")
# The displays that need more outside libraries are components of their own.
set(_coinfold_x11_layers
  "coinfold_display_x11|display_x11|platform/display|x11*.h"
  "coinfold_display_x11_register|display_x11_register||")
set(_coinfold_tty_layers
  "coinfold_display_tty|display_tty|platform/display|tty*.h"
  "coinfold_display_tty_register|display_tty_register||")
# The Qt widget, with Qt 6 Widgets: a component and a Debian package pair of its own.
set(_coinfold_qt_layers "coinfold_qt|qt|qt|amount_edit.h")

# The install component of what the functions below install; the Qt parts change it.
set(COINFOLD_INSTALL_COMPONENT dev)

# The pkg-config modules behind the PkgConfig:: targets the layers link; the package
# configuration makes the same targets again on the user's machine.
set(_coinfold_pkg_modules
  "COINFOLD_GDI_DEPS|freetype2 fontconfig libpng"
  "COINFOLD_X11_DEPS|x11 xext"
  "COINFOLD_TTY_DEPS|ncursesw")

# ---- Umbrella targets ----------------------------------------------------------------------
if(TARGET coinfold_rtl AND TARGET coinfold_amount AND NOT TARGET coinfold_numbers)
  add_library(coinfold_numbers INTERFACE)
  target_link_libraries(coinfold_numbers INTERFACE coinfold_rtl coinfold_amount)
  list(PREPEND _coinfold_numbers_layers "coinfold_numbers|numbers||")
endif()
if(TARGET coinfold_vcl AND NOT TARGET coinfold_platform)
  add_library(coinfold_platform INTERFACE)
  target_link_libraries(coinfold_platform INTERFACE coinfold_app coinfold_vcl)
endif()

# The shared warning flags are for this project's own sources only; the export keeps the
# target (static libraries name it in their link interface) but not its compile flags.
if(TARGET coinfold_options)
  get_target_property(_coinfold_flags coinfold_options INTERFACE_COMPILE_OPTIONS)
  if(_coinfold_flags AND NOT _coinfold_flags MATCHES "BUILD_INTERFACE")
    list(TRANSFORM _coinfold_flags PREPEND "$<BUILD_INTERFACE:")
    list(TRANSFORM _coinfold_flags APPEND ">")
    set_property(TARGET coinfold_options PROPERTY INTERFACE_COMPILE_OPTIONS ${_coinfold_flags})
  endif()
  set_property(TARGET coinfold_options PROPERTY EXPORT_NAME options)
  list(APPEND _coinfold_numbers_layers "coinfold_options|options||")
endif()

# Installs the targets of one export set with their headers; sets OUT_VAR to the targets
# installed and OUT_PKG to the PkgConfig:: prefixes they need.
function(coinfold_install_layers set_name layers out_var out_pkg)
  set(installed)
  set(pkg_prefixes)
  foreach(entry IN LISTS layers)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 target)
    list(GET fields 1 export_name)
    list(GET fields 2 header_dir)
    list(GET fields 3 header_glob)
    if(NOT TARGET ${target})
      continue()
    endif()
    set_property(TARGET ${target} PROPERTY EXPORT_NAME ${export_name})
    get_target_property(type ${target} TYPE)
    # The umbrella targets get the include folder from the layers they link.
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      target_include_directories(${target} INTERFACE
        $<INSTALL_INTERFACE:${COINFOLD_INSTALL_INCLUDEDIR}>)
    endif()
    install(TARGETS ${target} EXPORT Coinfold${set_name}Targets
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${COINFOLD_INSTALL_COMPONENT}
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${COINFOLD_INSTALL_COMPONENT}
      OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/coinfold-objects COMPONENT ${COINFOLD_INSTALL_COMPONENT})
    if(header_dir)
      file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${header_dir}/${header_glob})
      # What the sample's loadable modules and the program say to each other is no interface
      # of the libraries: their headers name functions no installed library has.
      list(FILTER headers EXCLUDE REGEX "/(x11_atspi[a-z_]*|tty_module)\\.h$")
      get_filename_component(leaf ${header_dir} NAME)
      install(FILES ${headers} DESTINATION ${COINFOLD_INSTALL_INCLUDEDIR}/${leaf} COMPONENT ${COINFOLD_INSTALL_COMPONENT})
    endif()
    list(APPEND installed ${target})

    # Every PkgConfig:: target in the link interface must be made again by the configuration.
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    if(links)
      string(REGEX MATCHALL "PkgConfig::[A-Za-z0-9_]+" pkg_targets "${links}")
      foreach(pkg IN LISTS pkg_targets)
        string(REPLACE "PkgConfig::" "" prefix ${pkg})
        list(APPEND pkg_prefixes ${prefix})
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES pkg_prefixes)
  set(${out_var} ${installed} PARENT_SCOPE)
  set(${out_pkg} ${pkg_prefixes} PARENT_SCOPE)
endfunction()

# The pkg-config modules (a list) behind the PkgConfig:: prefixes PREFIXES.
function(coinfold_pkg_modules out_var prefixes)
  set(result)
  foreach(prefix IN LISTS prefixes)
    set(modules "")
    foreach(known IN LISTS _coinfold_pkg_modules)
      string(REPLACE "|" ";" fields "${known}")
      list(GET fields 0 known_prefix)
      if(known_prefix STREQUAL prefix)
        list(GET fields 1 modules)
      endif()
    endforeach()
    if(modules STREQUAL "")
      message(WARNING "Install.cmake: PkgConfig::${prefix} is linked by an exported library "
        "but its pkg-config modules are not listed in _coinfold_pkg_modules; the installed "
        "package will not find it")
    endif()
    string(REPLACE " " ";" modules "${modules}")
    list(APPEND result ${modules})
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# Installs one export set (SET_NAME, component COMPONENT) and appends to
# COINFOLD_CONFIG_COMPONENTS the lines of the package configuration that load it: the
# pkg-config targets its libraries link are made first, under the same names; a component whose
# outside libraries are missing is reported as not found.
set(COINFOLD_CONFIG_COMPONENTS "")
macro(coinfold_export_component set_name component layers)
  coinfold_install_layers(${set_name} "${layers}" _coinfold_targets _coinfold_pkg)
  if(_coinfold_targets)
    install(EXPORT Coinfold${set_name}Targets NAMESPACE Coinfold::
      DESTINATION ${COINFOLD_INSTALL_CMAKEDIR} COMPONENT ${COINFOLD_INSTALL_COMPONENT})
    set(_block "if(\"${component}\" IN_LIST _coinfold_components)\n  set(_coinfold_ok TRUE)\n")
    # The Qt widget stands on the number engine and Qt alone.
    if(NOT "${component}" MATCHES "^(numbers|platform|qt)$")
      string(APPEND _block "  if(NOT Coinfold_platform_FOUND)\n"
        "    set(_coinfold_ok FALSE)\n  endif()\n")
    endif()
    if("${component}" STREQUAL "qt")
      string(APPEND _block "  include(CMakeFindDependencyMacro)\n"
        "  find_package(Qt6 6.2 QUIET COMPONENTS Widgets)\n"
        "  if(NOT Qt6Widgets_FOUND)\n    set(_coinfold_ok FALSE)\n"
        "    string(APPEND _coinfold_missing \" Qt6 Widgets (for qt)\")\n  endif()\n")
    endif()
    if(_coinfold_pkg)
      string(APPEND _block "  find_package(PkgConfig QUIET)\n"
        "  if(NOT PKG_CONFIG_FOUND)\n    set(_coinfold_ok FALSE)\n"
        "    string(APPEND _coinfold_missing \" pkg-config (for ${component})\")\n  endif()\n")
      foreach(_prefix IN LISTS _coinfold_pkg)
        coinfold_pkg_modules(_modules ${_prefix})
        string(REPLACE ";" " " _modules "${_modules}")
        string(APPEND _block "  if(_coinfold_ok AND NOT TARGET PkgConfig::${_prefix})\n"
          "    pkg_check_modules(${_prefix} QUIET IMPORTED_TARGET ${_modules})\n"
          "    if(NOT ${_prefix}_FOUND)\n      set(_coinfold_ok FALSE)\n"
          "      string(APPEND _coinfold_missing \" ${_modules} (for ${component})\")\n"
          "    endif()\n  endif()\n")
      endforeach()
    endif()
    string(APPEND _block "  if(_coinfold_ok)\n"
      "    include(\"\${CMAKE_CURRENT_LIST_DIR}/Coinfold${set_name}Targets.cmake\")\n"
      "  endif()\n  set(Coinfold_${component}_FOUND \${_coinfold_ok})\nendif()\n")
    string(APPEND COINFOLD_CONFIG_COMPONENTS "${_block}")
    list(APPEND COINFOLD_EXPORTED_COMPONENTS ${component})
  endif()
  if(_coinfold_pkg AND "${component}" STREQUAL "numbers")
    message(WARNING "Install.cmake: the number engine links ${_coinfold_pkg}; it is meant to "
      "need no outside library")
  endif()
endmacro()

# A library in an export set must have every project library it links in an export set too,
# or generating the build fails for everyone. A layer that starts linking a new library of the
# project gets it exported along with it here (without headers), with a note.
set(_coinfold_listed)
foreach(_entry IN LISTS _coinfold_numbers_layers _coinfold_platform_layers _coinfold_x11_layers
    _coinfold_tty_layers _coinfold_qt_layers)
  string(REGEX REPLACE "\\|.*" "" _t "${_entry}")
  list(APPEND _coinfold_listed ${_t})
endforeach()
macro(coinfold_close_layers layers_var)
  set(_queue)
  foreach(_entry IN LISTS ${layers_var})
    string(REGEX REPLACE "\\|.*" "" _t "${_entry}")
    if(TARGET ${_t})
      list(APPEND _queue ${_t})
    endif()
  endforeach()
  set(_i 0)
  list(LENGTH _queue _n)
  while(_i LESS _n)
    list(GET _queue ${_i} _t)
    math(EXPR _i "${_i} + 1")
    get_target_property(_links ${_t} INTERFACE_LINK_LIBRARIES)
    if(NOT _links)
      continue()
    endif()
    foreach(_dep IN LISTS _links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _dep "${_dep}")
      if(_dep MATCHES "[$<>]" OR NOT TARGET ${_dep})
        continue()
      endif()
      get_target_property(_aliased ${_dep} ALIASED_TARGET)
      if(_aliased)
        set(_dep ${_aliased})
      endif()
      get_target_property(_imported ${_dep} IMPORTED)
      if(_imported OR _dep IN_LIST _coinfold_listed)
        continue()
      endif()
      string(REGEX REPLACE "^coinfold_" "" _name ${_dep})
      message(STATUS "Install.cmake: exporting ${_dep} as Coinfold::${_name}, which ${_t} links")
      list(APPEND ${layers_var} "${_dep}|${_name}||")
      list(APPEND _coinfold_listed ${_dep})
      list(APPEND _queue ${_dep})
      math(EXPR _n "${_n} + 1")
    endforeach()
  endwhile()
endmacro()
coinfold_close_layers(_coinfold_numbers_layers)
coinfold_close_layers(_coinfold_platform_layers)
coinfold_close_layers(_coinfold_x11_layers)
coinfold_close_layers(_coinfold_tty_layers)
coinfold_close_layers(_coinfold_qt_layers)

set(COINFOLD_EXPORTED_COMPONENTS)
coinfold_export_component(Numbers numbers "${_coinfold_numbers_layers}")
coinfold_export_component(Platform platform "${_coinfold_platform_layers}")
coinfold_export_component(X11 x11 "${_coinfold_x11_layers}")
coinfold_export_component(Tty tty "${_coinfold_tty_layers}")
set(COINFOLD_INSTALL_COMPONENT qt-dev)
coinfold_export_component(Qt qt "${_coinfold_qt_layers}")
set(COINFOLD_INSTALL_COMPONENT dev)

# ---- Package configuration and version -----------------------------------------------------
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/CoinfoldConfig.cmake.in
  ${PROJECT_BINARY_DIR}/install/CoinfoldConfig.cmake
  INSTALL_DESTINATION ${COINFOLD_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/install/CoinfoldConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/install/CoinfoldConfig.cmake
  ${PROJECT_BINARY_DIR}/install/CoinfoldConfigVersion.cmake
  DESTINATION ${COINFOLD_INSTALL_CMAKEDIR} COMPONENT dev)

# ---- pkg-config ----------------------------------------------------------------------------
# Static libraries: every library is listed in link order (users above the used), and the
# outside libraries go in Requires, not Requires.private, because a static link always needs
# them.
function(coinfold_write_pc file_name pc_name description requires libs)
  set(PC_NAME "${pc_name}")
  set(PC_DESCRIPTION "${description}")
  set(PC_LIBS "")
  set(prefixes)
  # The prefix is found from the file's own place, so that the tree can be moved (a temporary
  # prefix, the Debian package under /usr).
  file(RELATIVE_PATH PC_PREFIX_FROM_PCFILEDIR /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" PC_PREFIX_FROM_PCFILEDIR "${PC_PREFIX_FROM_PCFILEDIR}")
  foreach(lib IN LISTS libs)
    if(TARGET ${lib})
      string(APPEND PC_LIBS " -l${lib}")
      get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
      string(REGEX MATCHALL "PkgConfig::[A-Za-z0-9_]+" pkg_targets "${links}")
      list(TRANSFORM pkg_targets REPLACE "PkgConfig::" "")
      list(APPEND prefixes ${pkg_targets})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES prefixes)
  set(modules)
  if(prefixes)
    coinfold_pkg_modules(modules "${prefixes}")
  endif()
  list(PREPEND modules ${requires})
  string(REPLACE ";" " " PC_REQUIRES "${modules}")
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/coinfold.pc.in
    ${PROJECT_BINARY_DIR}/install/${file_name} @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/install/${file_name}
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT ${COINFOLD_INSTALL_COMPONENT})
endfunction()

if(TARGET coinfold_numbers)
  coinfold_write_pc(coinfold-numbers.pc "Coinfold numbers"
    "The number engine of the amount field: extended values, conversions, amount texts" ""
    "coinfold_amount;coinfold_rtl")
endif()
if(TARGET coinfold_control)
  coinfold_write_pc(coinfold.pc "Coinfold"
    "The amount field TCoinfold on its platform (offscreen display)" "coinfold-numbers"
    "coinfold_control;coinfold_app;coinfold_harness;coinfold_vcl;coinfold_display_offscreen;coinfold_win;coinfold_gdi")
endif()

if(TARGET coinfold_qt)
  set(COINFOLD_INSTALL_COMPONENT qt-dev)
  coinfold_write_pc(coinfold-qt.pc "Coinfold Qt"
    "The amount field as a Qt 6 widget (coinfold::qt::AmountEdit)" "coinfold-numbers;Qt6Widgets"
    "coinfold_qt")
  set(COINFOLD_INSTALL_COMPONENT dev)
endif()

# ---- Static libraries without their debugging sections ------------------------------------
# `cmake --install --strip` (which the Debian package uses) strips the programs; the archives
# and the registration objects are taken here: they keep their symbols and lose their
# debugging sections, as Debian's own tools strip static libraries.
foreach(_coinfold_c IN ITEMS dev qt-dev)
  install(CODE "set(_coinfold_strip \"${CMAKE_STRIP}\")" COMPONENT ${_coinfold_c})
  install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP AND _coinfold_strip)
      foreach(_coinfold_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        if(_coinfold_file MATCHES "\\.(a|o)$")
          execute_process(COMMAND "${_coinfold_strip}" --strip-debug --remove-section=.comment
            --enable-deterministic-archives "$ENV{DESTDIR}${_coinfold_file}"
            RESULT_VARIABLE _coinfold_rc)
          if(NOT _coinfold_rc EQUAL 0)
            message(FATAL_ERROR "strip --strip-debug ${_coinfold_file} failed")
          endif()
        endif()
      endforeach()
    endif()
  ]] COMPONENT ${_coinfold_c})
endforeach()

# ---- Programs and documentation ------------------------------------------------------------
# coinfold-fmt installs itself (tools/); the sample is installed here.
if(TARGET coinfold-sample)
  install(TARGETS coinfold-sample RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
endif()
if(TARGET coinfold-sample-qt)
  install(TARGETS coinfold-sample-qt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    COMPONENT qt-programs)
endif()
# The modules the sample loads from LIBDIR/coinfold/ beside bin/: the x11 display's screen-reader
# link, and the tty display.
foreach(_coinfold_module coinfold_atspi coinfold_tty)
  if(TARGET ${_coinfold_module})
    install(TARGETS ${_coinfold_module} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/coinfold
      COMPONENT programs)
  endif()
endforeach()
# Man pages are installed compressed (gzip -9n: no name or time stamp, so builds repeat).
find_program(COINFOLD_GZIP gzip REQUIRED)
mark_as_advanced(COINFOLD_GZIP)
foreach(_page coinfold-fmt.1 coinfold-sample.1)
  if(EXISTS ${PROJECT_SOURCE_DIR}/docs/${_page})
    set(_coinfold_man ${PROJECT_BINARY_DIR}/install/${_page}.gz)
    add_custom_command(OUTPUT ${_coinfold_man}
      COMMAND ${COINFOLD_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/docs/${_page} > ${_coinfold_man}
      DEPENDS ${PROJECT_SOURCE_DIR}/docs/${_page}
      COMMENT "Compressing the man page ${_page}")
    list(APPEND _coinfold_man_pages ${_coinfold_man})
  endif()
endforeach()
if(_coinfold_man_pages)
  add_custom_target(coinfold_man_pages ALL DEPENDS ${_coinfold_man_pages})
  install(FILES ${_coinfold_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT programs)
endif()
if(TARGET coinfold-sample-qt)
  set(_coinfold_man ${PROJECT_BINARY_DIR}/install/coinfold-sample-qt.1.gz)
  add_custom_command(OUTPUT ${_coinfold_man}
    COMMAND ${COINFOLD_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/docs/coinfold-sample-qt.1 > ${_coinfold_man}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/coinfold-sample-qt.1
    COMMENT "Compressing the man page coinfold-sample-qt.1")
  add_custom_target(coinfold_qt_man_page ALL DEPENDS ${_coinfold_man})
  install(FILES ${_coinfold_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT qt-programs)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/reliability.md
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/coinfold COMPONENT programs OPTIONAL)
install(FILES ${PROJECT_SOURCE_DIR}/docs/library.md ${PROJECT_SOURCE_DIR}/docs/platform.md
  ${PROJECT_SOURCE_DIR}/docs/form-description.md
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libcoinfold-dev COMPONENT dev OPTIONAL)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libcoinfold-dev/examples COMPONENT dev)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)

# The package tests: install, build the examples against the installed tree, the .deb.
if(COINFOLD_TESTS AND EXISTS ${PROJECT_SOURCE_DIR}/tests/package/CMakeLists.txt)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/package ${PROJECT_BINARY_DIR}/tests/package)
endif()
