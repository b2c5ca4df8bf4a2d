# The fonts and the message catalogs, embedded in the programs as generated sources
# (generated/fonts.cpp, generated/catalogs.cpp), and the target that makes the
# catalogs' template again. Included by the root CMakeLists.txt.

# ---- embedded fonts --------------------------------------------------------
set(ZEFRA_FONT_DIR "/usr/share/consolefonts" CACHE PATH "Folder of the console fonts")
foreach(f Uni2-VGA8.psf.gz Uni2-VGA16.psf.gz)
  if(NOT EXISTS "${ZEFRA_FONT_DIR}/${f}")
    message(FATAL_ERROR "Font ${ZEFRA_FONT_DIR}/${f} not found: install the Debian package "
                        "console-setup-linux (apt-get install console-setup-linux).")
  endif()
endforeach()
add_executable(embed_fonts tools/embed_fonts.cpp)
target_link_libraries(embed_fonts PRIVATE ZLIB::ZLIB)
target_include_directories(embed_fonts PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(embed_fonts PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/generated/fonts.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND embed_fonts ${ZEFRA_FONT_DIR}/Uni2-VGA8.psf.gz ${ZEFRA_FONT_DIR}/Uni2-VGA16.psf.gz
          ${CMAKE_BINARY_DIR}/generated/fonts.cpp
  DEPENDS embed_fonts ${ZEFRA_FONT_DIR}/Uni2-VGA8.psf.gz ${ZEFRA_FONT_DIR}/Uni2-VGA16.psf.gz
  COMMENT "Embedding the console fonts")
# The page's build takes the fonts from a host build of this target alone.
add_custom_target(zefra_fonts DEPENDS ${CMAKE_BINARY_DIR}/generated/fonts.cpp)

# ---- message catalogs -------------------------------------------------------
# po/LINGUAS names the languages besides Italian; each has po/CODE.po and may have
# zefra-CODE.hlp. embed_catalogs turns them into tables of code page 437 texts and
# stops the build for a text that is missing, too long for its room, or holds a
# character the fonts cannot draw.
include(cmake/catalogs.cmake)
add_executable(embed_catalogs tools/embed_catalogs.cpp src/platform/utf8.cpp
                              ${CMAKE_BINARY_DIR}/generated/fonts.cpp)
target_include_directories(embed_catalogs PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(embed_catalogs PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/generated/catalogs.cpp
  COMMAND embed_catalogs ${CMAKE_SOURCE_DIR}/po/zefra.pot ${CMAKE_SOURCE_DIR}/po/LINGUAS
          ${CMAKE_SOURCE_DIR}/po ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated/catalogs.cpp
  DEPENDS embed_catalogs ${ZEFRA_CATALOG_INPUTS}
  COMMENT "Embedding the message catalogs")
# The page's build takes the catalogs from the host build too.
add_custom_target(zefra_catalogs DEPENDS ${CMAKE_BINARY_DIR}/generated/catalogs.cpp)
# After a change of the program's texts: the template from the sources, and each
# catalog merged with it (new texts to translate, the rooms brought up to date).
set(zefra_merge_commands)
foreach(code ${ZEFRA_LANGUAGES})
  list(APPEND zefra_merge_commands COMMAND msgmerge --quiet --update --backup=none --no-wrap
       --add-location=file ${CMAKE_SOURCE_DIR}/po/${code}.po ${CMAKE_SOURCE_DIR}/po/zefra.pot)
endforeach()
add_custom_target(zefra-pot
  COMMAND ${CMAKE_SOURCE_DIR}/po/make-pot ${CMAKE_SOURCE_DIR}/po/zefra.pot
  ${zefra_merge_commands}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "The catalogs' template from the sources, and the catalogs merged with it"
  VERBATIM)

