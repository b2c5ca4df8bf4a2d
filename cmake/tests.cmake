# The tests: the GoogleTest suites, the shell scripts of the layers and catalogs,
# the window under a virtual X server and the page in a headless browser.
# Included by the root CMakeLists.txt after cmake/programs.cmake.

# ---- tests ------------------------------------------------------------------
if(ZEFRA_WITH_TESTS)
  # zefra_test(NAME SOURCE LIBRARIES... [RUNNERS] [PREFIX P]): one GoogleTest suite,
  # labelled by its folder: tests/unit/ (the fast suites, on their own: ctest -L unit) or
  # tests/e2e/ (the runners' scripts and screens: ctest -L e2e).
  # RUNNERS: the suite starts the two scripted runners as child processes, so it waits
  # for them to be built and learns where they are.
  # PREFIX starts the name of each of its tests in ctest.
  function(zefra_test name source)
    cmake_parse_arguments(T "RUNNERS" "PREFIX" "" ${ARGN})
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${T_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)   # support/
    target_compile_definitions(${name} PRIVATE ZEFRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    if(NOT source MATCHES "^tests/(unit|e2e)/")
      message(FATAL_ERROR "${source}: a suite lives in tests/unit/ or tests/e2e/")
    endif()
    set(label ${CMAKE_MATCH_1})
    if(T_RUNNERS)
      target_compile_definitions(${name} PRIVATE
        ZEFRA_HEADLESS="$<TARGET_FILE:zefra-headless>"
        ZEFRA_HEADLESS87="$<TARGET_FILE:zefra-headless87>")
      add_dependencies(${name} zefra-headless zefra-headless87)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                         TEST_PREFIX "${T_PREFIX}" PROPERTIES TIMEOUT 600 LABELS ${label}
                         # A language chosen in the developer's shell stays out of the runs;
                         # the suite's own TMPDIR (below). One value each: the list of a
                         # property does not survive the discovery's quoting.
                         ENVIRONMENT ZEFRA_LANG=
                         ENVIRONMENT_MODIFICATION TMPDIR=set:${ZEFRA_TEST_TMPDIR}
                         FIXTURES_REQUIRED zefra_tmpdir)
  endfunction()

  # Every test takes this folder as TMPDIR: made empty before the first, found empty
  # after the last, whatever ran side by side (tests/support/tmpdir_check.sh).
  set(ZEFRA_TEST_TMPDIR ${CMAKE_BINARY_DIR}/test-tmp)
  add_test(NAME tmpdir_before COMMAND bash ${CMAKE_SOURCE_DIR}/tests/support/tmpdir_check.sh
                                     start ${ZEFRA_TEST_TMPDIR})
  add_test(NAME tmpdir_after COMMAND bash ${CMAKE_SOURCE_DIR}/tests/support/tmpdir_check.sh
                                    end ${ZEFRA_TEST_TMPDIR})
  set_tests_properties(tmpdir_before PROPERTIES FIXTURES_SETUP zefra_tmpdir TIMEOUT 60)
  set_tests_properties(tmpdir_after PROPERTIES FIXTURES_CLEANUP zefra_tmpdir TIMEOUT 60)

  set(ZEFRA_PROGRAM zefra_headless_backend zefra_core)
  # The house: each folder of src/ includes only the folders below it.
  add_test(NAME layers COMMAND bash ${CMAKE_SOURCE_DIR}/tests/unit/layers.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(layers PROPERTIES LABELS unit TIMEOUT 60)
  # The catalogs: the template current, every catalog complete and merged.
  add_test(NAME catalogs COMMAND bash ${CMAKE_SOURCE_DIR}/po/check)
  set_tests_properties(catalogs PROPERTIES LABELS unit TIMEOUT 120)
  zefra_test(test_physics tests/unit/test_physics.cpp zefra_physics)
  zefra_test(test_range_exp tests/unit/test_range_exp.cpp zefra_physics)
  zefra_test(test_driven_motion tests/unit/test_driven_motion.cpp zefra_physics)
  zefra_test(test_console_text tests/unit/test_console_text.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_drawings tests/unit/test_drawings.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_graphics tests/unit/test_graphics.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_graphs tests/unit/test_graphs.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_driven_run tests/unit/test_driven_run.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_resonance tests/unit/test_resonance.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_measuring tests/unit/test_measuring.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_help_file tests/e2e/test_help_file.cpp ${ZEFRA_PROGRAM} RUNNERS)
  zefra_test(test_refusal tests/unit/test_refusal.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_parameter_table tests/unit/test_parameter_table.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_services tests/unit/test_services.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_terminal tests/unit/test_terminal.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_present_policy tests/unit/test_present_policy.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_simulation tests/unit/test_simulation.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_ui_entry tests/unit/test_ui_entry.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_ready_lessons tests/unit/test_ready_lessons.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_pointer_registry tests/unit/test_pointer_registry.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_ui_windows tests/unit/test_ui_windows.cpp ${ZEFRA_PROGRAM})
  zefra_test(test_bad_input tests/e2e/test_bad_input.cpp ${ZEFRA_PROGRAM} RUNNERS)
  # Every snapshot of tests/e2e/scripts against tests/e2e/golden/, screens and logs (scripts/golden remakes them).
  zefra_test(test_golden tests/e2e/test_golden.cpp ${ZEFRA_PROGRAM} RUNNERS PREFIX golden.)
  zefra_test(test_headless tests/e2e/test_headless.cpp ${ZEFRA_PROGRAM} RUNNERS)
  zefra_test(test_graph_cursor tests/e2e/test_graph_cursor.cpp ${ZEFRA_PROGRAM} RUNNERS)
  zefra_test(test_session tests/e2e/test_session.cpp ${ZEFRA_PROGRAM} RUNNERS)
  zefra_test(test_shell tests/e2e/test_shell.cpp ${ZEFRA_PROGRAM} RUNNERS)
  zefra_test(test_prepared_set tests/e2e/test_prepared_set.cpp ${ZEFRA_PROGRAM} RUNNERS)
  zefra_test(test_language tests/e2e/test_language.cpp ${ZEFRA_PROGRAM} RUNNERS)
  zefra_test(test_pointer tests/e2e/test_pointer.cpp ${ZEFRA_PROGRAM} RUNNERS)
  zefra_test(test_describe tests/e2e/test_describe.cpp ${ZEFRA_PROGRAM} RUNNERS)
  target_compile_definitions(test_language PRIVATE ZEFRA_EMBED_CATALOGS="$<TARGET_FILE:embed_catalogs>")
  add_dependencies(test_language embed_catalogs)
  if(ZEFRA_WITH_SDL)
    # The window programs too must refuse a bad set before they open a window.
    target_compile_definitions(test_prepared_set PRIVATE
      ZEFRA_WINDOW="$<TARGET_FILE:zefra>" ZEFRA_WINDOW87="$<TARGET_FILE:zefra87>")
    add_dependencies(test_prepared_set zefra zefra87)
    # And take the language before anything else.
    target_compile_definitions(test_language PRIVATE
      ZEFRA_WINDOW="$<TARGET_FILE:zefra>" ZEFRA_WINDOW87="$<TARGET_FILE:zefra87>")
    add_dependencies(test_language zefra zefra87)
  endif()

  if(ZEFRA_WITH_SDL)
    # The backend driven through SDL's event queue on the dummy video driver: no display.
    zefra_test(test_sdl_backend tests/unit/sdl/test_sdl_backend.cpp zefra_sdl_backend zefra_core)
    zefra_test(test_keys tests/unit/sdl/test_keys.cpp zefra_sdl_backend ${ZEFRA_PROGRAM})

    # The real window under a virtual X server, compared with the scripted runner.
    # window_start: each renderer and address-space limits; window_scaling: sizes
    # between whole factors and full screen, under a window manager; window_bounds:
    # each outside tool of these tests made to hang, and the test failing in time;
    # window_lost: the window destroyed from outside, and the ending signals, in every screen;
    # window_note: F12's note on the strip in full screen.
    # window_pointer: clicks, a drag and the pointer that hides; window_f5_click: F5 by a click.
    foreach(script window_xvfb window_journey window_realtime window_start window_scaling
                   window_bounds window_lost window_note window_pointer window_f5_click)
      add_test(NAME ${script}
               COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window/${script}.sh
                       $<TARGET_FILE:zefra> $<TARGET_FILE:zefra-headless>)
      set_tests_properties(${script} PROPERTIES SKIP_RETURN_CODE 77 LABELS window
                           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    endforeach()
    # A window test stopped by ctest in its middle (its TIMEOUT, --stop-time) leaves
    # no program running and nothing in its TMPDIR.
    add_test(NAME window_outlived
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window/window_outlived.sh
                     $<TARGET_FILE:zefra> $<TARGET_FILE:zefra-headless> ${CMAKE_CTEST_COMMAND})
    set_tests_properties(window_outlived PROPERTIES SKIP_RETURN_CODE 77 LABELS window TIMEOUT 240)
    # The tests' own X servers: many at once, each its own display, cookie and end.
    add_test(NAME window_xserver COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window/xserver_alone.sh)
    set_tests_properties(window_xserver PROPERTIES SKIP_RETURN_CODE 77 LABELS window TIMEOUT 120)
    # The same session on OpenGL, which takes its texture in another byte order.
    add_test(NAME window_journey_opengl
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window/window_journey.sh
                     $<TARGET_FILE:zefra> $<TARGET_FILE:zefra-headless>)
    set_tests_properties(window_journey_opengl PROPERTIES SKIP_RETURN_CODE 77 LABELS window
                         ENVIRONMENT SDL_RENDER_DRIVER=opengl WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(window_xvfb window_realtime PROPERTIES TIMEOUT 180)
    set_tests_properties(window_journey window_journey_opengl window_scaling window_bounds window_lost
                         window_note PROPERTIES TIMEOUT 240)
    # Some twenty starts, each allowed 15 s for its window: a loaded machine needs room.
    set_tests_properties(window_start PROPERTIES TIMEOUT 600)
    # What is timed against the wall clock (the clocks of F3, the keys' answers, twenty
    # starts) runs alone, with no other test of the suite competing for the machine.
    set_tests_properties(window_realtime window_journey window_journey_opengl window_start
                         PROPERTIES RUN_SERIAL ON LABELS "window;timing")
  endif()

  # The page (build-web/zefra.html, made by scripts/web) in headless Chromium, held
  # against this build's runner; skipped while the page or its driver is missing.
  set(zefra_web_env ZEFRA_HEADLESS=$<TARGET_FILE:zefra-headless>
                    ZEFRA_HTML=${CMAKE_SOURCE_DIR}/build-web/zefra.html)
  # One test a file, each in a browser of its own, side by side; the files that hold
  # the page to the wall clock (its frames, keys and clocks; the beep's length) run
  # alone, as the window's do.
  set(zefra_web_tests)
  foreach(name a11y bar files language page panel screens set timing touch)
    add_test(NAME web_${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/web/run.sh ${name}.test.mjs)
    list(APPEND zefra_web_tests web_${name})
  endforeach()
  add_test(NAME web_bounds COMMAND bash ${CMAKE_SOURCE_DIR}/tests/web/bounds.sh)
  set_tests_properties(${zefra_web_tests} web_bounds PROPERTIES SKIP_RETURN_CODE 77 LABELS web
                       ENVIRONMENT "${zefra_web_env}" TIMEOUT 600)
  set_tests_properties(web_page web_timing PROPERTIES RUN_SERIAL ON LABELS "web;timing")
endif()
