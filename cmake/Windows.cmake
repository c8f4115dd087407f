# The Windows executables, cross-built with Debian's MinGW-w64 (cmake/mingw-w64.cmake) against the
# libraries that scripts/build-deps windows makes from Debian's sources into ZING_WIN_DEPS: static,
# importing only Windows' own DLLs. Output: zingorbals.exe and zingorbals-capture.exe.
set(ZING_WIN_DEPS "${CMAKE_SOURCE_DIR}/build-win/deps/prefix" CACHE PATH "Where build-deps windows installed")

include(cmake/DepsPrefix.cmake)
zing_deps_libraries(${ZING_WIN_DEPS} SDL2 png16 z vorbisfile vorbisenc vorbis ogg dumb)
# As system headers: their warnings are not ours.
include_directories(SYSTEM BEFORE ${ZING_WIN_DEPS}/include/SDL2 ${ZING_WIN_DEPS}/include)
include_directories(${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
# main() is ours (SDL_MAIN_HANDLED); everything, the C and C++ run-times included, is linked in.
add_compile_definitions(SDL_MAIN_HANDLED)
add_link_options(-static -static-libgcc -static-libstdc++)

# What SDL2 needs of Windows, linked statically.
set(WIN_SYSTEM_LIBS opengl32 winmm imm32 version setupapi ole32 oleaut32 uuid gdi32 user32 shell32 advapi32)
set(ZING_IMAGE_LIBS ${DEPS_PNG16} ${DEPS_Z})
set(ZING_SOUND_LIBS ${DEPS_VORBISFILE} ${DEPS_VORBIS} ${DEPS_OGG} ${DEPS_DUMB})
set(ZING_SDL_LIBS ${DEPS_SDL2} ${WIN_SYSTEM_LIBS})
set(ZING_GL_LIBS opengl32)
include(cmake/Libraries.cmake)
find_package(Threads REQUIRED)
target_link_libraries(zing_core INTERFACE Threads::Threads)

add_library(zing_encoders STATIC src/encoders/encoders.cpp)
target_link_libraries(zing_encoders PUBLIC ${DEPS_PNG16} ${DEPS_Z} ${DEPS_VORBISENC} ${DEPS_VORBIS} ${DEPS_OGG})

# The desktop host built for Windows: its console-control handler instead of signals.
add_library(zing_desktop OBJECT src/platform/desktop/system.cpp src/platform/desktop/signals_windows.cpp
            src/platform/desktop/retry.cpp ${ZING_DESKTOP_SHARED_SRC})
target_link_libraries(zing_desktop PUBLIC zing_sdl zing_sdl_audio zing_icon)

# The icon set as one .ico (the PNG pictures as they are), and the resources that carry it and the
# version into each executable.
find_program(ICOTOOL icotool REQUIRED)
set(ZING_ICO ${CMAKE_BINARY_DIR}/zingorbals.ico)
set(ZING_ICON_FILES "")
foreach(size 32 48 64 128 256)
  list(APPEND ZING_ICON_FILES ${CMAKE_SOURCE_DIR}/assets/icons/zingorbals-${size}.png)
endforeach()
add_custom_command(OUTPUT ${ZING_ICO}
  COMMAND ${ICOTOOL} -c -o ${ZING_ICO} ${ZING_ICON_FILES}
  DEPENDS ${ZING_ICON_FILES} COMMENT "Making zingorbals.ico" VERBATIM)
function(zing_resources target exe)
  set(ZING_EXE ${exe})
  configure_file(${CMAKE_SOURCE_DIR}/docs/windows/zingorbals.rc.in ${CMAKE_BINARY_DIR}/${target}.rc @ONLY)
  set_source_files_properties(${CMAKE_BINARY_DIR}/${target}.rc PROPERTIES OBJECT_DEPENDS ${ZING_ICO})
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/${target}.rc)
endfunction()

add_executable(zingorbals WIN32 src/platform/desktop/main.cpp)
target_link_libraries(zingorbals PRIVATE zing_rules zing_desktop)
zing_resources(zingorbals zingorbals.exe)
set_target_properties(zingorbals PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

file(GLOB CAPTURE_SRC CONFIGURE_DEPENDS src/platform/capture/*.cpp)
add_executable(zingorbals-capture ${CAPTURE_SRC})
target_link_libraries(zingorbals-capture PRIVATE zing_rules zing_sdl zing_encoders zing_version)
zing_resources(zingorbals-capture zingorbals-capture.exe)
set_target_properties(zingorbals-capture PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})


# The release: one folder, zingorbals-VERSION-win64/, so that unzipping it spills nothing around:
# the two executables without their debug information, a short README.txt and the licence, both
# with Windows' line ends.
set(ZING_WIN_NAME zingorbals-${PROJECT_VERSION}-win64)
set(ZING_WIN_DIR ${CMAKE_BINARY_DIR}/zip/${ZING_WIN_NAME})
configure_file(${CMAKE_SOURCE_DIR}/docs/windows/README.txt.in ${ZING_WIN_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE ZING_LICENSE)
string(REPLACE "\n" "\r\n" ZING_LICENSE "${ZING_LICENSE}")
file(WRITE ${CMAKE_BINARY_DIR}/LICENSE.crlf "${ZING_LICENSE}")
configure_file(${CMAKE_BINARY_DIR}/LICENSE.crlf ${ZING_WIN_DIR}/LICENSE.txt COPYONLY)   # only when changed
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
set(ZING_WIN_ZIP ${CMAKE_BINARY_DIR}/${ZING_WIN_NAME}.zip)
add_custom_command(
  OUTPUT ${ZING_WIN_ZIP}
  COMMAND ${CMAKE_STRIP} -o ${ZING_WIN_DIR}/zingorbals.exe $<TARGET_FILE:zingorbals>
  COMMAND ${CMAKE_STRIP} -o ${ZING_WIN_DIR}/zingorbals-capture.exe $<TARGET_FILE:zingorbals-capture>
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ZING_WIN_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip ${CMAKE_COMMAND} -E tar cf ${ZING_WIN_ZIP} --format=zip
          ${ZING_WIN_NAME}
  DEPENDS zingorbals zingorbals-capture ${ZING_WIN_DIR}/README.txt ${ZING_WIN_DIR}/LICENSE.txt
  COMMENT "Packing ${ZING_WIN_ZIP}"
  VERBATIM)
add_custom_target(zingorbals-win-zip ALL DEPENDS ${ZING_WIN_ZIP})
