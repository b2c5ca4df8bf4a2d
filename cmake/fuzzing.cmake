# The libFuzzer harnesses (tests/fuzz/). Included by the root CMakeLists.txt.

# ---- fuzzing (clang) ------------------------------------------------------------
# The program and its scripted backend built once more, with libFuzzer's coverage;
# nothing else is instrumented, so the font generator, the runners and the tests link
# as in any build. Two stages: -DZEFRA_SANITIZE=OFF gives the fast zefra_fuzz that
# finds inputs, -DZEFRA_SANITIZE=ON the one that replays them under ASan + UBSan +
# leaks (scripts/test runs both).
if(ZEFRA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZEFRA_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  set(fuzz_sources ${ZEFRA_PHYSICS_SOURCES} ${ZEFRA_CORE_SOURCES} ${ZEFRA_PNG_SOURCES}
                   ${ZEFRA_HEADLESS_SOURCES})
  # The per-pixel loops of the surface and the console (fills, image blocks, glyphs,
  # the text screen) keep their edges but lose comparison tracing: a call per compare
  # per pixel took three quarters of each run (the F2 dialog's screen save and restore
  # alone half), and their bounds come from the callers' decisions, traced there.
  set(fuzz_pixel_loops ${fuzz_sources})
  list(FILTER fuzz_pixel_loops INCLUDE REGEX "src/platform/(graphics|console_text)\\.cpp$")
  list(FILTER fuzz_sources EXCLUDE REGEX "src/platform/(graphics|console_text)\\.cpp$")
  # F1's command: a stand-in that pages on the text screen, no process per input.
  list(FILTER fuzz_sources EXCLUDE REGEX "src/platform/posix/pty_command\\.cpp$")
  list(APPEND fuzz_sources ${CMAKE_SOURCE_DIR}/tests/fuzz/stand_in_command.cpp)
  add_library(zefra_fuzz_pixels OBJECT ${fuzz_pixel_loops})
  target_include_directories(zefra_fuzz_pixels PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(zefra_fuzz_pixels PRIVATE
                         -fsanitize=fuzzer-no-link -fno-sanitize-coverage=trace-cmp)
  add_library(zefra_fuzz_program STATIC ${fuzz_sources} $<TARGET_OBJECTS:zefra_fuzz_pixels>)
  target_include_directories(zefra_fuzz_program PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(zefra_fuzz_program PUBLIC PNG::PNG util m)
  target_compile_options(zefra_fuzz_program PRIVATE -fsanitize=fuzzer-no-link)

  add_executable(zefra_fuzz tests/fuzz/fuzz_keys.cpp)
  target_link_libraries(zefra_fuzz PRIVATE zefra_fuzz_program)
  target_compile_options(zefra_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(zefra_fuzz PRIVATE -fsanitize=fuzzer)
  # F1 finds zefra.hlp beside the harness and pages its stand-in.
  add_dependencies(zefra_fuzz zefra_help_file)

  # The parsers of outside input, each alone: the runner's script and tokens
  # (zefra_fuzz_script), the readers of a prepared set and the pictures' text chunks
  # (zefra_fuzz_prepared), the help's terminal, bytes in and the text screen's cells
  # out (zefra_fuzz_terminal). Their seeds are in tests/fuzz/<name without zefra_fuzz_>/.
  foreach(target script prepared terminal)
    add_executable(zefra_fuzz_${target} tests/fuzz/fuzz_${target}.cpp)
    target_link_libraries(zefra_fuzz_${target} PRIVATE zefra_fuzz_program)
    target_compile_options(zefra_fuzz_${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(zefra_fuzz_${target} PRIVATE -fsanitize=fuzzer)
  endforeach()
endif()
