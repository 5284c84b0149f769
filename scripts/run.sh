#!/usr/bin/env bash
# Sets up, builds and starts Velostep.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$(nproc)"
if [ -x build/velostep ]; then
  exec build/velostep "$@"
fi
echo "Velostep is built, but it has no role to start yet: the program itself comes with a later change." >&2
exit 1
