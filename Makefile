# The README's two commands: `make play` and `make test`. Both build with SUSHI_WERROR: our code
# stays warning-free (a packager's plain cmake build does not fail on a compiler's new warnings).
JOBS ?= $(shell nproc)
ARGS ?=
BUILD_TYPE ?= RelWithDebInfo

.PHONY: play test deps build build-asan unit unit-asan fuzz bench clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSUSHI_WERROR=ON >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSUSHI_SANITIZE=ON -DSUSHI_WERROR=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)

play: build
	./build/sushi $(ARGS)

unit: build
	cd build && ctest --output-on-failure -j $(JOBS)

unit-asan: build-asan
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets (clang), FUZZ_SECONDS each (default 10); see fuzz/run.
fuzz: deps
	JOBS=$(JOBS) fuzz/run

test: unit unit-asan fuzz

bench: build
	bench/run-all

clean:
	rm -rf build build-asan build-fuzz
