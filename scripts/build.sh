#!/bin/sh
# Configures and builds into build/ (extra CMake arguments are passed on).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SEMORA_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
