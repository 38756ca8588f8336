#!/bin/sh
# Installs what is missing, builds, and starts Velmora on a data folder of its own.
# Usage: ./velmora-start.sh [data-folder]     (default: ~/.local/share/velmora)
set -eu
ROOT="$(cd "$(dirname "$0")" && pwd)"
DATA="${1:-$HOME/.local/share/velmora}"
"$ROOT/tools/install-packages.sh"
"$ROOT/tools/build.sh"
mkdir -p "$DATA"
exec "${VELMORA_BUILD_DIR:-$ROOT/build}/src/qv" "PATH=$DATA"
