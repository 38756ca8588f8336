#!/bin/sh
# Installs the Debian packages Velmora needs to build, run and test, when any is missing.
set -eu
PACKAGES="qt6-base-dev libsqlite3-dev libx11-dev libxtst-dev libcurl4-openssl-dev libssl-dev libcanberra-dev
xvfb xdotool xclip openbox x11-utils xterm fonts-dejavu-core poppler-utils python3-aiosmtpd sqlite3 ccache ninja-build cmake g++ pkg-config
libgtest-dev libgmock-dev libbenchmark-dev strace
libatspi2.0-dev at-spi2-core dbus-daemon dbus-bin"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing:$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
