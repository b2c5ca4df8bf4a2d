# The libraries: the physics, the rest of the program, the PNG writer and the
# backends, each in its plain and its x87 form where the numbers differ. Included
# by the root CMakeLists.txt after cmake/sources.cmake.

# ---- physics: the model alone, no platform, no screen ---------------------------
function(zefra_physics_library name)
  add_library(${name} STATIC ${ZEFRA_PHYSICS_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC m)
  target_compile_options(${name} PRIVATE ${ARGN})
endfunction()

zefra_physics_library(zefra_physics)
zefra_physics_library(zefra_physics87 ${ZEFRA_X87_OPTIONS})

# ---- the program: everything but the physics, the backend and int main ----------
set(ZEFRA_CORE_SOURCES ${ZEFRA_PROGRAM_SOURCES} ${ZEFRA_POSIX_SOURCES}
                       ${CMAKE_BINARY_DIR}/generated/fonts.cpp
                       ${CMAKE_BINARY_DIR}/generated/catalogs.cpp)

function(zefra_core_library name physics)
  add_library(${name} STATIC ${ZEFRA_CORE_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${physics} util m)
  target_compile_options(${name} PRIVATE ${ARGN})
endfunction()

zefra_core_library(zefra_core zefra_physics)
zefra_core_library(zefra_core87 zefra_physics87 ${ZEFRA_X87_OPTIONS})
# The generated sources are made once, by their own targets, for both libraries.
add_dependencies(zefra_core zefra_fonts zefra_catalogs)
add_dependencies(zefra_core87 zefra_fonts zefra_catalogs)

# ---- backends ---------------------------------------------------------------
# Indexed PNGs of the screen: the runner's snapshots and the window's F12.
add_library(zefra_png STATIC ${ZEFRA_PNG_SOURCES})
target_include_directories(zefra_png PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zefra_png PUBLIC PNG::PNG)

add_library(zefra_headless_backend STATIC ${ZEFRA_HEADLESS_SOURCES})
target_include_directories(zefra_headless_backend PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zefra_headless_backend PUBLIC zefra_png)


if(ZEFRA_WITH_SDL)
  # Colour numbers to texture and window: shared by the backend and bench_present.
  add_library(zefra_sdl_present STATIC ${ZEFRA_SDL_PRESENT_SOURCES})
  target_include_directories(zefra_sdl_present PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(zefra_sdl_present PUBLIC SDL2::SDL2)

  add_library(zefra_sdl_backend STATIC ${ZEFRA_SDL_SOURCES})
  target_include_directories(zefra_sdl_backend PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(zefra_sdl_backend PUBLIC zefra_sdl_present zefra_png SDL2::SDL2)
  # Xlib's error handlers, replaced so that an X error while the window is made ends
  # with the program's own message (SDL loads Xlib itself; this is the same library).
  find_package(X11)
  if(X11_FOUND)
    target_link_libraries(zefra_sdl_backend PRIVATE X11::X11)
    target_compile_definitions(zefra_sdl_backend PRIVATE ZEFRA_WITH_X11)
  endif()
endif()
