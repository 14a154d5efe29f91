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
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "edit field for money amounts, its sample and number tool\n"
  " TCoinfold is an edit field for money amounts on a small class library and\n"
  " window system that shows its windows in X11, in a terminal or offscreen.\n"
  " This package holds the sample application coinfold-sample, the command-line\n"
  " number tool coinfold-fmt, and the static libraries with their headers, CMake\n"
  " package (find_package(Coinfold)) and pkg-config files.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The run-time libraries come from dpkg-shlibdeps; the fonts are found through fontconfig at
# run time, so no linker can see that they are needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-dejavu-core")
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
