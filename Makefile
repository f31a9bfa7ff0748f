# The two commands of the README:
#   make run    installs what is missing, builds, and starts Korvane (DEMO=1: signed in)
#   make test   installs what is missing, builds once, and runs every test
# and `make package`, the Debian package to install (README, "Install").
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_BUILD_TYPE ?= RelWithDebInfo

.PHONY: all bootstrap pages configure native program build run test format bench package clean

all: build

bootstrap:
	@scripts/bootstrap

# The built pages in dist/, which the native build embeds, and the request contracts as JSON
# Schema in $(BUILD)/schemas/, which the stand-in server checks requests against.
pages: bootstrap
	npm run build
	npm run export-schemas -- $(BUILD)/schemas

# Ninja where it is installed (a build folder keeps the generator it was made with).
GENERATOR ?= $(if $(wildcard $(BUILD)/CMakeCache.txt),,$(if $(shell command -v ninja),-G Ninja))

configure: pages
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=$(CMAKE_BUILD_TYPE) >/dev/null

# Everything, tests included.
native: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what `make run` starts: the program and the stand-in server.
program: configure
	cmake --build $(BUILD) -j $(JOBS) --target korvane korvane-devserver

build: native

# DEMO=1: starts signed in to a demo account at the stand-in server (scripts/run --demo).
run: program
	scripts/run $(if $(filter-out 0,$(DEMO)),--demo)

test: build
	npm run typecheck
	scripts/check-style
	scripts/test-session scripts/run-tests

# Fixes formatting (and what Biome can fix of its lint) in both languages.
format: bootstrap
	scripts/check-style --fix

# The Debian package ($(BUILD)/korvane_<version>_<arch>.deb): the launcher and the
# program, the menu entry, icons and description, the manual pages, the copyright file and
# the changelog (packaging/); not the stand-in server.
package: configure
	cmake --build $(BUILD) -j $(JOBS) --target korvane korvane-shell korvane-package-docs
	cd $(BUILD) && cpack -G DEB

# The benchmarks (bench/run.ts) in a private desktop session; they also install Chromium,
# the memory peer, which `make test` does not need.
bench: program
	scripts/bootstrap bench/debian-packages.txt
	scripts/test-session npx tsx bench/run.ts

clean:
	rm -rf $(BUILD) dist
