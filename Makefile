# The two commands for a new machine: `make play` and `make test` (both install what is missing,
# configure and build first). `make bench` runs the benchmarks. `make soak` plays many seeds of
# random play under AddressSanitizer + UBSan and checks each run (tools/soak/).
JOBS ?= $(shell nproc)
.PHONY: play test bench deps build asan-build asan-test soak clean install package web web-serve web-test web-bench

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build build -j$(JOBS)

# `make play ARGS="--lang it"` passes its arguments to the game.
ARGS ?=
play: build
	@bash tools/play.sh $(ARGS)

# Mesa keeps the shaders it compiles in a disk cache, by default under ~/.cache: the tests' one
# lives in the build folder, so a test writes nothing outside it.
test: build
	@MESA_SHADER_CACHE_DIR=$(CURDIR)/build/mesa-shader-cache ctest --test-dir build --output-on-failure -j$(JOBS)

# The tests and the game executable under AddressSanitizer + UBSan (with the release build's assets).
asan-build: build
	@cmake --preset asan >/dev/null
	@cmake --build build-asan -j$(JOBS)

# The test suite again under AddressSanitizer + UBSan, leaks checked at every exit (the spawned game's
# too). A test that fails runs once more: LeakSanitizer's own tracer was once seen crashing at the
# exit of the sanitized game on a heavily loaded machine ("Tracer caught signal 11"), and never again
# in some 380 runs since; a real failure fails both times. Mesa's shader disk cache is off here: with it
# the tracer crashed at every exit of one test on two cores, without it not once.
asan-test: asan-build
	@MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 ctest --test-dir build-asan --output-on-failure -j$(JOBS) --repeat until-pass:2

# The monkey soak: SOAK_SEEDS seeds of SOAK_MINUTES of game time each, SOAK_JOBS side by side,
# played by the sanitized executable; each seed's script, events and findings go to SOAK_OUT.
# SOAK_FLAGS=--tolerate-known lets findings on tools/soak/known-findings.txt pass.
SOAK_MINUTES ?= 10
SOAK_SEEDS ?= 8
SOAK_JOBS ?= $(SOAK_SEEDS)
SOAK_OUT ?= build-asan/soak
SOAK_FLAGS ?=
soak: asan-build
	@/usr/bin/python3 tools/soak/soak.py --exe build-asan/bin/sorvella --minutes $(SOAK_MINUTES) \
	  --seeds $(SOAK_SEEDS) --jobs $(SOAK_JOBS) --out $(SOAK_OUT) $(SOAK_FLAGS)

# Installs the game under PREFIX (bin/sorvella, share/sorvella, the desktop entry, icons, metainfo).
PREFIX ?= /usr/local
install: build
	@cmake --install build --prefix $(PREFIX)

# The Debian package, build/sorvella_<version>_amd64.deb.
package: build
	@cd build && cpack -G DEB >/dev/null && ls -1 $(CURDIR)/build/*.deb

# The browser build (docs/web.md): build-web/site, served by `make web-serve` on
# http://127.0.0.1:8080 and played in Debian's chromium by `make web-test` beside the desktop
# runner. It plays every full and rough play of tests/scripts in both (WEB_TEST_SCRIPTS=plays),
# WEB_TEST_SCRIPTS=all every script there, or the comma-separated ones named (CI plays one);
# WEB_TEST_JOBS browsers play side by side (a third of the cores by default, at most 4).
WEB_TEST_SCRIPTS ?= plays
WEB_TEST_JOBS ?=
web:
	@JOBS=$(JOBS) bash tools/web/build.sh

web-serve:
	@node tests/web/serve.js --root build-web/site --port 8080

web-test: build web
	@cd tests/web && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error; }
	@WEB_TEST_SCRIPTS='$(WEB_TEST_SCRIPTS)' WEB_TEST_JOBS='$(WEB_TEST_JOBS)' node tests/web/run.js

# The browser bundle's size, first frame and frame times beside the desktop's (bench/web).
web-bench: build web
	@cd tests/web && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error; }
	@node bench/web/bench.js

bench: build
	@bash tools/bench.sh

clean:
	rm -rf build build-dev build-asan
