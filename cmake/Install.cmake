# What `cmake --install` puts under the prefix, and nowhere else: the two programs, the menu entry,
# the icon set, the AppStream metadata, the manual pages, the licence and the changelog.
# The programs go to <prefix>/games, where Debian keeps games (on its users' PATH);
# -DCMAKE_INSTALL_BINDIR=bin puts them beside other programs.
set(CMAKE_INSTALL_BINDIR games CACHE PATH "Where the programs go (games is Debian's place for games)")
set(CMAKE_INSTALL_DOCDIR share/doc/zingorbals CACHE PATH "Licence and changelog")
include(GNUInstallDirs)

install(TARGETS zingorbals zingorbals-capture RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry starts the program by its installed path, worked out when installing, so that
# `cmake --install --prefix DIR` and the package both get it right.
set(ZING_DESKTOP_IN ${CMAKE_SOURCE_DIR}/assets/desktop/zingorbals.desktop.in)
set(ZING_DESKTOP ${CMAKE_BINARY_DIR}/install/zingorbals.desktop)
install(CODE "
  set(ZING_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zingorbals\")
  configure_file(\"${ZING_DESKTOP_IN}\" \"${ZING_DESKTOP}\" @ONLY)")
install(FILES ${ZING_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

foreach(size ${ZING_ICON_SIZES})
  install(FILES assets/icons/zingorbals-${size}.png RENAME zingorbals.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Where build-web/site, the page, is published: the metainfo's screenshots are there (AppStream
# takes https addresses only).
set(ZING_SITE_URL "https://quarnelith.org/zingorbals" CACHE STRING "The https address the page (build-web/site) is published at")
set(ZING_METAINFO ${CMAKE_BINARY_DIR}/install/org.quarnelith.zingorbals.metainfo.xml)
configure_file(assets/desktop/org.quarnelith.zingorbals.metainfo.xml.in ${ZING_METAINFO} @ONLY)
install(FILES ${ZING_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the changelog go in gzip'd the Debian way: -9, no name or time stamp.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(ZING_GZIPPED "")
foreach(doc docs/man/zingorbals.6 docs/man/zingorbals-capture.6 docs/changelog)
  get_filename_component(name ${doc} NAME)
  set(out ${CMAKE_BINARY_DIR}/install/${name})
  add_custom_command(
    OUTPUT ${out}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${doc} ${out}
    COMMAND ${GZIP_PROGRAM} -9nf ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/${doc}
    VERBATIM)
  list(APPEND ZING_GZIPPED ${out}.gz)
endforeach()
add_custom_target(install_docs ALL DEPENDS ${ZING_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/install/zingorbals.6.gz ${CMAKE_BINARY_DIR}/install/zingorbals-capture.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/install/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES LICENSE RENAME copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
