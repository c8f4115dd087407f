# The README's commands. `make run` builds and starts the program; `make test` builds and runs every
# test; `make package` makes the Debian package.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all run test check test-gl test-threads build deps deps-run deps-test assets bench fuzz clean capture-tool \
        video screenshots package deps-web web serve-web test-web bench-web deps-windows windows \
        arm64 i386 deps-arm64 deps-i386 test-arm64 test-i386 deps-video

all: build

# Installs the Debian packages of a path when one of them is missing: run's for building and
# running the program, test's for everything else too.
deps-run:
	@scripts/check-deps run || scripts/install-deps run
deps-test:
	@scripts/check-deps test || scripts/install-deps test
deps: deps-test
deps-web:
	@scripts/check-deps web || scripts/install-deps web
deps-windows:
	@scripts/check-deps windows || scripts/install-deps windows
deps-arm64 deps-i386: deps-%:
	@scripts/check-deps $* || scripts/install-deps $*
deps-video:
	@scripts/check-deps video || scripts/install-deps video

# Debian's standard build flags, as Debian builds its packages with them (stack protector,
# fortified C library calls, relocations read-only and bound at start, format-string checks):
# everything in $(BUILD) takes them, the program, the tests and `make package`, so that the
# tests run what the package holds. dpkg-buildflags comes with build-essential (dpkg-dev).
DEB_FLAG = $(shell DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1))
DEB_FLAGS = -DCMAKE_C_FLAGS="$(call DEB_FLAG,CFLAGS) $(call DEB_FLAG,CPPFLAGS)" \
            -DCMAKE_CXX_FLAGS="$(call DEB_FLAG,CXXFLAGS) $(call DEB_FLAG,CPPFLAGS)" \
            -DCMAKE_EXE_LINKER_FLAGS="$(call DEB_FLAG,LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(call DEB_FLAG,LDFLAGS)"

# A first configure builds neither tests nor benchmarks, so that `make run` needs only run's
# packages; `make build` and `make test` turn them on in the same build directory.
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZING_TESTS=OFF -DZING_BENCH=OFF $(DEB_FLAGS) $(CMAKE_FLAGS)

