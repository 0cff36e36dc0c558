# The two commands for a new machine: `make play` and `make test` (both install what is missing,
# configure and build first). `make bench` runs the benchmarks.
JOBS ?= $(shell nproc)
.PHONY: play test bench deps build asan-test clean

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build build -j$(JOBS)

play: build
	@bash tools/play.sh

test: build
	@ctest --test-dir build --output-on-failure -j$(JOBS)

# The test suite again under AddressSanitizer + UBSan (uses the release build's assets).
asan-test: build
	@cmake --preset asan >/dev/null
	@cmake --build build-asan -j$(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 ctest --test-dir build-asan --output-on-failure -j$(JOBS)

bench: build
	@bash tools/bench.sh

clean:
	rm -rf build build-dev build-asan
