#!/bin/sh
# Installs every Debian package that the build, the tests and the three
# programs need, in one apt-get call; does nothing when all are present.
set -e

PACKAGES="
build-essential cmake pkg-config make
libgtest-dev libgmock-dev libbenchmark-dev
libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
libegl-mesa0 libgl1-mesa-dri libgl-dev libegl-dev
libvorbis-dev libogg-dev
libpng-dev zlib1g-dev libjpeg-dev libtiff-dev libopenjp2-7-dev
libstb-dev
clang libclang-rt-14-dev llvm
libimgui-dev libgtk-3-dev libfontconfig-dev libcairo2-dev
fonts-dejavu-core fonts-liberation2
xvfb xauth
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get install -y --no-install-recommends $missing; then
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends $missing
fi
