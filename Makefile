# The two set-up commands: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
WERROR = $(if $(CI),-DKALDUN_WERROR=ON)
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR)

# The same tests again in a build with AddressSanitizer and UndefinedBehaviorSanitizer: any
# report ends the program that made it, and so fails its test.
ASAN_BUILD = $(BUILD)-asan
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0:verify_asan_link_order=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The libFuzzer targets, built with clang: a short run each in `make test`, a minute in `make fuzz`.
FUZZ_BUILD = $(BUILD)-fuzz
FUZZ_SECONDS ?= 60

# Windows: Qt built once from Debian's source into a cache outside the clone, then kaldun.exe and
# its MSI, tested under Wine.
WINDOWS_BUILD = $(BUILD)-windows

# arm64 (Raspberry Pi OS): cross-built against Debian's arm64 Qt, tested under qemu.
ARM64_BUILD = $(BUILD)-arm64

.PHONY: all setup setup-croise configure build run test sanitizers test-sanitizers fuzz-build test-fuzz fuzz \
	bench paquet windows test-windows arm64 test-arm64 paquet-arm64 clean

all: build

setup:
	@scripts/setup

setup-croise:
	@scripts/setup croise

configure: setup
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > $(BUILD).configure.log || (cat $(BUILD).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/app/kaldun

test: setup-croise build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-sanitizers test-fuzz test-arm64 test-windows

sanitizers: setup
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKALDUN_SANITIZERS=ON $(WERROR) \
		> $(ASAN_BUILD).configure.log || (cat $(ASAN_BUILD).configure.log; exit 1)
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

test-sanitizers: sanitizers
	@cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

fuzz-build: setup
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DKALDUN_FUZZ=ON $(WERROR) > $(FUZZ_BUILD).configure.log || (cat $(FUZZ_BUILD).configure.log; exit 1)
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

test-fuzz: fuzz-build
	@cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz: fuzz-build
	@scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	@cmake --build $(BUILD) --target outils_bench -j $(JOBS)
	@python3 bench/comparer.py $(BUILD)

paquet: build
	@cd $(BUILD) && cpack

windows: setup-croise
	@qt=$$(scripts/qt-windows) && cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_BUILD_TYPE=Release $(WERROR) \
		-DCMAKE_TOOLCHAIN_FILE=$$qt/lib/cmake/Qt6/qt.toolchain.cmake \
		-DQT_CHAINLOAD_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
		> $(WINDOWS_BUILD).configure.log || (cat $(WINDOWS_BUILD).configure.log; exit 1)
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)

arm64: setup-croise
	@cmake -S . -B $(ARM64_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR) \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake \
		> $(ARM64_BUILD).configure.log || (cat $(ARM64_BUILD).configure.log; exit 1)
	@cmake --build $(ARM64_BUILD) -j $(JOBS)

test-arm64: arm64
	@cd $(ARM64_BUILD) && ctest --output-on-failure -j $(JOBS)

paquet-arm64: arm64
	@cd $(ARM64_BUILD) && cpack

# Each run in a fresh Wine prefix.
test-windows: windows
	@rm -rf $(WINDOWS_BUILD)/wine $(WINDOWS_BUILD)/wine.verrou
	@cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD) $(ARM64_BUILD) $(BUILD).configure.log \
		$(ASAN_BUILD).configure.log $(FUZZ_BUILD).configure.log $(WINDOWS_BUILD).configure.log \
		$(ARM64_BUILD).configure.log
