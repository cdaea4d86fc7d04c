# The two commands: `make run` and `make test`. Both set up what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup web build run test clean

setup:
	bash scripts/setup.sh

web: setup
	npm run --silent web:build

# The desktop shell embeds web/dist, so the frontend is built first.
build: web
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

run: build
	bash scripts/run.sh

test: build
	bash scripts/test.sh

clean:
	rm -rf $(BUILD) web/dist
