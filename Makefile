# The two commands of the README:
#   make run    installs what is missing, builds, and starts Korvane
#   make test   installs what is missing, builds once, and runs every test
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_BUILD_TYPE ?= RelWithDebInfo

.PHONY: all bootstrap pages native build run test clean

all: build

bootstrap:
	@scripts/bootstrap

# The built pages in dist/, which the native build embeds, and the request contracts as JSON
# Schema in $(BUILD)/schemas/, which the stand-in server checks requests against.
pages: bootstrap
	npm run build
	npm run export-schemas -- $(BUILD)/schemas

native: pages
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(CMAKE_BUILD_TYPE) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

build: native

run: build
	scripts/run

test: build
	npm run typecheck
	scripts/test-session scripts/run-tests

clean:
	rm -rf $(BUILD) dist
