# The two set-up commands of the README:
#   make run    install what is missing (as root), build, start the sample
#   make test   the same set-up, then every test
# and the Qt build of the sample: make run-qt (or make run RUN=qt), with Qt 6 installed too.
BUILD        ?= build
BUILD_ASAN   ?= build-asan
BUILD_FUZZ   ?= build-fuzz
JOBS         ?= $(shell nproc)
CMAKE_FLAGS  ?=
RUN_ARGS     ?=
RUN          ?=

.PHONY: all run run-qt test build deps-run deps-qt deps-test configure unit-tests sanitize fuzz bench clean

all: build

deps-run:
	@scripts/deps.sh run

deps-qt:
	@scripts/deps.sh qt

deps-test:
	@scripts/deps.sh test

# Configuring every time is quick once cached, and finds packages installed since the last run.
build:
	cmake -S . -B $(BUILD) -G Ninja -DCOINFOLD_WERROR=ON $(CMAKE_FLAGS) > $(BUILD).configure.log \
	  || { cat $(BUILD).configure.log; exit 1; }
	cmake --build $(BUILD) -j $(JOBS)

ifeq ($(RUN),qt)
run: run-qt
else
run: deps-run
	@$(MAKE) --no-print-directory build
	@scripts/run.sh $(BUILD) $(RUN_ARGS)
endif

run-qt: deps-qt
	@$(MAKE) --no-print-directory build
	@test -x $(BUILD)/sample-qt/coinfold-sample-qt || \
	  { echo "Qt 6 was not found when configuring: see $(BUILD).configure.log" >&2; exit 1; }
	@$(BUILD)/sample-qt/coinfold-sample-qt $(RUN_ARGS)

test: deps-test
	@$(MAKE) --no-print-directory build
	scripts/test.sh $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)

# The Debian packages coinfold (the programs) and libcoinfold-dev (the libraries), and where Qt 6
# is installed coinfold-qt and libcoinfold-qt-dev: $(BUILD)/packages/*.deb
.PHONY: package
package: deps-run
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && cpack -G DEB

bench: build
	$(BUILD)/bench/coinfold-bench
	scripts/bench_batch.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)
