#!/usr/bin/env bash
# Sets up, builds and starts Velostep.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
# Only the program itself: the tests and benchmarks are built by scripts/test.sh.
cmake --build build -j "$(nproc)" --target velostep
exec build/velostep "$@"
