# make run   installs what is missing, builds, and plays the sample game.
# make test  installs what is missing, builds, and runs every test headless.
# make sanitize  the tests built with AddressSanitizer and UndefinedBehavior-
#                Sanitizer (build-sanitize/); any report fails.
# make fuzz  the fuzz targets built with clang (build-fuzz/), each run for
#            FUZZ_SECONDS, FUZZ_JOBS at a time; any finding fails.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 3
FUZZ_TARGETS ?=
FUZZ_FLAGS ?=

.PHONY: all deps build run test bench sanitize fuzz clean

all: build

deps:
	sh scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	sh scripts/run-game.sh $(BUILD_DIR)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	sh scripts/run-bench.sh $(BUILD_DIR)

sanitize: deps
	sh scripts/run-sanitize.sh $(SANITIZE_DIR) $(JOBS)

fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) FUZZ_TARGETS="$(FUZZ_TARGETS)" \
	FUZZ_FLAGS="$(FUZZ_FLAGS)" BUILD_JOBS=$(JOBS) sh scripts/run-fuzz.sh $(FUZZ_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
