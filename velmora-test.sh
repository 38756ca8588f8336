#!/bin/sh
# Installs what is missing, builds, and runs every test.
# VELMORA_SANITIZE=ON builds into build-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
ROOT="$(cd "$(dirname "$0")" && pwd)"
"$ROOT/tools/install-packages.sh"
if [ "${VELMORA_SANITIZE:-OFF}" = "ON" ]; then
    export VELMORA_BUILD_DIR="${VELMORA_BUILD_DIR:-$ROOT/build-sanitize}"
    "$ROOT/tools/build.sh" -DVELMORA_SANITIZE=ON -DVELMORA_BENCHMARKS=OFF
else
    "$ROOT/tools/build.sh"
fi
BUILD="${VELMORA_BUILD_DIR:-$ROOT/build}"
JOBS="$(nproc 2>/dev/null || echo 2)"
cd "$BUILD" && ctest --output-on-failure --timeout 300 -j "$JOBS"
