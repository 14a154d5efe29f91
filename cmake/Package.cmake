# The Debian packages, one for each install component (CPack DEB). Built by `make package`
# (cpack in the build tree) into build/packages/; installable with `apt install ./NAME.deb`.
#
#   coinfold          component programs: coinfold-sample, coinfold-fmt, their manual pages,
#                     the sample's desktop entry, icons and AppStream metainfo
#   libcoinfold-dev   component dev: the headers, the static libraries, the CMake package
#                     (find_package(Coinfold)), the pkg-config files, the examples
#
# A component added later gets its package with one more coinfold_deb_package() call below
# (the package tests then check it as well); a component without one is reported when
# configuring, and would come out as a package named coinfold-COMPONENT, which the package
# tests refuse.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME coinfold)
set(CPACK_PACKAGE_VENDOR "Coinfold")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE coinfold)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Coinfold maintainers <maintainers@coinfold.invalid>")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Programs without their debugging sections; the static libraries lose theirs at install time
# when stripping is asked for (Install.cmake), as Debian's own tools do it. No debug symbols
# package is made.
set(CPACK_STRIP_FILES ON)

# Every package documents itself under usr/share/doc/NAME: the copyright file (the licence in
# Debian's machine-readable format) and the changelog (gzip -9n: no name or time stamp).
# COINFOLD_GZIP: Install.cmake.
set(_coinfold_changelog ${PROJECT_BINARY_DIR}/install/changelog.gz)
add_custom_command(OUTPUT ${_coinfold_changelog}
  COMMAND ${COINFOLD_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${_coinfold_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the package changelog")
add_custom_target(coinfold_changelog ALL DEPENDS ${_coinfold_changelog})

# The run-time libraries of the programs come from dpkg-shlibdeps; without it (dpkg-dev) and
# file, they are listed by hand.
find_program(COINFOLD_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(COINFOLD_FILE_PROGRAM file)
mark_as_advanced(COINFOLD_DPKG_SHLIBDEPS COINFOLD_FILE_PROGRAM)
if(COINFOLD_DPKG_SHLIBDEPS AND COINFOLD_FILE_PROGRAM)
  set(_coinfold_shlibdeps ON)
  set(_coinfold_runtime_libs "")
else()
  set(_coinfold_shlibdeps OFF)
  set(_coinfold_runtime_libs
    "libc6, libstdc++6, libgcc-s1, libfreetype6, libfontconfig1, libpng16-16")
  if(TARGET coinfold_display_x11)
    string(APPEND _coinfold_runtime_libs ", libx11-6, libxext6")
  endif()
  if(TARGET coinfold_display_tty)
    string(APPEND _coinfold_runtime_libs ", libncursesw6, libtinfo6")
  endif()
endif()
# The fonts are found through fontconfig at run time, so no linker can see that they are needed;
# whatever is built on the platform needs them too.
set(_coinfold_fonts "fontconfig, fonts-dejavu-core")
# What building against the installed libraries needs (the libraries link these).
set(_coinfold_dev_packages "pkg-config, libfreetype-dev, libfontconfig-dev, libpng-dev")
if(TARGET coinfold_display_x11)
  string(APPEND _coinfold_dev_packages ", libx11-dev, libxext-dev")
endif()
if(TARGET coinfold_display_tty)
  string(APPEND _coinfold_dev_packages ", libncurses-dev")
endif()

# coinfold_deb_package(COMPONENT c NAME n SECTION s DESCRIPTION line... [DEPENDS d]
#                      [RECOMMENDS r] [SUGGESTS s] [SHLIBDEPS])
# The package NAME of install component C; the first DESCRIPTION line is the synopsis.
set(COINFOLD_DEB_PACKAGES "")
function(coinfold_deb_package)
  cmake_parse_arguments(P "SHLIBDEPS" "COMPONENT;NAME;SECTION;DEPENDS;RECOMMENDS;SUGGESTS"
    "DESCRIPTION" ${ARGN})
  string(TOUPPER ${P_COMPONENT} c)
  set(CPACK_DEBIAN_${c}_PACKAGE_NAME ${P_NAME} PARENT_SCOPE)
  set(CPACK_DEBIAN_${c}_PACKAGE_SECTION ${P_SECTION} PARENT_SCOPE)
  string(JOIN "\n" description ${P_DESCRIPTION})
  set(CPACK_DEBIAN_${c}_DESCRIPTION "${description}" PARENT_SCOPE)
  set(CPACK_DEBIAN_${c}_PACKAGE_DEPENDS "${P_DEPENDS}" PARENT_SCOPE)
  set(CPACK_DEBIAN_${c}_PACKAGE_RECOMMENDS "${P_RECOMMENDS}" PARENT_SCOPE)
  set(CPACK_DEBIAN_${c}_PACKAGE_SUGGESTS "${P_SUGGESTS}" PARENT_SCOPE)
  if(P_SHLIBDEPS AND _coinfold_shlibdeps)
    set(CPACK_DEBIAN_${c}_PACKAGE_SHLIBDEPS ON PARENT_SCOPE)
  else()
    set(CPACK_DEBIAN_${c}_PACKAGE_SHLIBDEPS OFF PARENT_SCOPE)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${_coinfold_changelog}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${P_NAME} COMPONENT ${P_COMPONENT})
  # Checked findings of Debian's package checker, each with its reason.
  if(EXISTS ${PROJECT_SOURCE_DIR}/packaging/lintian/${P_NAME})
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian/${P_NAME}
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT ${P_COMPONENT})
  endif()
  set(COINFOLD_DEB_PACKAGES ${COINFOLD_DEB_PACKAGES} "${P_COMPONENT}|${P_NAME}" PARENT_SCOPE)
endfunction()

set(_coinfold_programs_depends "${_coinfold_fonts}")
if(_coinfold_runtime_libs)
  string(APPEND _coinfold_programs_depends ", ${_coinfold_runtime_libs}")
endif()
coinfold_deb_package(COMPONENT programs NAME coinfold SECTION utils SHLIBDEPS
  DEPENDS "${_coinfold_programs_depends}"
  RECOMMENDS "fonts-liberation2"
  DESCRIPTION
    "edit field for money amounts: sample application and number tool"
    "TCoinfold is an edit field for money amounts on a small class library and"
    "window system that shows its windows in X11, in a terminal or offscreen."
    "It accepts only the characters of a signed decimal number, shows its value"
    "through a display pattern such as #,##0.00;(#,##0.00) when it does not have"
    "the focus, and colours negative amounts."
    "."
    "This package holds the sample application coinfold-sample, with its desktop"
    "entry, and the command-line number tool coinfold-fmt.")
coinfold_deb_package(COMPONENT dev NAME libcoinfold-dev SECTION libdevel
  DEPENDS "${_coinfold_dev_packages}, ${_coinfold_fonts}"
  RECOMMENDS "fonts-liberation2"
  SUGGESTS "coinfold, cmake"
  DESCRIPTION
    "edit field for money amounts: development files"
    "TCoinfold is an edit field for money amounts on a small class library and"
    "window system that shows its windows in X11, in a terminal or offscreen."
    "Its number engine (amount texts, 80-bit extended values, display patterns)"
    "can be used on its own."
    "."
    "This package holds the static libraries with their headers, the CMake"
    "package (find_package(Coinfold)), the pkg-config files coinfold and"
    "coinfold-numbers, and examples.")

# The Qt widget and its sample, where Qt 6 is there to build them.
if(TARGET coinfold_qt)
  coinfold_deb_package(COMPONENT qt-programs NAME coinfold-qt SECTION utils SHLIBDEPS
    DEPENDS "${_coinfold_fonts}"
    RECOMMENDS "fonts-liberation2, qt6-qpa-plugins"
    DESCRIPTION
      "edit field for money amounts: the sample with the Qt 6 widget"
      "TCoinfold is an edit field for money amounts: it accepts only the characters"
      "of a signed decimal number, shows its value through a display pattern such"
      "as #,##0.00;(#,##0.00) when it does not have the focus, and colours negative"
      "amounts."
      "."
      "This package holds coinfold-sample-qt, the sample application built with"
      "the Qt 6 widget coinfold::qt::AmountEdit.")
  coinfold_deb_package(COMPONENT qt-dev NAME libcoinfold-qt-dev SECTION libdevel
    DEPENDS "libcoinfold-dev (= ${PROJECT_VERSION}), qt6-base-dev"
    SUGGESTS "coinfold-qt"
    DESCRIPTION
      "edit field for money amounts: the Qt 6 widget, development files"
      "coinfold::qt::AmountEdit is a QLineEdit for money amounts with the rules of"
      "the TCoinfold field: display pattern, plain number while editing, sign"
      "colours and a keystroke filter, on the Coinfold number engine."
      "."
      "This package holds the static library with its header, the qt component of"
      "the CMake package (find_package(Coinfold COMPONENTS qt)) and the pkg-config"
      "file coinfold-qt.")
endif()

# An install component that no package takes would otherwise be left to CPack's defaults.
get_cmake_property(_coinfold_components COMPONENTS)
foreach(_component IN LISTS _coinfold_components)
  if(NOT "${COINFOLD_DEB_PACKAGES}" MATCHES "(^|;)${_component}\\|")
    message(WARNING "Package.cmake: the install component '${_component}' has no Debian package; "
      "give it one with coinfold_deb_package()")
  endif()
endforeach()

include(CPack)
