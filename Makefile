# The two set-up commands: `make run` and `make test`. Each build is a preset of
# CMakePresets.json, the same an IDE opens; its configure output goes to BUILD.configure.log,
# shown only when it fails.
JOBS ?= $(shell nproc)
# Warnings are errors in every build made here, as in CI: Debian 12 pins each compiler. The
# option stays off for whoever builds the source archive with another compiler.
WERROR = -DKALDUN_WERROR=ON
# SANS_TESTS=1 builds only what a school gets, as the second build of a release is.
TESTS = $(if $(SANS_TESTS),-DBUILD_TESTING=OFF)
configurer = cmake --preset $(1) $(WERROR) $(TESTS) > $(2).configure.log || (cat $(2).configure.log; exit 1)

# What is built is dated with the version's entry in debian/changelog (SOURCE_DATE_EPOCH, read by
# Qt's rcc and the release's scripts), as Debian dates its packages: the same source makes the
# same bytes, from a clone or from the release's source archive alike. make reads that date
# before the set-up has run, so with sed and date alone: a machine without dpkg-dev dates its
# first build as every later one. A date given empty is no date.
ifeq ($(strip $(SOURCE_DATE_EPOCH)),)
override SOURCE_DATE_EPOCH := $(shell $(CURDIR)/scripts/date-changelog $(CURDIR)/debian/changelog)
ifeq ($(SOURCE_DATE_EPOCH),)
$(error debian/changelog gives no date to build with)
endif
# Given empty on the command line, it would reach the makes that cmake starts empty again, through
# MAKEFLAGS: they get the date read here, from the environment.
MAKEOVERRIDES := $(filter-out SOURCE_DATE_EPOCH=%,$(MAKEOVERRIDES))
endif
export SOURCE_DATE_EPOCH

BUILD = build
# The same tests again with AddressSanitizer and UndefinedBehaviorSanitizer.
ASAN_BUILD = $(BUILD)-asan
# The libFuzzer targets, built with clang: a short run each in `make test`, a minute in `make fuzz`.
FUZZ_BUILD = $(BUILD)-fuzz
FUZZ_SECONDS ?= 60
# Windows: Qt built once from Debian's source into a cache outside the clone, then kaldun.exe and
# its MSI, tested under Wine.
WINDOWS_BUILD = $(BUILD)-windows
# arm64 (Raspberry Pi OS): cross-built against Debian's arm64 Qt, tested under qemu.
ARM64_BUILD = $(BUILD)-arm64
# In a browser: the core in WebAssembly with the page's face, one file, kaldun.html, played in
# Chromium, Firefox and WebKit; its draws are checked against the native build's.
WEB_BUILD = $(BUILD)-web
# A release: every file a school takes, in one folder, with its checksums and a guide.
DIST = dist

.PHONY: all setup setup-croise setup-web setup-tout configure build run test sanitizers test-sanitizers \
	fuzz-build test-fuzz fuzz bench paquet windows test-windows arm64 test-arm64 paquet-arm64 web scorm test-web \
	dist test-dist setup-npm clean

all: build

setup:
	@scripts/setup

setup-croise:
	@scripts/setup croise

setup-web:
	@scripts/setup web

setup-npm:
	@scripts/setup web npm

setup-tout:
	@scripts/setup croise web npm dist

configure: setup
	@$(call configurer,release,$(BUILD))

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/app/kaldun

test: setup-tout build
	@ctest --preset release -j $(JOBS)
	@$(MAKE) --no-print-directory test-sanitizers test-fuzz test-arm64 test-windows test-web test-dist

sanitizers: setup
	@$(call configurer,sanitizers,$(ASAN_BUILD))
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# Any sanitizer report ends the program that made it, and so fails its test.
test-sanitizers: sanitizers
	@ctest --preset sanitizers -j $(JOBS)

fuzz-build: setup
	@$(call configurer,fuzz,$(FUZZ_BUILD))
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

