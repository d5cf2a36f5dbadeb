# Two commands do everything on a fresh Debian machine:
#   make demo   builds the plug-in and the command-line host and renders the demo
#   make test   builds everything and runs every test
# Run as root, missing Debian packages are installed with apt-get first.

BUILD ?= build
JOBS ?= $(shell nproc)
# Extra CMake options for the build tree, e.g. -DDROVANELLE_WERROR=ON (as CI does).
CMAKE_OPTIONS ?=
# zam-plugins and dpf-plugins-vst: third-party effects the tests run the tools on.
DEBIAN_PACKAGES := cmake ninja-build g++ make pkg-config libgtest-dev libgmock-dev \
  libbenchmark-dev libcairo2-dev libx11-dev libsndfile1-dev libsmf-dev xvfb xauth \
  zam-plugins dpf-plugins-vst

# The hardening runs (.ci/hardening) also build with clang's libFuzzer.
HARDENING_PACKAGES := clang libclang-rt-dev

.PHONY: deps deps-hardening configure build demo docs test install bench clean

deps deps-hardening:
	@missing=$$(for p in $(DEBIAN_PACKAGES) $(if $(filter deps-hardening,$@),$(HARDENING_PACKAGES)); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing Debian packages:$$(echo $$missing | sed 's/^/ /')"; \
	    echo "Install them (sudo apt-get install $$missing) or run make as root."; exit 1; \
	  fi; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_OPTIONS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	$(BUILD)/tools/drovanelle render -o demo.wav --program "Trance Groove" --editor-png demo-editor.png

# The README's picture of the editor, taken by the build's own snapshot command.
docs: build
	$(BUILD)/tools/drovanelle render -o $(BUILD)/editor-picture.wav --program "Trance Groove" \
	  --editor-png docs/editor.png --quiet

test: build
	xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

install: build
	cmake --install $(BUILD)

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDROVANELLE_BUILD_TESTS=OFF -DDROVANELLE_BUILD_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	$(BUILD)-bench/bench/drovanelle_bench

clean:
	rm -rf $(BUILD) $(BUILD)-bench
