# What an installed ZEFRA is made of: the programs, the help file F1 shows, and for the
# window program a desktop entry, AppStream metainfo, icons cut from its own title
# screen and the manual page; the same set as a Debian package (cpack -G DEB).
#   cmake --install build --prefix DIR        cd build && cpack -G DEB
include(GNUInstallDirs)

set(ZEFRA_APP_ID it.zefra.Zefra)
set(zefra_generated ${CMAKE_BINARY_DIR}/generated)

# ---- the help file -------------------------------------------------------------
# F1 looks beside the executable first, so the build folder holds a copy, then in
# <exe>/../share/zefra (an installed prefix, moved or not), then in the data folder
# compiled in here, then in the current folder.
# The help of each language (zefra-CODE.hlp) goes the same ways.
set(zefra_help_names zefra.hlp ${ZEFRA_HELP_FILES})
set(zefra_help_copies)
foreach(name ${zefra_help_names})
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${name} ${CMAKE_BINARY_DIR}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/${name}
    COMMENT "Help file ${name} beside the programs")
  list(APPEND zefra_help_copies ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_target(zefra_help_file ALL DEPENDS ${zefra_help_copies})
foreach(program zefra zefra87 zefra-headless zefra-headless87)
  if(TARGET ${program})
    add_dependencies(${program} zefra_help_file)
  endif()
endforeach()
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/shell/help_file.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS ZEFRA_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/zefra")

# ---- icons from the title screen -----------------------------------------------
# The scripted runner photographs the title screen once its frame and text are
# complete (one virtual second, seed 1); make_icon cuts the 64 px square at the
# frame's top-left corner, which holds the word "ZEFRA" on the twinkling field, and
# scales it: 64, 128 and 256 are the screen's pixels at 1, 2 and 4 times, 48 their
# area average.
set(ZEFRA_ICON_SIZES 48 64 128 256)
set(zefra_icon_crop 194 139 64)   # x, y of the top-left pixel; side [screen pixels]
set(zefra_icon_files)
if(TARGET zefra_sdl_backend AND NOT CMAKE_CROSSCOMPILING)
  add_executable(make_icon tools/make_icon.cpp)
  target_link_libraries(make_icon PRIVATE PNG::PNG)
  set_target_properties(make_icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

  set(title_snapshot ${zefra_generated}/icons/title.png)
  # Make runs the command from its working folder before any step could create it.
  file(MAKE_DIRECTORY ${zefra_generated}/icons)
  add_custom_command(
    OUTPUT ${title_snapshot}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zefra_generated}/icons
    COMMAND zefra-headless --seed 1 wait:1 snap:${title_snapshot}
    DEPENDS zefra-headless
    WORKING_DIRECTORY ${zefra_generated}/icons
    COMMENT "Photographing the title screen for the icons"
    VERBATIM)

  foreach(size ${ZEFRA_ICON_SIZES})
    set(icon ${zefra_generated}/icons/${size}x${size}/${ZEFRA_APP_ID}.png)
    list(APPEND zefra_icon_files ${icon})
    if(size EQUAL 64)
      # The window's icon is the same 64 px picture, compiled in. Rewritten only when
      # it changes, so a new runner does not rebuild the window programs.
      add_custom_command(
        OUTPUT ${icon} ${zefra_generated}/window_icon.cpp
        COMMAND ${CMAKE_COMMAND} -E make_directory ${zefra_generated}/icons/${size}x${size}
        COMMAND make_icon ${title_snapshot} ${zefra_icon_crop} ${size} ${icon}
                ${zefra_generated}/window_icon.cpp.new
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${zefra_generated}/window_icon.cpp.new
                ${zefra_generated}/window_icon.cpp
        DEPENDS make_icon ${title_snapshot}
        COMMENT "Icon ${size}x${size} and the window's icon"
        VERBATIM)
    else()
      add_custom_command(
        OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${zefra_generated}/icons/${size}x${size}
        COMMAND make_icon ${title_snapshot} ${zefra_icon_crop} ${size} ${icon}
        DEPENDS make_icon ${title_snapshot}
        COMMENT "Icon ${size}x${size}"
        VERBATIM)
    endif()
  endforeach()
  add_custom_target(zefra_icons ALL DEPENDS ${zefra_icon_files})
  target_sources(zefra_sdl_backend PRIVATE ${zefra_generated}/window_icon.cpp)
endif()

# ---- the manual page -------------------------------------------------------------
# Compressed as Debian ships manual pages; the other three programs' pages lead to it.
set(zefra_man_pages ${zefra_generated}/man/zefra.1.gz)
add_custom_command(
  OUTPUT ${zefra_generated}/man/zefra.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zefra_generated}/man
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/zefra.1 ${zefra_generated}/man/zefra.1
  COMMAND gzip -9nf ${zefra_generated}/man/zefra.1
  DEPENDS ${CMAKE_SOURCE_DIR}/data/zefra.1
  COMMENT "Manual page"
  VERBATIM)
