# The benchmarks (bench/): speed targets, outside the timed tests.
# Included by the root CMakeLists.txt.

# ---- benchmarks ---------------------------------------------------------------
if(ZEFRA_WITH_BENCH)
  find_package(benchmark REQUIRED)
  function(zefra_bench name)
    add_executable(${name} bench/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)   # support/
  endfunction()
  zefra_bench(bench_physics zefra_physics)
  zefra_bench(bench_frame_primitives zefra_headless_backend zefra_core)
  zefra_bench(bench_graph zefra_headless_backend zefra_core)
  zefra_bench(bench_screen_save zefra_headless_backend zefra_core)
  zefra_bench(bench_simulation_frame zefra_headless_backend zefra_core)
  zefra_bench(bench_png zefra_png ZLIB::ZLIB)
  if(ZEFRA_WITH_SDL)
    zefra_bench(bench_present zefra_sdl_present)   # measures the window's presentation
    # The window's start-up timed on the X server's map event (bench/startup_time.c).
    if(X11_FOUND)
      add_executable(startup_time bench/startup_time.c)
      target_link_libraries(startup_time PRIVATE X11::X11)
    endif()
  endif()
endif()
