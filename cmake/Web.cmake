# The WebAssembly page, built with emscripten (emcmake) against the libraries that
# scripts/build-deps web makes from Debian's sources into ZING_WEB_DEPS. Output: index.html,
# index.js and index.wasm in the build directory, the same as one file, zingorbals.html, and in
# site/ these with the icons: the files to publish.
set(ZING_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "Where build-deps web installed")
include(cmake/DepsPrefix.cmake)
zing_deps_libraries(${ZING_WEB_DEPS} SDL2 png16 z vorbisfile vorbis ogg dumb)
# Before emscripten's own SDL headers.
include_directories(BEFORE ${ZING_WEB_DEPS}/include/SDL2 ${ZING_WEB_DEPS}/include)
# dumb.h pastes string literals to macros without a space, which clang refuses in C++ unless told.
add_compile_options(-Wno-reserved-user-defined-literal)
include_directories(${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})

set(ZING_IMAGE_LIBS ${DEPS_PNG16} ${DEPS_Z})
set(ZING_SOUND_LIBS ${DEPS_VORBISFILE} ${DEPS_VORBIS} ${DEPS_OGG} ${DEPS_DUMB})
set(ZING_SDL_LIBS ${DEPS_SDL2})
set(ZING_GL_LIBS "")   # emscripten links WebGL itself
include(cmake/Libraries.cmake)

# The page's host: the canvas, the animation-frame loop, the HTML question, its URL.
file(GLOB PAGE_SRC CONFIGURE_DEPENDS src/platform/web/*.cpp)
list(FILTER PAGE_SRC EXCLUDE REGEX ".*/main\\.cpp$")
add_library(zing_web OBJECT ${PAGE_SRC})   # objects: the display calls back into them
target_link_libraries(zing_web PUBLIC zing_sdl zing_sdl_audio)

# The page itself is ours, copied as it is (emscripten's HTML output step is not used).
configure_file(${CMAKE_SOURCE_DIR}/src/platform/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
# What SDL2's own JavaScript calls (emscripten's SDL2 port would add these); in a response file,
# since the names start with '$'.
file(WRITE ${CMAKE_BINARY_DIR}/sdl2_js.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")
set(ZING_PAGE_LINK_OPTIONS
  -O2
  -sLEGACY_GL_EMULATION=1 -sGL_UNSAFE_OPTS=0 -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXPORTED_FUNCTIONS=_main,_zing_visibility,_zing_presents,_zing_state,_zing_run_to,_zing_recording,_zing_replay,_zing_sound_samples,_zing_sound_sample_count
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall,HEAP16,FS
  "@${CMAKE_BINARY_DIR}/sdl2_js.rsp")
add_executable(zingorbals src/platform/web/main.cpp)
target_link_libraries(zingorbals PRIVATE zing_rules zing_web)
set_target_properties(zingorbals PROPERTIES OUTPUT_NAME index SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(zingorbals PRIVATE ${ZING_PAGE_LINK_OPTIONS})

# The same program as one file to pass around, zingorbals.html: the WebAssembly inside the
# JavaScript (SINGLE_FILE) and that inside the page; it runs opened from disk (file://), where a
# page cannot fetch the files beside it.
add_executable(zingorbals_single src/platform/web/main.cpp)
target_link_libraries(zingorbals_single PRIVATE zing_rules zing_web)
set_target_properties(zingorbals_single PROPERTIES OUTPUT_NAME single SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/single)
target_link_options(zingorbals_single PRIVATE ${ZING_PAGE_LINK_OPTIONS} -sSINGLE_FILE=1)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZING_PAGE_ICONS ${CMAKE_SOURCE_DIR}/assets/icons/zingorbals-32.png ${CMAKE_SOURCE_DIR}/assets/icons/zingorbals-256.png)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zingorbals.html
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/inline_page.py ${CMAKE_SOURCE_DIR}/src/platform/web/index.html
          ${CMAKE_BINARY_DIR}/single/single.js ${CMAKE_SOURCE_DIR}/assets/icons ${CMAKE_BINARY_DIR}/zingorbals.html
  DEPENDS zingorbals_single ${CMAKE_SOURCE_DIR}/src/platform/web/index.html ${CMAKE_SOURCE_DIR}/tools/inline_page.py
          ${ZING_PAGE_ICONS}
  COMMENT "One-file page: zingorbals.html")
add_custom_target(zingorbals_html ALL DEPENDS ${CMAKE_BINARY_DIR}/zingorbals.html)

# site/: what to publish, and nothing else (the build directory holds the libraries' sources and
# builds too): the page, its script and WebAssembly, the icons it links, the one-file page, and the
# README's pictures, which the AppStream metadata shows from there (screenshots/). Made afresh each
# build, so that no file of an older build stays in it.
set(ZING_SITE ${CMAKE_BINARY_DIR}/site)
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZING_SITE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZING_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/index.js
          ${CMAKE_BINARY_DIR}/index.wasm ${CMAKE_BINARY_DIR}/zingorbals.html ${ZING_PAGE_ICONS} ${ZING_SITE}/
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZING_SITE}/screenshots
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/intro.png ${CMAKE_SOURCE_DIR}/docs/play.png
          ${CMAKE_SOURCE_DIR}/docs/title.png ${ZING_SITE}/screenshots/
  DEPENDS zingorbals zingorbals_html
  COMMENT "The site to publish: ${ZING_SITE}"
  VERBATIM)
