# The two commands that do everything on a fresh machine: `make demo` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps build demo test test-sanitize clean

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

clean:
	rm -rf build build-sanitize
