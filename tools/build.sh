#!/bin/sh
# Configures and builds Velmora in build/ (or $VELMORA_BUILD_DIR). Extra arguments go to cmake's configure step.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VELMORA_BUILD_DIR:-$ROOT/build}"
if [ ! -f "$BUILD/build.ninja" ] || [ "$#" -gt 0 ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja "$@"
fi
cmake --build "$BUILD"
