# The languages of po/LINGUAS and the files the catalogs are made of
# (ZEFRA_LANGUAGES, ZEFRA_CATALOG_INPUTS). A language added to LINGUAS makes the
# build configure itself again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZEFRA_ROOT}/po/LINGUAS)
file(STRINGS ${ZEFRA_ROOT}/po/LINGUAS zefra_linguas_lines REGEX "^[^#]")
set(ZEFRA_LANGUAGES)
foreach(line ${zefra_linguas_lines})
  string(REGEX MATCHALL "[a-z_]+" codes "${line}")
  list(APPEND ZEFRA_LANGUAGES ${codes})
endforeach()
set(ZEFRA_CATALOG_INPUTS ${ZEFRA_ROOT}/po/zefra.pot ${ZEFRA_ROOT}/po/LINGUAS
                         ${ZEFRA_ROOT}/zefra.hlp)
# The help files of the languages: those there are when the build is configured
# (a help file added later wants a new configure: touch po/LINGUAS).
set(ZEFRA_HELP_FILES)
foreach(code ${ZEFRA_LANGUAGES})
  list(APPEND ZEFRA_CATALOG_INPUTS ${ZEFRA_ROOT}/po/${code}.po)
  if(EXISTS ${ZEFRA_ROOT}/zefra-${code}.hlp)
    list(APPEND ZEFRA_CATALOG_INPUTS ${ZEFRA_ROOT}/zefra-${code}.hlp)
    list(APPEND ZEFRA_HELP_FILES zefra-${code}.hlp)
  endif()
endforeach()
