# Three entry points: `make run`, `make test` and `make install`. Each installs
# the Debian packages that are missing first. `make test` builds everything
# with the sanitizers in BUILD_DIR; `make run` builds only the programs of the
# main job, optimised, in RUN_BUILD_DIR; `make install` builds the program
# there and installs it under PREFIX (default ~/.local).
BUILD_DIR ?= build
RUN_BUILD_DIR ?= build-run
RUN_TARGETS = brannoc_sample_db zelsample zelvorant Plaintab Quorvane
SANITIZE ?= 1
WERROR ?= 0
JOBS ?= $(shell nproc)
# full (for a debugger) or lines (line tables only: smaller, faster to build).
DEBUG_INFO ?= full
PREFIX ?= $(HOME)/.local

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEL_SANITIZE=$(if $(filter 1,$(SANITIZE)),ON,OFF) \
  -DZEL_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF) -DZEL_DEBUG_INFO=$(DEBUG_INFO)

.PHONY: all deps run-deps configure build test run install clean

all: build

deps:
	@bash scripts/install-deps.sh

# Only what the main job's build and run need (no test frameworks, no Xvfb,
# no PostgreSQL server).
run-deps:
	@bash scripts/install-deps.sh run

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Every test, with a PostgreSQL server on loopback for the database tests.
test: build
	@bash scripts/run-tests.sh $(BUILD_DIR) $(JOBS)

# The main job, end to end on the embedded sample database.
run: run-deps
	@cmake -S . -B $(RUN_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEL_SANITIZE=OFF -DZEL_BENCHMARKS=OFF -DZEL_TESTS=OFF > /dev/null
	@cmake --build $(RUN_BUILD_DIR) -j $(JOBS) --target $(RUN_TARGETS)
	@bash scripts/run-sample.sh $(RUN_BUILD_DIR)

# The program, its plug-ins, texts, function definitions, help pages and report templates under
# PREFIX/lib/zelvorant, the commands zelvorant and zelsample on PREFIX/bin,
# the menu entry, the file types of reports and catalogs and the icons under
# PREFIX/share.
install: run-deps
	@cmake -S . -B $(RUN_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEL_SANITIZE=OFF -DZEL_BENCHMARKS=OFF -DZEL_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX) > /dev/null
	@cmake --build $(RUN_BUILD_DIR) -j $(JOBS)
	@cmake --install $(RUN_BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(RUN_BUILD_DIR)
