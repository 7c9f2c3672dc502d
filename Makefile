# The README's two commands: `make play` and `make test`. Both build with SUSHI_WERROR: our code
# stays warning-free (a packager's plain cmake build does not fail on a compiler's new warnings).
JOBS ?= $(shell nproc)
ARGS ?=
BUILD_TYPE ?= RelWithDebInfo

WEB_PORT ?= 8080

.PHONY: play test deps build build-asan build-tsan unit unit-asan unit-tsan fuzz bench clean web web-play web-test web-bench

deps:
	@scripts/install-deps

# Bullet from Debian's source, static and at -O3 (scripts/build-bullet; about a minute, once), and
# SDL_mixer from Debian's source with only the game's decoders (scripts/build-sdl-mixer; seconds).
build: deps
	@scripts/build-bullet build/bullet $(JOBS)
	@scripts/build-sdl-mixer build/sdl-mixer $(JOBS)
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSUSHI_WERROR=ON -DSUSHI_BULLET_PREFIX=$(CURDIR)/build/bullet \
		-DSUSHI_MIXER_PREFIX=$(CURDIR)/build/sdl-mixer >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSUSHI_SANITIZE=ON -DSUSHI_WERROR=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)

build-tsan: deps
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DSUSHI_TSAN=ON -DSUSHI_WERROR=ON >/dev/null
	@cmake --build build-tsan -j $(JOBS)

play: build
	./build/sushi $(ARGS)

unit: build
	cd build && ctest --output-on-failure -j $(JOBS)

unit-asan: build-asan
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j $(JOBS)

# The tests that start threads of their own (engines on several threads, the presenting thread),
# under ThreadSanitizer; a report fails the test (halt_on_error). Mesa's own threads are left out
# (tests/tsan.supp).
TSAN_TESTS = EnginesOnThreads|SequenceEngines|WindowedPresent
unit-tsan: build-tsan
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/tsan.supp \
		ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

# The libFuzzer targets (clang), FUZZ_SECONDS each (default 10); see fuzz/run.
fuzz: deps
	JOBS=$(JOBS) fuzz/run

# The browser build (web/): the libraries for WebAssembly from Debian's sources (cached in
# build-web/deps), then the page: build-web/index.html, sushi.js, sushi.wasm, sushi.data, gathered
# with the manifest, icons and service worker into build-web/dist (web/make-dist).
# Emscripten's JavaScript tools need Debian's Node.js modules (acorn), which a Node.js
# from elsewhere does not look for.
# Built for size (MinSizeRel, as web/build-libs builds the libraries): as fast a frame, a sixth
# less to download.
web: deps
	@web/build-libs build-web/deps $(JOBS)
	@env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER emcmake cmake -S . -B build-web \
		-DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build build-web -j $(JOBS)

# Only the page's own files (build-web/dist), each compressed as the browser accepts.
web-play: web
	@echo "Ctrl+C stops the server"
	@web/serve build-web/dist $(WEB_PORT)

# The page in headless Chromium (web/test), and the font subset against the keyword table.
web-test: web build
	web/test/subset_fonts_test.py build-web/fonts/NotoSansCJK-Subset.ttc
	web/test/run build-web/dist build/sushi

web-bench: web
	bench/run-web build-web/dist

test: unit unit-asan unit-tsan fuzz web-test

bench: build
	bench/run-all

clean:
	rm -rf build build-asan build-tsan build-fuzz build-web
