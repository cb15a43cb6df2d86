# SPDX-License-Identifier: GPL-3.0-or-later
# The front door: `make run` starts the program, `make test` runs the whole suite.
BUILD ?= build
SAN_BUILD ?= build-sanitize
WEB_BUILD ?= build-web
CMAKE_FLAGS ?=

.PHONY: deps configure build run test test-sanitize test-debian13 bench bench-check lint package web clean

deps:
	@tools/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "kalderino: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session." >&2; \
	  exit 1; \
	fi
	$(BUILD)/bin/kalderino

# The browser tests open the page, so the suite builds it too.
test: build web
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j2

# The README's commands and the package from a fresh clone of HEAD in a fresh Debian 13 chroot
# (as root; see tools/test-debian13 for what it keeps between runs).
test-debian13:
	tools/test-debian13

$(SAN_BUILD)/build.ninja:
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKALDERINO_SANITIZE=ON

test-sanitize: deps $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD)
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure --no-tests=error -j2

bench: build web
	tools/run-bench $(BUILD)

# Fails when a scroll-bar step, divided by the reference work of the same run, is more than
# 25 % slower than bench/baseline.txt records.
bench-check: build
	tools/run-bench --check $(BUILD)

# The web page, build-web/kalderino.html, with Debian's emscripten; its JavaScript optimiser
# finds its modules only through NODE_PATH. The native build makes its catalogues of texts and
# describes the window's interface for its script first.
web: configure
	cmake --build $(BUILD) --target kalderino_model kalderino_interface
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DKALDERINO_TEXTS=$(CURDIR)/$(BUILD)/generated/texts.cpp \
	  -DKALDERINO_INTERFACE=$(CURDIR)/$(BUILD)/generated/interface.js
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD)

package: build web
	cmake --build $(BUILD) --target package

# clang-tidy with the checks of .clang-tidy over our own sources (the program's, the build
# tools', the tests' and the benchmark's; not Qt's generated ones) and every header they include,
# in each build: the page's through its own compile database, parsed for WebAssembly against
# emscripten's system headers as em++ compiles it.
LINTED = '^$(CURDIR)/(src|tests|bench)/'
lint: build web
	run-clang-tidy -p $(BUILD) -quiet $(LINTED)
	run-clang-tidy -p $(WEB_BUILD) -quiet -extra-arg=--target=wasm32-unknown-emscripten \
	  $(addprefix -extra-arg=,$(filter --sysroot=%,$(shell em++ --cflags))) $(LINTED)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WEB_BUILD)
