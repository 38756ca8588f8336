#!/bin/sh
# Configures and builds Velmora in build/ (or $VELMORA_BUILD_DIR). Extra arguments go to cmake's configure step.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VELMORA_BUILD_DIR:-$ROOT/build}"
# Paths relative to the checkout, so a fresh clone reuses what an earlier one compiled; room for the plain and the
# sanitizer builds side by side.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"
if [ ! -f "$BUILD/build.ninja" ] || [ "$#" -gt 0 ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja "$@"
fi
cmake --build "$BUILD"