foreach(program zefra87 zefra-headless zefra-headless87)
  set(link ${zefra_generated}/man/${program}.1.gz)
  add_custom_command(
    OUTPUT ${link}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zefra_generated}/man
    COMMAND ${CMAKE_COMMAND} -E create_symlink zefra.1.gz ${link}
    COMMENT "Manual page of ${program}"
    VERBATIM)
  list(APPEND zefra_man_pages ${link})
endforeach()
add_custom_target(zefra_man ALL DEPENDS ${zefra_man_pages})

# ---- install ---------------------------------------------------------------------
set(zefra_programs)
foreach(program zefra zefra87 zefra-headless zefra-headless87)
  if(TARGET ${program})
    list(APPEND zefra_programs ${program})
  endif()
endforeach()
install(TARGETS ${zefra_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${zefra_help_names} DESTINATION ${CMAKE_INSTALL_DATADIR}/zefra)
install(FILES data/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Lessons prepared in advance: zefra --params .../examples/critical.zefra
install(FILES examples/critical.zefra examples/overdamped.zefra examples/underdamped.zefra
              examples/undamped.zefra examples/strong-overdamping.zefra examples/negative-damping.zefra
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${zefra_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET zefra)
  # The desktop's entries name the window program; a build without it has no use for them.
  install(FILES data/${ZEFRA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/${ZEFRA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(icon ${zefra_icon_files})
    get_filename_component(size_folder ${icon} DIRECTORY)
    get_filename_component(size_folder ${size_folder} NAME)
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size_folder}/apps)
  endforeach()
endif()

# ---- the Debian package -------------------------------------------------------------
set(ZEFRA_DEB_MAINTAINER "ZEFRA maintainers <maintainers@zefra.invalid>" CACHE STRING
    "Maintainer field of the Debian package: name <address>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zefra)
set(CPACK_PACKAGE_VENDOR ZEFRA)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching simulator of a damped mass on two springs")
# One line per line of the control file: CPack indents them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "One mass hangs from two springs, shown side by side in series and in"
    "parallel. ZEFRA shows the exact motion of both systems as a real-time"
    "animation and as four plots: x(t), v(t), the phase diagram and the phase"
    "diagram along a time axis. Keyboard-driven, in Italian, on a 640x480"
    "16-colour screen."
    ""
    "The package also holds zefra-headless, which runs the program from a list"
    "of keys and writes its screens as PNG files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZEFRA_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# F1 pipes the help through more, from util-linux; the libraries (libsdl2-2.0-0,
# libpng16-16, the C and C++ runtimes) are read from the programs by dpkg-shlibdeps,
# with the lowest versions they need.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "util-linux")
find_program(ZEFRA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZEFRA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libc6, libstdc++6, libgcc-s1, libpng16-16")
  if(TARGET zefra)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libsdl2-2.0-0")
  endif()
endif()
include(CPack)

# ---- tests ---------------------------------------------------------------------------
if(TARGET zefra)
  set(zefra_install_kind window)
else()
  set(zefra_install_kind headless)
endif()
if(TARGET zefra-headless AND TARGET zefra-headless87)
  add_test(NAME install
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/install.sh ${CMAKE_BINARY_DIR}
                   ${zefra_install_kind} ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND})
  set_tests_properties(install PROPERTIES TIMEOUT 300 LABELS "e2e;install")
endif()
if(TARGET zefra AND TARGET zefra_icons)
  add_test(NAME install_window_icon
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window/install_window_icon.sh
                   $<TARGET_FILE:zefra> ${zefra_generated}/icons/64x64/${ZEFRA_APP_ID}.png)
  set_tests_properties(install_window_icon PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
                       LABELS "install;window")
endif()
