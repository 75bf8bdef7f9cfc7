# Thin wrapper over CMake: make run, make test, make bench.
BUILD      ?= build
TEST_BUILD ?= build-test
BENCH_BUILD ?= build-bench
JOBS       ?= $(shell nproc)
PACKAGES   := cmake g++ make libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux
# What the benchmarks compare the scan with.
BENCH_PACKAGES := fd-find bindfs

.PHONY: all run test bench deps clean

all: deps
	cmake -S . -B $(BUILD) -DZV_TESTS=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: all
	./$(BUILD)/zvsetbmp $(ARGS)

test: deps
	cmake -S . -B $(TEST_BUILD) -DZV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: PACKAGES += $(BENCH_PACKAGES)
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DZV_TESTS=OFF -DZV_BENCH=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bash bench/run.sh $(BENCH_BUILD)

# Installs missing build packages when run as root; otherwise names them.
deps:
	@missing=""; for p in $(PACKAGES); do \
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

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD)