# Users' builds keep warnings as warnings; the tests build with WERROR=ON, which makes them errors.
WERROR ?= OFF
build: deps-test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZING_TESTS=ON -DZING_BENCH=ON -DZING_WERROR=$(WERROR) \
	  $(DEB_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The program, and the capture tool beside it (the README's next commands record and replay a game,
# and make a video of it).
run: deps-run $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target zingorbals zingorbals-capture
	$(BUILD)/zingorbals

# Every test: the normal build under Xvfb and a PulseAudio null sink, then the unit tests (the
# corrupt-input and soak cases among them) again in the sanitizer build, both compiled with warnings
# as errors, then the tests of code on several threads under ThreadSanitizer. The WebAssembly page,
# the Windows programs and the arm64 and i386 ones are built first, so that their tests (headless
# Chromium, Wine, qemu-user, natively) run with the others.
test:
	$(MAKE) build WERROR=ON
	$(MAKE) web
	$(MAKE) windows
	$(MAKE) arm64 WERROR=ON
	$(MAKE) i386 WERROR=ON
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZING_SANITIZE=ON -DZING_BENCH=OFF -DZING_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests
	scripts/with-display ctest --test-dir $(BUILD) --output-on-failure
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -L unit
	$(MAKE) test-threads

# The quick loops beside `make test`, in the same build directory (configured for tests if it was
# not; its other settings stay as they are). check: the unit tests (the core, the rules against
# the test spy, the desktop's helpers, the page's options; no display, no device), built alone and
# run in parallel, in seconds. test-gl: the GL pixel tests and the SDL events, controllers and audio
# device, under Xvfb and a PulseAudio null sink, one at a time (they share the sink).
check: deps-test
	cmake -S . -B $(BUILD) -DZING_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target unit_tests
	ctest --test-dir $(BUILD) -L unit -j $(JOBS) --output-on-failure
test-gl: deps-test
	cmake -S . -B $(BUILD) -DZING_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target gl_tests sdl_tests desktop_gl_tests
	scripts/with-display ctest --test-dir $(BUILD) -L gl --output-on-failure

# The tests whose code runs on more than one thread (the mixer and the module renderer under an
# audio thread, the real devices through the hand-over, the capture's sound, its video's pieces
# fed and finished beside the drawing, in workers), under ThreadSanitizer.
# Its reports go to $(TSAN_BUILD)/tsan.* (the audio start-up silences stderr for a moment).
THREAD_TESTS = 'AudioThreads|^Mixer|^MusicTest|^AudioDevice|^capture_sound$$|^capture_jobs$$'
test-threads: deps-test
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZING_TSAN=ON -DZING_BENCH=OFF -DZING_WERROR=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target core_tests sdl_tests zingorbals-capture
	rm -f $(TSAN_BUILD)/tsan.*
	TSAN_OPTIONS='halt_on_error=1 suppressions=$(CURDIR)/tests/tsan.supp log_path=$(CURDIR)/$(TSAN_BUILD)/tsan' \
	    scripts/with-display ctest --test-dir $(TSAN_BUILD) --output-on-failure -R $(THREAD_TESTS) \
	    || { cat $(TSAN_BUILD)/tsan.* 2>/dev/null; exit 1; }

# Regenerates the twelve embedded files and the icon set from our own generator (deterministic).
assets: deps-run $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target assetgen
	$(BUILD)/tools/assetgen/assetgen assets/data
	$(BUILD)/tools/assetgen/assetgen --icons assets/icons

# build/zingorbals_<version>_<arch>.deb: the programs in /usr/games, the menu entry, icons, metadata,
# manual pages and the licence. Install it with `sudo apt install ./build/zingorbals_*.deb`.
package: deps-run $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) $(DEB_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

# The capture tool renders offscreen (no display needed). The attract game is a key script of ours;
# with seed 2 it clears two levels.
CAPTURE = $(BUILD)/zingorbals-capture
ATTRACT = --seed 2 --script scripts/attract.keys

capture-tool: deps-run $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target zingorbals-capture

# The whole intro and the attract game: capture/zingorbals.mp4 (H.264 + AAC, 60 fps). Needs run's
# packages and ffmpeg, nothing more.
video: deps-video capture-tool
	mkdir -p capture
	$(CAPTURE) $(ATTRACT) --video capture/zingorbals.mp4

# The README's pictures, from fixed presents of the attract capture.
screenshots: capture-tool
	rm -rf capture/screens
	$(CAPTURE) $(ATTRACT) --quiet --frames 2100,10500,11300 --out capture/screens --stop 11300
	cp capture/screens/frame_002100.png docs/intro.png
	cp capture/screens/frame_010500.png docs/play.png
	cp capture/screens/frame_011300.png docs/title.png

# The WebAssembly page: the files to publish in $(WEB_BUILD)/site (index.html, index.js, index.wasm,
# the icons and the one-file page zingorbals.html). Its libraries are built once from Debian's
# sources by scripts/build-deps web (cached in $(WEB_BUILD)/deps).
WEB_BUILD ?= build-web
WEB_PORT  ?= 8000
# Debian's emscripten: its prebuilt system libraries, never rebuilt or fetched; its optimiser
# needs Debian's node modules.
WEB_ENV = EM_FROZEN_CACHE=1 NODE_PATH=/usr/share/nodejs

web: deps-web
	ZING_DEPS=$(CURDIR)/$(WEB_BUILD)/deps JOBS=$(JOBS) scripts/build-deps web
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DZING_WEB_DEPS=$(CURDIR)/$(WEB_BUILD)/deps/prefix
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The Windows executables and their zip (build-win/zingorbals-VERSION-win64.zip), cross-built with
# MinGW-w64 against the libraries scripts/build-deps windows makes once from Debian's sources
# (cached in $(WIN_BUILD)/deps).
WIN_BUILD ?= build-win
windows: deps-windows
	ZING_DEPS=$(CURDIR)/$(WIN_BUILD)/deps JOBS=$(JOBS) scripts/build-deps windows
	cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DZING_WIN_DEPS=$(CURDIR)/$(WIN_BUILD)/deps/prefix
	cmake --build $(WIN_BUILD) -j $(JOBS) --target zingorbals-win-zip

# The programs for another CPU, cross-built with Debian's cross compiler against a sysroot of that
# architecture's Debian packages (scripts/sysroot, in build-ARCH/sysroot), with libvorbis built
# from Debian's sources with the program's float rules (build-ARCH/deps), and their Debian package
# (build-ARCH/zingorbals_VERSION_ARCH.deb). arm64 runs under qemu-user, i386 natively.
arm64 i386: %: deps-%
	scripts/sysroot $* $(CURDIR)/build-$*/sysroot
	ZING_SYSROOT=$(CURDIR)/build-$*/sysroot ZING_DEPS=$(CURDIR)/build-$*/deps JOBS=$(JOBS) scripts/build-deps $*
	cmake -S . -B build-$* -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$*.cmake -DZING_SYSROOT=$(CURDIR)/build-$*/sysroot \
	  -DZING_VORBIS_DEPS=$(CURDIR)/build-$*/deps/prefix -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZING_BENCH=OFF \
	  -DZING_WERROR=$(WERROR) -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
	cmake --build build-$* -j $(JOBS) --target zingorbals zingorbals-capture core_tests rules_tests install_docs
	cd build-$* && cpack -G DEB

# That CPU's core and rules tests, its attract run's frames, sound and state line against this
# machine's, a recording made here replayed there, its float mode and its package; it prints the
# attract run's state line on that CPU.
test-arm64 test-i386: test-%: % deps-test $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target zingorbals zingorbals-capture
	scripts/with-display tests/cpu/cross.sh $* $(CURDIR)/build-$* $(CURDIR)/$(BUILD)/zingorbals-capture \
	  $(CURDIR)/$(BUILD)/zingorbals

# Try the page by hand: http://127.0.0.1:$(WEB_PORT)/ (this machine only), the published files alone.
serve-web: web
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD)/site $(WEB_PORT)

# The page in headless Chromium against the capture tool's frames, keys, the question, hiding.
test-web: web build
	scripts/with-display ctest --test-dir $(BUILD) --output-on-failure -R '^web_browser$$'

# Sizes (raw and gzip) and the time from loading the page to its first intro frame; then the page's
# CPU in the intro beside the desktop program's.
bench-web: web $(BUILD)/CMakeCache.txt
	bench/web_start.sh $(WEB_BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target zingorbals
	scripts/with-display bench/web_cpu.sh $(WEB_BUILD) $(BUILD)/zingorbals

bench: build
	scripts/with-display sh -c 'for b in $(BUILD)/bench/bench_*; do $$b; done'

fuzz: deps
	scripts/fuzz

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) build-arm64 build-i386
