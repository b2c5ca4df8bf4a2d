# The sources of each library, the one list the native, fuzz and web builds all use.
# Paths are from the top of the source tree: ${ZEFRA_ROOT} (set by the includer).
# What needs a POSIX system (the pseudo-terminal, /proc) is in ZEFRA_POSIX_SOURCES,
# which the page leaves out for its own forms in ZEFRA_WEB_SOURCES.

set(ZEFRA_PHYSICS_SOURCES
  ${ZEFRA_ROOT}/src/physics/driven_motion.cpp
  ${ZEFRA_ROOT}/src/physics/energy.cpp
  ${ZEFRA_ROOT}/src/physics/model_class.cpp
  ${ZEFRA_ROOT}/src/physics/parameter_table.cpp
  ${ZEFRA_ROOT}/src/physics/range_exp.cpp
  ${ZEFRA_ROOT}/src/physics/refused_parameters.cpp
  ${ZEFRA_ROOT}/src/physics/run_state.cpp)

set(ZEFRA_SHELL_SOURCES
  ${ZEFRA_ROOT}/src/shell/command_line.cpp
  ${ZEFRA_ROOT}/src/shell/help_file.cpp
  ${ZEFRA_ROOT}/src/shell/start_options.cpp
  ${ZEFRA_ROOT}/src/shell/title_screen.cpp
  ${ZEFRA_ROOT}/src/shell/zefra_main.cpp)
set(ZEFRA_UI_SOURCES
  ${ZEFRA_ROOT}/src/ui/address_message.cpp
  ${ZEFRA_ROOT}/src/ui/arrow_class.cpp
  ${ZEFRA_ROOT}/src/ui/beep.cpp
  ${ZEFRA_ROOT}/src/ui/catalog.cpp
  ${ZEFRA_ROOT}/src/ui/data_rows.cpp
  ${ZEFRA_ROOT}/src/ui/field_number.cpp
  ${ZEFRA_ROOT}/src/ui/fitted_number.cpp
  ${ZEFRA_ROOT}/src/ui/main_menu.cpp
  ${ZEFRA_ROOT}/src/ui/main_windows.cpp
  ${ZEFRA_ROOT}/src/ui/menu_bar.cpp
  ${ZEFRA_ROOT}/src/ui/open_win.cpp
  ${ZEFRA_ROOT}/src/ui/parameter.cpp
  ${ZEFRA_ROOT}/src/ui/ready_lessons.cpp
  ${ZEFRA_ROOT}/src/ui/parameter_lines.cpp
  ${ZEFRA_ROOT}/src/ui/prepared_set.cpp
  ${ZEFRA_ROOT}/src/ui/readfloat.cpp
  ${ZEFRA_ROOT}/src/ui/refusal.cpp
  ${ZEFRA_ROOT}/src/ui/regime_card.cpp
  ${ZEFRA_ROOT}/src/ui/screen_class.cpp
  ${ZEFRA_ROOT}/src/ui/screen_text.cpp
  ${ZEFRA_ROOT}/src/ui/strip_taps.cpp)
set(ZEFRA_DRAWINGS_SOURCES
  ${ZEFRA_ROOT}/src/drawings/force_arrow.cpp
  ${ZEFRA_ROOT}/src/drawings/ground.cpp
  ${ZEFRA_ROOT}/src/drawings/k_class_name.cpp
  ${ZEFRA_ROOT}/src/drawings/m_class_name.cpp
  ${ZEFRA_ROOT}/src/drawings/unit_bar.cpp)
set(ZEFRA_SIMULATION_SOURCES
  ${ZEFRA_ROOT}/src/simulation/animation.cpp
  ${ZEFRA_ROOT}/src/simulation/energy_bars.cpp
  ${ZEFRA_ROOT}/src/simulation/simulation.cpp)
set(ZEFRA_GRAPHS_SOURCES
  ${ZEFRA_ROOT}/src/graphs/curve_tracing.cpp
  ${ZEFRA_ROOT}/src/graphs/graph_key.cpp
  ${ZEFRA_ROOT}/src/graphs/energy_plot.cpp
  ${ZEFRA_ROOT}/src/graphs/graph_frame.cpp
  ${ZEFRA_ROOT}/src/graphs/graph_measures.cpp
  ${ZEFRA_ROOT}/src/graphs/graph_menu.cpp
  ${ZEFRA_ROOT}/src/graphs/graph_samples.cpp
  ${ZEFRA_ROOT}/src/graphs/graph_spec.cpp
  ${ZEFRA_ROOT}/src/graphs/measured_period.cpp
  ${ZEFRA_ROOT}/src/graphs/phase_diagram.cpp
  ${ZEFRA_ROOT}/src/graphs/phase_time.cpp
  ${ZEFRA_ROOT}/src/graphs/resonance_plot.cpp
  ${ZEFRA_ROOT}/src/graphs/time_cursor.cpp
  ${ZEFRA_ROOT}/src/graphs/time_plots.cpp)
