# `make package`: a Debian package of what cmake/Install.cmake installs, under /usr (the programs
# in /usr/games), stripped, with its run-time dependencies worked out by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zingorbals)
set(CPACK_PACKAGE_VENDOR Quarnelith)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quarnelith <zingorbals@quarnelith.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "demo-scene intro, then an arcade shooter among asteroids")
# CPack puts the summary on the Description line itself; this is the long description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ZiNgOrbals by the group Quarnelith first plays an intro: a swinging logo,
a star band, raster lines, a tumbling cube of dots, a shimmering dot grid
and a sine-wave scroller over a four-channel tracker tune. Then it offers
an arcade shooter: turn, thrust and fire among asteroids that split when
shot, dodge the saucer that shoots back and chase the high score.
.
The package also holds zingorbals-capture, which renders the program
offline to PNG frames, a WAV file or a video.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see it: the capture tool draws offscreen through EGL,
# which SDL opens. (The programs link libGL, which dpkg-shlibdeps names.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1")
# On a Wayland desktop: the start-up question in the desktop's own box (SDL runs zenity; without
# either the program asks in a window of its own), and the window's title bar and close button
# where the compositor leaves them to the program (GNOME's does).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "zenity | kdialog, libdecor-0-plugin-1-cairo | libdecor-0-plugin-1-gtk")
# zingorbals-capture --video pipes its frames to ffmpeg.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ffmpeg")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The .comment and .note sections go too, and the lintian overrides come in (cmake/PackageStage.cmake).
find_program(CPACK_ZING_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy REQUIRED)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageStage.cmake)
set(CPACK_ZING_SOURCE_DIR ${CMAKE_SOURCE_DIR})
# Directories 0755 whatever the umask of the one who builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Cross-built (make arm64, make i386): that CPU's package, its Depends worked out at cpack time
# from the sysroot's shlibs by scripts/cross-depends (dpkg-shlibdeps knows only this machine's).
if(CMAKE_CROSSCOMPILING AND ZING_DEB_ARCH)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ZING_DEB_ARCH})
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(ZING_CROSS_DEPENDS_SCRIPT ${CMAKE_BINARY_DIR}/CPackCrossDepends.cmake)
  file(WRITE ${ZING_CROSS_DEPENDS_SCRIPT} "execute_process(
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/cross-depends ${ZING_SYSROOT} ${CMAKE_OBJDUMP}
          ${CMAKE_BINARY_DIR}/zingorbals ${CMAKE_BINARY_DIR}/zingorbals-capture
  OUTPUT_VARIABLE libs OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR \"the package's dependencies could not be worked out (scripts/cross-depends said why)\")
endif()
string(REPLACE \", \" \";\" loaded \"${CPACK_DEBIAN_PACKAGE_DEPENDS}\")
foreach(p \${loaded})
  if(NOT \", \${libs},\" MATCHES \", \${p}[ ,]\")
    string(APPEND libs \", \${p}\")
  endif()
endforeach()
set(CPACK_DEBIAN_PACKAGE_DEPENDS \"\${libs}\")
")
  set(CPACK_PROJECT_CONFIG_FILE ${ZING_CROSS_DEPENDS_SCRIPT})
endif()
include(CPack)
