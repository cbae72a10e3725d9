# The two set-up commands of the README.
JOBS ?= $(shell nproc)

.PHONY: run test deps release sanitize

deps:
	./scripts/install-deps

release: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS)

run: release
	./build/release/trellisoria

sanitize: deps
	cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRELLISORIA_SANITIZE=ON
	cmake --build build/sanitize -j $(JOBS)

test: sanitize
	./scripts/check-layers
	cd build/sanitize && ctest --output-on-failure -j $(JOBS)