# The platform every build has (the fonts, generated, are added by each build).
set(ZEFRA_PLATFORM_SOURCES
  ${ZEFRA_ROOT}/src/platform/backend.cpp
  ${ZEFRA_ROOT}/src/platform/command.cpp
  ${ZEFRA_ROOT}/src/platform/console_text.cpp
  ${ZEFRA_ROOT}/src/platform/graphics.cpp
  ${ZEFRA_ROOT}/src/platform/lack_of_memory.cpp
  ${ZEFRA_ROOT}/src/platform/motion.cpp
  ${ZEFRA_ROOT}/src/platform/picture_notes.cpp
  ${ZEFRA_ROOT}/src/platform/pointer.cpp
  ${ZEFRA_ROOT}/src/platform/png_text.cpp
  ${ZEFRA_ROOT}/src/platform/present_policy.cpp
  ${ZEFRA_ROOT}/src/platform/quoted.cpp
  ${ZEFRA_ROOT}/src/platform/screen_text.cpp
  ${ZEFRA_ROOT}/src/platform/services.cpp
  ${ZEFRA_ROOT}/src/platform/strip_note.cpp
  ${ZEFRA_ROOT}/src/platform/text_terminal.cpp
  ${ZEFRA_ROOT}/src/platform/texts.cpp
  ${ZEFRA_ROOT}/src/platform/utf8.cpp)
# Commands on a pseudo-terminal, the program's own folder from /proc, the small
# files the user names.
set(ZEFRA_POSIX_SOURCES
  ${ZEFRA_ROOT}/src/platform/posix/program_folder.cpp
  ${ZEFRA_ROOT}/src/platform/posix/pty_command.cpp
  ${ZEFRA_ROOT}/src/platform/posix/regular_file.cpp)
# The program without the physics, the backend and int main: shared by all builds.
set(ZEFRA_PROGRAM_SOURCES
  ${ZEFRA_SHELL_SOURCES} ${ZEFRA_UI_SOURCES} ${ZEFRA_DRAWINGS_SOURCES}
  ${ZEFRA_SIMULATION_SOURCES} ${ZEFRA_GRAPHS_SOURCES} ${ZEFRA_PLATFORM_SOURCES})

# Indexed PNGs of the screen over libpng, written whole or not at all: the runner's
# snapshots and the window's F12.
set(ZEFRA_PNG_SOURCES
  ${ZEFRA_ROOT}/src/platform/png.cpp
  ${ZEFRA_ROOT}/src/platform/whole_file.cpp)

set(ZEFRA_HEADLESS_SOURCES
  ${ZEFRA_ROOT}/src/platform/headless/headless_backend.cpp
  ${ZEFRA_ROOT}/src/platform/headless/headless_png.cpp
  ${ZEFRA_ROOT}/src/platform/headless/headless_script.cpp)

# Colour numbers to texture and window: shared by the backend and bench_present.
set(ZEFRA_SDL_PRESENT_SOURCES
  ${ZEFRA_ROOT}/src/platform/sdl/present.cpp)
set(ZEFRA_SDL_SOURCES
  ${ZEFRA_ROOT}/src/platform/sdl/driver_guard.cpp
  ${ZEFRA_ROOT}/src/platform/sdl/icon.cpp
  ${ZEFRA_ROOT}/src/platform/sdl/keys.cpp
  ${ZEFRA_ROOT}/src/platform/sdl/sdl_backend.cpp
  ${ZEFRA_ROOT}/src/platform/sdl/snapshot.cpp
  ${ZEFRA_ROOT}/src/platform/sdl/tone.cpp
  ${ZEFRA_ROOT}/src/platform/sdl/xlib.cpp)

# The page's backend, its commands, its help and its answer for files.
set(ZEFRA_WEB_SOURCES
  ${ZEFRA_ROOT}/src/platform/web/files.cpp
  ${ZEFRA_ROOT}/src/platform/web/help_pager.cpp
  ${ZEFRA_ROOT}/src/platform/web/web_backend.cpp)

# The three programs' mains.
set(ZEFRA_WINDOW_MAIN ${ZEFRA_ROOT}/src/apps/window_main.cpp)
set(ZEFRA_HEADLESS_MAIN ${ZEFRA_ROOT}/src/apps/headless_main.cpp)
set(ZEFRA_PAGE_MAIN ${ZEFRA_ROOT}/src/apps/page_main.cpp)
