# The Debian package `coinfold` (CPack DEB): the sample, coinfold-fmt, the libraries with their
# headers and package files, the man page. Built by `make package` (cpack in the build tree);
# installable with `apt install ./coinfold_VERSION_ARCH.deb`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME coinfold)
set(CPACK_PACKAGE_VENDOR "Coinfold")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "edit field for money amounts, its sample and number tool")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

set(CPACK_DEBIAN_PACKAGE_NAME coinfold)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Coinfold maintainers <maintainers@coinfold.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary is the synopsis line; CPack indents these lines for the control file.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "TCoinfold is an edit field for money amounts on a small class library and"
  "window system that shows its windows in X11, in a terminal or offscreen."
  "This package holds the sample application coinfold-sample, the command-line"
  "number tool coinfold-fmt, and the static libraries with their headers, the"
  "CMake package (find_package(Coinfold)) and the pkg-config files.")
# Programs without their debugging sections (static libraries are left whole).
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The run-time libraries come from dpkg-shlibdeps; the fonts are found through fontconfig at
# run time, so no linker can see that they are needed.
# Without dpkg-shlibdeps (dpkg-dev) and file, the libraries the programs link are listed here.
find_program(COINFOLD_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(COINFOLD_FILE_PROGRAM file)
mark_as_advanced(COINFOLD_DPKG_SHLIBDEPS COINFOLD_FILE_PROGRAM)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-dejavu-core")
if(COINFOLD_DPKG_SHLIBDEPS AND COINFOLD_FILE_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
    ", libc6, libstdc++6, libgcc-s1, libfreetype6, libfontconfig1, libpng16-16")
  if(TARGET coinfold_display_x11)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libx11-6, libxext6")
  endif()
  if(TARGET coinfold_display_tty)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libncursesw6, libtinfo6")
  endif()
endif()
# What building against the installed libraries needs (the libraries link these).
set(_coinfold_dev_packages "pkg-config, libfreetype-dev, libfontconfig-dev, libpng-dev")
if(TARGET coinfold_display_x11)
  string(APPEND _coinfold_dev_packages ", libx11-dev, libxext-dev")
endif()
if(TARGET coinfold_display_tty)
  string(APPEND _coinfold_dev_packages ", libncurses-dev")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, ${_coinfold_dev_packages}")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "g++, cmake")

include(CPack)
