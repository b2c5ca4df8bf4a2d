# The programs: the scripted runner and the window, each built for the x87 unit
# too. Included by the root CMakeLists.txt after cmake/libraries.cmake.

add_executable(zefra-headless ${ZEFRA_HEADLESS_MAIN})
target_link_libraries(zefra-headless PRIVATE zefra_headless_backend zefra_core)
add_executable(zefra-headless87 ${ZEFRA_HEADLESS_MAIN})
target_link_libraries(zefra-headless87 PRIVATE zefra_headless_backend zefra_core87)
# Each program says its own name in its usage and its messages.
target_compile_definitions(zefra-headless87 PRIVATE ZEFRA_PROGRAM_NAME="zefra-headless87")

if(ZEFRA_WITH_SDL)
  add_executable(zefra ${ZEFRA_WINDOW_MAIN})
  target_link_libraries(zefra PRIVATE zefra_sdl_backend zefra_core)
  add_executable(zefra87 ${ZEFRA_WINDOW_MAIN})
  target_link_libraries(zefra87 PRIVATE zefra_sdl_backend zefra_core87)
  target_compile_definitions(zefra87 PRIVATE ZEFRA_PROGRAM_NAME="zefra87")
endif()
