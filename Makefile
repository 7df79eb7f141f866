# Tolvane: `make run` builds and starts the program, `make test` builds
# with the sanitizers and runs every test. Both install missing Debian
# packages first.
JOBS      ?= $(shell nproc)
BUILD     ?= build
TESTBUILD ?= build-test
FUZZBUILD ?= build-fuzz

.PHONY: deps build run test bench fuzz clean

deps:
	./scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_BUILD_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/tolvane

test: deps
	cmake -S . -B $(TESTBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=ON
	cmake --build $(TESTBUILD) -j $(JOBS)
	cd $(TESTBUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	./bench/install-peers
	./bench/fetch-real-pdf >/dev/null
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_APP=OFF
	cmake --build build-bench -j $(JOBS)
	./bench/install-peers
	./bench/fetch-real-pdf
	TOLVANE_BENCH_PEERS=$(CURDIR)/bench/peers ./bench/run-all build-bench
	./bench/compare --build build-bench

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTOLVANE_FUZZ=ON -DTOLVANE_SANITIZE=ON -DTOLVANE_BUILD_APP=OFF
	cmake --build $(FUZZBUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD) $(TESTBUILD) $(FUZZBUILD) build-bench
