# Thin wrapper over CMake: make run, make install, make test, make bench.
BUILD       ?= build
TEST_BUILD  ?= build-test
BENCH_BUILD ?= build-bench
JOBS        ?= $(shell nproc)
PREFIX      ?= /usr/local
DESTDIR     ?=

# Debian packages: what the program needs to build, then what the tests and
# the benchmarks add to that.
RUN_PACKAGES   := cmake g++ make libncurses-dev pkg-config libgdk-pixbuf-2.0-dev
TEST_PACKAGES  := libgtest-dev libgmock-dev tmux man-db groff-base dosbox bindfs acl strace
BENCH_PACKAGES := libbenchmark-dev fd-find bindfs

.PHONY: all run install test bench deps deps-test deps-bench clean

all: deps
	cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: all
	./$(BUILD)/zvsetbmp $(ARGS)

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

test: deps-test
	cmake -S . -B $(TEST_BUILD) -DZV_TESTS=ON -DZV_WERROR=ON -DZV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps-bench
	cmake -S . -B $(BENCH_BUILD) -DZV_BENCH=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bash bench/run.sh $(BENCH_BUILD)

# ensure_packages LIST: installs the missing packages of LIST when run as root,
# otherwise names them and stops. Without dpkg nothing is probed, and CMake's
# own checks name what the build lacks.
define ensure_packages
	@if ! command -v dpkg-query >/dev/null 2>&1; then \
	  echo "No dpkg-query here: packages not checked; CMake names what is missing."; \
	  exit 0; \
	fi; \
	missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages:$$missing"; \
	    echo "Install them with: sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi
endef

deps:
	$(call ensure_packages,$(RUN_PACKAGES))

deps-test:
	$(call ensure_packages,$(RUN_PACKAGES) $(TEST_PACKAGES))

deps-bench:
	$(call ensure_packages,$(RUN_PACKAGES) $(BENCH_PACKAGES))

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD)