test-fuzz: fuzz-build
	@ctest --preset fuzz -j $(JOBS)

fuzz: fuzz-build
	@scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: setup-npm build web
	@cmake --build $(BUILD) --target outils_bench -j $(JOBS)
	@python3 bench/comparer.py $(BUILD)
	@cmake --build $(WEB_BUILD) --target temoin_web
	@node bench/comparer_web.mjs $(WEB_BUILD)

# The Debian package, made from debian/ by dpkg-buildpackage (scripts/paquet).
paquet: setup
	@JOBS=$(JOBS) SANS_TESTS=$(SANS_TESTS) scripts/paquet $(BUILD)

# The windows preset finds Qt for Windows through KALDUN_QT_WINDOWS. CMake reads a toolchain
# once, when a build folder is first configured: a build made against another Qt is begun anew.
windows: setup-croise
	@KALDUN_QT_WINDOWS=$$(scripts/qt-windows) || exit 1; export KALDUN_QT_WINDOWS; \
		if [ -f $(WINDOWS_BUILD)/CMakeCache.txt ] && \
			! grep -qxF "Qt6_DIR:PATH=$$KALDUN_QT_WINDOWS/lib/cmake/Qt6" $(WINDOWS_BUILD)/CMakeCache.txt; then \
			echo "$(WINDOWS_BUILD) was built against another Qt for Windows: built again"; \
			rm -rf $(WINDOWS_BUILD); \
		fi; \
		$(call configurer,windows,$(WINDOWS_BUILD))
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)

arm64: setup-croise
	@$(call configurer,arm64,$(ARM64_BUILD))
	@cmake --build $(ARM64_BUILD) -j $(JOBS)

test-arm64: arm64
	@ctest --preset arm64 -j $(JOBS)

# The same by Debian's cross-building, against the arm64 libraries dpkg installs beside the
# machine's.
paquet-arm64: setup-croise
	@JOBS=$(JOBS) scripts/paquet $(ARM64_BUILD) arm64

web: setup-web
	@$(call configurer,web,$(WEB_BUILD))
	@cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "$(WEB_BUILD)/kaldun.html: $$(wc -c < $(WEB_BUILD)/kaldun.html) bytes"

# The page as a SCORM package for Moodle or an ENT, beside it.
scorm: web
	@echo "$(WEB_BUILD)/kaldun-scorm.zip: $$(wc -c < $(WEB_BUILD)/kaldun-scorm.zip) bytes"

test-web: setup-npm build web
	@ctest --preset web -j $(JOBS)

# Each run in a fresh Wine prefix.
test-windows: windows
	@rm -rf $(WINDOWS_BUILD)/wine $(WINDOWS_BUILD)/wine.verrou
	@ctest --preset windows -j $(JOBS)

# A release is made from a committed tree, checked before anything is built: its source archive
# is the last commit, the very source its programs are built from.
dist:
	@scripts/arbre-propre
	@$(MAKE) --no-print-directory paquet paquet-arm64 windows scorm
	@scripts/dist $(DIST) $(BUILD) $(ARM64_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD) "$$(scripts/qt-windows)"

# The release made from a committed tree (this one, or a commit of its changes in a clone) and
# checked, then made again from a clone elsewhere by another home, one job at a time, in a
# shuffled directory order, at another time, in another zone and language, under another umask:
# every file must be the same. Its Debian packages are judged by Debian's own tools: lintian, a
# build in a clean Debian 12 chroot, autopkgtest in a throw-away testbed, reprotest.
test-dist: setup-tout
	@/usr/bin/python3 tests/dist/verifier_dist.py

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD) $(ARM64_BUILD) $(WEB_BUILD) $(DIST) \
		$(BUILD).configure.log $(ASAN_BUILD).configure.log $(FUZZ_BUILD).configure.log \
		$(WINDOWS_BUILD).configure.log $(ARM64_BUILD).configure.log $(WEB_BUILD).configure.log
