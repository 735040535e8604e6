# Orvanne Notes: set-up, build, run and test.
SHELL := /bin/bash
.DEFAULT_GOAL := run

APT_PACKAGES := ca-certificates cmake g++ make pkg-config git \
	chromium xvfb xauth \
	libgtest-dev googletest \
	libwebkit2gtk-4.1-dev webkit2gtk-driver libgtk-3-dev \
	libsecret-1-dev gnome-keyring dbus dbus-x11 \
	nlohmann-json3-dev libbrotli-dev brotli \
	espeak-ng \
	poppler-utils xdotool

BUILD_DIR := build/desktop
WEB_DIST := packages/app/dist
STAMPS := .make
NODE_MIN_MAJOR := 20

.PHONY: run run-web test test-layers test-benches test-unit test-native test-e2e bench screenshots deps web desktop clean

deps: $(STAMPS)/apt $(STAMPS)/npm

# Debian packages: installs only what is missing.
$(STAMPS)/apt: Makefile
	@mkdir -p $(STAMPS)
	@missing=$$(for p in $(APT_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing Debian packages:" $$missing; \
		apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi
	@if ! command -v node >/dev/null || [ $$(node -p 'process.versions.node.split(".")[0]') -lt $(NODE_MIN_MAJOR) ]; then \
		echo "Node.js $(NODE_MIN_MAJOR) or later is needed; installing Debian's nodejs and npm"; \
		DEBIAN_FRONTEND=noninteractive apt-get install -y -qq nodejs npm; \
	fi
	@touch $@

$(STAMPS)/npm: package-lock.json packages/app/package.json package.json $(STAMPS)/apt
	@mkdir -p $(STAMPS)
	npm ci --no-audit --no-fund
	@touch $@

web: deps
	npm run build --silent -w packages/app

# The program embeds the web build, so the web app is built first.
desktop: web
	cmake -S apps/desktop -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD_DIR) -j$$(nproc)

run: web desktop
	@if [ -x $(BUILD_DIR)/shell/orvanne-notes ]; then \
		$(BUILD_DIR)/shell/orvanne-notes; \
	else \
		$(MAKE) --no-print-directory serve-web; \
	fi

run-web: web serve-web

serve-web:
	node scripts/server/main.js $(WEB_DIST)

test: web desktop test-layers test-benches test-unit test-native test-e2e

# The web application's layers: no import may run against them (scripts/check-layers.js says which).
test-layers:
	node scripts/check-layers.js
	node --test scripts/check-layers.test.js

# Every benchmark's imports resolve (linked, not run), so none rots unseen.
test-benches:
	node --experimental-vm-modules --no-warnings scripts/check-benches.js

test-unit:
	npm test --silent -w packages/app

test-native:
	cd $(BUILD_DIR) && ctest --output-on-failure

test-e2e:
	node --test --test-concurrency=3 tests/e2e/

BENCHES := startup typing import search mirror mirror-hostile editor editor-tools desktop sync local-writes ai history kanban card-editor pdf-gantt pdf-long opened-file dashboard graph

# Each benchmark prints its figures; none is a test.
bench: web desktop
	@for b in $(BENCHES); do echo "== $$b"; node bench/$$b.js || exit 1; done

# Pictures of every screen of the built page (make web first), to be looked at, not a test:
# make screenshots SHOTS=/some/folder DESKTOP=1
SHOTS ?= /tmp/orvanne-shots
screenshots:
	node scripts/screenshots.js $(SHOTS) $(if $(DESKTOP),--desktop)

clean:
	rm -rf build $(WEB_DIST) $(STAMPS)
