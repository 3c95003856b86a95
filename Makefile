# Two entry points: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
SANITIZE ?= 1
WERROR ?= 0
JOBS ?= $(shell nproc)

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEL_SANITIZE=$(if $(filter 1,$(SANITIZE)),ON,OFF) \
  -DZEL_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)

.PHONY: all deps configure build test run clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Every test, with a PostgreSQL server on loopback for the database tests.
test: build
	@bash scripts/run-tests.sh $(BUILD_DIR) $(JOBS)

# The main job, end to end on the embedded sample database.
run: build
	@bash scripts/run-sample.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
