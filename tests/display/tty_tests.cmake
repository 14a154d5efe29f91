# The tty display's tests: key and colour tables, the cell canvas, and end-to-end runs of the
# real programs in tmux. Included from CMakeLists.txt beside it.
if(NOT TARGET coinfold_display_tty)
  return()
endif()

add_executable(tty_demo tty_demo.cpp)
target_link_libraries(tty_demo PRIVATE coinfold_display_tty coinfold_options)

coinfold_add_test(NAME tty_keys_test SOURCES tty_keys_test.cpp LIBS coinfold_display_tty
  LABELS tty)
target_compile_definitions(tty_keys_test PRIVATE NCURSES_WIDECHAR=1)
coinfold_add_test(NAME tty_cells_test SOURCES tty_cells_test.cpp LIBS coinfold_gdi LABELS tty)

# End to end in tmux (skipped when tmux is missing). Not under the sanitizers: the programs
# run in their own terminals, and the signal tests end them by signals.
coinfold_add_test(NAME tty_demo_e2e_test SOURCES tty_demo_e2e_test.cpp LIBS util LABELS tty nosan)
target_compile_definitions(tty_demo_e2e_test PRIVATE TTY_DEMO="$<TARGET_FILE:tty_demo>")
add_dependencies(tty_demo_e2e_test tty_demo)

if(TARGET coinfold-sample)
  coinfold_add_test(NAME tty_sample_e2e_test SOURCES tty_sample_e2e_test.cpp LIBS
    LABELS tty nosan)
  target_compile_definitions(tty_sample_e2e_test PRIVATE
    COINFOLD_SAMPLE="$<TARGET_FILE:coinfold-sample>")
  add_dependencies(tty_sample_e2e_test coinfold-sample)
endif()

# The sample's terminal display as a module: found beside the program, and a clear error when
# it is missing or broken. COINFOLD_OTHER_MODULE: a loadable library that is not it.
if(TARGET coinfold-sample AND TARGET coinfold_tty)
  add_library(tty_module_stand_in MODULE tty_module_stand_in.cpp)
  set_target_properties(tty_module_stand_in PROPERTIES PREFIX "")
  coinfold_add_test(NAME tty_module_test SOURCES tty_module_test.cpp LIBS LABELS tty)
  target_compile_definitions(tty_module_test PRIVATE
    COINFOLD_SAMPLE="$<TARGET_FILE:coinfold-sample>"
    COINFOLD_TTY_MODULE="$<TARGET_FILE:coinfold_tty>"
    COINFOLD_OTHER_MODULE="$<TARGET_FILE:tty_module_stand_in>")
  add_dependencies(tty_module_test coinfold-sample coinfold_tty tty_module_stand_in)
endif()
