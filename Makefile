# Two commands set everything up on a fresh Debian machine:
#   make run      installs what is missing, builds and starts Pixora Pro
#   make test     installs what is missing, builds and runs the whole test suite
# and a third puts it on the machine like any desktop program:
#   make install  builds and installs under PREFIX (default /usr/local); DESTDIR stages it
# make docs regenerates the user guide's screenshots from their scripts in docs/shots.
BUILD  ?= build
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: run test build deps bench docs install clean

deps:
	@sh tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	       -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@sh tools/run.sh $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@bash tools/measure.sh $(BUILD) docs/PERFORMANCE.md

docs: build
	@sh tools/make-docs.sh $(BUILD)

# The program knows where it is installed, so PREFIX is given when it is built.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) build-asan
