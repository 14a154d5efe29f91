# The install folders (GNUInstallDirs), set before any folder of the project installs anything.
#
# The multiarch library folder wherever the tree goes (GNUInstallDirs picks it only for the
# prefix /usr, but the Debian package is staged from the same rules). A build tree configured
# before this kept the plain "lib" in its cache; it moves over once, unless the folder was
# chosen on the command line.
if(CMAKE_LIBRARY_ARCHITECTURE)
  if(NOT DEFINED CMAKE_INSTALL_LIBDIR
      OR (CMAKE_INSTALL_LIBDIR STREQUAL "lib" AND DEFINED CACHE{COINFOLD_GZIP}
          AND NOT DEFINED CACHE{COINFOLD_MULTIARCH_LIBDIR}))
    set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH
      "Object code libraries (LIBDIR)" FORCE)
  endif()
  set(COINFOLD_MULTIARCH_LIBDIR ON CACHE INTERNAL "CMAKE_INSTALL_LIBDIR is multiarch-aware")
endif()
include(GNUInstallDirs)
