# Two commands do everything on a fresh Debian machine:
#   make demo   builds the plug-in and the command-line host and renders the demo
#   make test   builds everything and runs every test
# Run as root, missing Debian packages are installed with apt-get first.

BUILD ?= build
JOBS ?= $(shell nproc)
# Extra CMake options for the build tree, e.g. -DDROVANELLE_WERROR=ON (as CI does).
CMAKE_OPTIONS ?=
# zam-plugins and dpf-plugins-vst: third-party effects the tests run the tools on;
# jalv, jackd2 and x11-utils: the LV2 host the bundle's editor is tried in;
# parallel: the README's recipe for rendering over several machines;
# ardour: the real host the Ardour tests render through, headless (tests/ardour).
DEBIAN_PACKAGES := cmake ninja-build g++ make pkg-config libgtest-dev libgmock-dev \
  libbenchmark-dev libcairo2-dev libx11-dev libsndfile1-dev libsmf-dev xvfb xauth \
  lv2-dev sordi liblilv-dev lilv-utils zam-plugins dpf-plugins-vst jalv jackd2 x11-utils \
  nlohmann-json3-dev parallel ardour

# The hardening runs (.ci/hardening) also build with clang's libFuzzer.
HARDENING_PACKAGES := clang libclang-rt-dev

.PHONY: deps deps-hardening configure build demo docs test install bench-build bench editor-load clean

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

# The README's pictures of the editor at scales 1 and 2, taken by the build's
# own snapshot command.
docs: build
	$(BUILD)/tools/drovanelle render -o $(BUILD)/editor-picture.wav --program "Trance Groove" \
	  --editor-png docs/editor.png --quiet
	$(BUILD)/tools/drovanelle render -o $(BUILD)/editor-picture.wav --program "Trance Groove" \
	  --editor-png docs/editor@2x.png --editor-scale 2 --quiet

test: build
	xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

install: build
	cmake --install $(BUILD)

bench-build: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDROVANELLE_BUILD_TESTS=OFF -DDROVANELLE_BUILD_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)

bench: bench-build
	$(BUILD)-bench/bench/drovanelle_bench
	$(BUILD)-bench/bench/drovanelle_editor_bench

# The open editor's cost in a host-like process under a private Xvfb server.
editor-load: bench-build
	sh bench/editor_host_load.sh $(BUILD)-bench/bench/editor_host_load

clean:
	rm -rf $(BUILD) $(BUILD)-bench
