# The sample under a private Xvfb: xdotool, xclip and import drive it and take its pictures.
# Skipped when those tools are missing. Not under the sanitizers: the program runs in its own
# X session and is ended by its window's close key. Included from CMakeLists.txt beside it.
if(NOT TARGET coinfold_display_x11_register OR NOT TARGET coinfold-sample)
  return()
endif()
coinfold_add_test(NAME x11_sample_e2e_test SOURCES x11_sample_e2e_test.cpp
  LIBS coinfold_png_compare PkgConfig::COINFOLD_TEST_X11 LABELS x11 nosan)
target_compile_definitions(x11_sample_e2e_test PRIVATE
  COINFOLD_SAMPLE="$<TARGET_FILE:coinfold-sample>")
add_dependencies(x11_sample_e2e_test coinfold-sample)

# Not a test: measures the time from starting the sample to its first complete frame on x11.
pkg_check_modules(COINFOLD_FIRST_FRAME_X11 REQUIRED IMPORTED_TARGET x11)
add_executable(x11_sample_first_frame x11_sample_first_frame.cpp)
target_link_libraries(x11_sample_first_frame PRIVATE coinfold_png_compare
  PkgConfig::COINFOLD_FIRST_FRAME_X11 coinfold_options)

# The sample as a screen reader sees it: its AT-SPI tree read by a pyatspi client under a
# private session bus of its own (the accessibility bus starts on demand). Debian's
# python3-pyatspi is for the system interpreter, hence /usr/bin/python3. Exit status 77: a tool
# is missing.
if(TARGET coinfold_atspi)
  add_test(NAME x11_atspi_sample_e2e
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/atspi_sample_e2e.py
      $<TARGET_FILE:coinfold-sample>)
  set_tests_properties(x11_atspi_sample_e2e PROPERTIES
    LABELS "e2e;x11;atspi;nosan" SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
