# make          builds Pixora Pro (and its tests and benchmarks when GoogleTest and Google
#               Benchmark are installed); installs nothing
# make run      installs what building and running need, builds and starts Pixora Pro
# make test     installs what the tests need as well, builds and runs the whole test suite
# make package  builds the Debian package pixora_<version>_<arch>.deb in build-package/
# make install  builds and installs under PREFIX (default /usr/local); DESTDIR stages it
# make bench    measures the program and pxconv into docs/PERFORMANCE.md
# make docs     regenerates the user guide's screenshots from their scripts in docs/shots
# make web      builds the browser version into build-web/ (Emscripten)
# make web-run  serves it on http://127.0.0.1:8000/
# Packages come from apt-get (tools/install-deps.sh), with sudo when not root.
BUILD   ?= build
PKGDIR  ?= build-package
INSTDIR ?= build-install
WEB     ?= build-web
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX  ?= /usr/local
# ON or OFF; empty: ON when the library is installed.
TESTS   ?=
BENCH   ?=

.PHONY: all build run test bench docs package install clean web web-build web-run

all: build

build:
	@t='$(TESTS)'; [ -n "$$t" ] || { pkg-config --exists gtest 2>/dev/null && t=ON || t=OFF; }; \
	 b='$(BENCH)'; [ -n "$$b" ] || { pkg-config --exists benchmark 2>/dev/null && b=ON || b=OFF; }; \
	 cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	       -DPIXORA_TESTS=$$t -DPIXORA_BENCH=$$b >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run:
	@sh tools/install-deps.sh run
	@$(MAKE) --no-print-directory build
	@sh tools/run.sh $(BUILD)

test:
	@sh tools/install-deps.sh test
	@$(MAKE) --no-print-directory build TESTS=ON BENCH=ON
	@$(MAKE) --no-print-directory web-build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Debian's Emscripten runs its JavaScript tools with the machine's Node.js, which must be told
# where Debian keeps their modules. Its system libraries come prebuilt; nothing is downloaded.
EMENV = NODE_PATH=/usr/share/nodejs

web:
	@sh tools/install-deps.sh web
	@$(MAKE) --no-print-directory web-build

web-build:
	@$(EMENV) emcmake cmake -S web -B $(WEB) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(EMENV) cmake --build $(WEB) -j $(JOBS)
	@cd $(WEB) && ls -l index.html index.js index.wasm PXICONER.PX | \
	 awk '{ printf "  %-12s %8d bytes\n", $$9, $$5 }'

web-run: web
	@echo "Pixora Pro in the browser: http://127.0.0.1:8000/  (Ctrl+C stops the server)"
	@python3 -m http.server 8000 --bind 127.0.0.1 --directory $(WEB) >/dev/null

bench:
	@sh tools/install-deps.sh test
	@$(MAKE) --no-print-directory build BENCH=ON
	@bash tools/measure.sh $(BUILD) docs/PERFORMANCE.md
	@bash tools/measure-pxconv.sh $(BUILD) docs/PERFORMANCE.md

docs: build
	@sh tools/make-docs.sh $(BUILD)

# The package and the install have build directories of their own: the program knows where
# it is installed, so the prefix is built into it, and the build for make run and make test
# keeps its own. Both builds are RelWithDebInfo, as the suite runs it, and stripped when
# installed; the package is built with Debian's hardening flags.
package: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
package:
	@sh tools/install-deps.sh package
	@cmake -S . -B $(PKGDIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
	       -DPIXORA_TESTS=OFF -DPIXORA_BENCH=OFF \
	       -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	       -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	@cmake --build $(PKGDIR) -j $(JOBS)
	@cd $(PKGDIR) && cpack -G DEB

install:
	@sh tools/install-deps.sh run
	@cmake -S . -B $(INSTDIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	       -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DPIXORA_TESTS=OFF -DPIXORA_BENCH=OFF >/dev/null
	@cmake --build $(INSTDIR) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(INSTDIR) --strip

clean:
	rm -rf $(BUILD) $(PKGDIR) $(INSTDIR) $(WEB) build-asan build-fuzz
