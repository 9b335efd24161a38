# The two commands that do everything on a fresh machine: `make demo` and `make test`.
JOBS ?= $(shell nproc)
# `make install PREFIX=/usr DESTDIR=/tmp/stage`: the GNU install directories under PREFIX.
PREFIX ?= /usr/local

.PHONY: deps build demo-programs demo test test-sanitize install bench soak clean

deps:
	@./scripts/install-deps.sh

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

# Only what the demo runs (hostdos, its Z: drive, ZANTOLIX.EXE, the stand-in game, the demo installation);
# the tests are built by `make test`.
demo-programs: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS) --target demo_programs

demo: demo-programs
	./scripts/run-demo.sh

test: build
	ctest --preset default

test-sanitize: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

install: demo-programs
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)" --strip

# Measures hostdos beside DOSBox, Info-ZIP and cp (a benchmark, not a test): prints the table, writes
# build/bench/table.md and fails only on a ratio worse than tools/bench/table.tsv's by more than the
# two runs' spreads explain.
# BENCH_OPTIONS=--keep makes the new table the kept one and puts it in the README.
bench: build
	./tools/bench/bench.py $(BENCH_OPTIONS)

# The long runs: every kill point of every launch cycle, and every system-call point of every cycle
# with each power-cut model and each failing call.
soak: build
	ZANTOLIX_SOAK=1 ./build/bin/cycle_tests --gtest_filter='Cycles/KillSweep.*'
	ZANTOLIX_SOAK=1 ZANTOLIX_SWEEP_THREADS=$(JOBS) ./build/bin/cycle_tests --gtest_filter='Cycles/CallSweeps.*'

clean:
	rm -rf build build-sanitize build-fuzz
