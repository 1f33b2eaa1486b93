# The commands of the README: `make demo`, `make check`, `make bench` and `make package`.
JOBS ?= $(shell nproc)
CHECK_DIR := build/check
RELEASE_DIR := build/release
PACKAGE_DIR := build/package

.PHONY: deps check bench demo package clean

deps:
	@scripts/install-deps.sh

check: deps
	cmake -S . -B $(CHECK_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKX_SANITIZE=ON
	cmake --build $(CHECK_DIR) -j $(JOBS)
	cd $(CHECK_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	@for b in $(RELEASE_DIR)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then QT_QPA_PLATFORM=offscreen "$$b" || exit 1; fi; done

demo: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target kxhost samples
	$(RELEASE_DIR)/host/kxhost $(RELEASE_DIR)/samples/sample.kxf

# The Debian package, from a release build of what it installs.
package: deps
	cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_TESTS=OFF -DKX_BENCH=OFF
	cmake --build $(PACKAGE_DIR) -j $(JOBS) --target package
	@ls $(PACKAGE_DIR)/*.deb

clean:
	rm -rf build
