# The libraries every host links, the desktop's, the capture tool's and the page's alike. The
# includer names what they stand on: ZING_IMAGE_LIBS (libpng, zlib), ZING_SOUND_LIBS (Vorbis, DUMB),
# ZING_SDL_LIBS and ZING_GL_LIBS.

# The twelve embedded files and the store.
add_subdirectory(assets)

# The platform's device-free core, one library a subsystem, each built from its folder of
# src/platform/core: maths (our transcendental functions, random numbers, degrees), media (the image,
# sound and module loaders, image identity, the overlap test, the font), audio (the audio graph,
# mixer, limiter, module renderer), input (the polled input state), session (the run: clock, answer,
# key scripts, recordings), pacing (the frame clocks and pacers) and screen (where the picture sits).
# None of them calls up into gl/, the hosts or the rules.
function(zing_core_library name)
  file(GLOB src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/core/${name}/*.cpp)
  add_library(zing_core_${name} STATIC ${src})
  target_link_libraries(zing_core_${name} PUBLIC ${ARGN})
endfunction()
zing_core_library(maths)
zing_core_library(media zing_core_maths zing_assets ${ZING_IMAGE_LIBS} ${ZING_SOUND_LIBS})
zing_core_library(audio zing_core_maths zing_core_media ${ZING_SOUND_LIBS})
zing_core_library(input)
zing_core_library(session zing_core_input)
zing_core_library(pacing)
zing_core_library(screen)
# The whole core, for what stands on all of it (the display, the rules, the tests).
add_library(zing_core INTERFACE)
target_link_libraries(zing_core INTERFACE zing_core_maths zing_core_media zing_core_audio zing_core_input
                      zing_core_session zing_core_pacing zing_core_screen)

# The OpenGL display: drawing, frame target, scaling, presenting, read-back. It owns its GPU
# resources; the window under it is the host's (surface.h), and the host joins it to the rest of
# its platform through DisplayHooks.
file(GLOB GL_SRC CONFIGURE_DEPENDS src/platform/gl/*.cpp)
add_library(zing_gl STATIC ${GL_SRC})
target_link_libraries(zing_gl PUBLIC zing_core ${ZING_SDL_LIBS} ${ZING_GL_LIBS})

# The contract's sound and music over the core's one audio graph, and its input over the one input
# state (every host; the test spy answers them itself).
add_library(zing_audio STATIC src/platform/audio/audio.cpp)
target_link_libraries(zing_audio PUBLIC zing_core_audio zing_core_media)
add_library(zing_input STATIC src/platform/input/input.cpp)
target_link_libraries(zing_input PUBLIC zing_core_input)

# The display's surface as an SDL window with its events and game controllers (the desktop, the
# capture tool's offscreen window, the page's canvas), and the SDL audio device that plays the graph
# (the desktop and the page; the capture tool renders the graph itself).
add_library(zing_sdl STATIC src/platform/sdl/sdl_surface.cpp src/platform/sdl/events.cpp
            src/platform/sdl/controllers.cpp)
target_link_libraries(zing_sdl PUBLIC zing_gl zing_audio zing_input zing_core_session ${ZING_SDL_LIBS})
add_library(zing_sdl_audio STATIC src/platform/sdl/audio_device.cpp)
target_link_libraries(zing_sdl_audio PUBLIC zing_audio ${ZING_SDL_LIBS})

# What the desktop host (Linux and Windows) adds to its system half: the choice of SDL's video
# driver and the question box of its own.
set(ZING_DESKTOP_SHARED_SRC src/platform/desktop/video_driver.cpp src/platform/desktop/question_box.cpp
    src/platform/desktop/question_window.cpp)

# The program's rules; they call the platform contract only, bound at link time. Their command
# line prints the build's version (version.h).
include(cmake/Version.cmake)
file(GLOB RULES_SRC CONFIGURE_DEPENDS src/frame/*.cpp src/intro/*.cpp src/game/*.cpp)
add_library(zing_rules STATIC ${RULES_SRC})
target_link_libraries(zing_rules PUBLIC zing_core PRIVATE zing_version)
