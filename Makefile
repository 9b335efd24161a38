# The two commands that do everything on a fresh machine: `make demo` and `make test`.
JOBS ?= $(shell nproc)
# `make install PREFIX=/usr DESTDIR=/tmp/stage`: the GNU install directories under PREFIX.
PREFIX ?= /usr/local

.PHONY: deps build demo test test-sanitize install clean

deps:
	@./scripts/install-deps.sh

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

demo: build
	./scripts/run-demo.sh

test: build
	ctest --preset default

test-sanitize: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

clean:
	rm -rf build build-sanitize
