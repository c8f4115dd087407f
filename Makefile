# The README's commands. `make run` builds and starts the program; `make test` builds and runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all run test build deps assets bench fuzz clean

all: build

# Installs the Debian packages when one of the tools or libraries they bring is missing.
deps:
	@scripts/check-deps || scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/zingorbals

# Every test: the normal build under Xvfb and a PulseAudio null sink, then the corrupt-input and
# soak cases again in the sanitizer build.
test: build
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZING_SANITIZE=ON -DZING_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target sanitizer_tests
	scripts/with-display ctest --test-dir $(BUILD) --output-on-failure
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -L sanitizer

# Regenerates the twelve embedded files from our own generator (deterministic).
assets: build
	cmake --build $(BUILD) -j $(JOBS) --target assetgen
	$(BUILD)/tools/assetgen/assetgen assets/data

bench: build
	scripts/with-display sh -c 'for b in $(BUILD)/bench/bench_*; do $$b; done'

fuzz: deps
	scripts/fuzz

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
