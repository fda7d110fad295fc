#!/usr/bin/env bash
# Installs, with apt-get, whatever the build needs and this machine lacks (xvfb: an X
# server of the tests' own, which one test takes away from the running program).
set -euo pipefail
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in cmake ninja-build g++ ccache pkg-config qt6-base-dev libgl-dev libgtest-dev \
         libbenchmark-dev binutils-sh4-linux-gnu binutils-m68k-linux-gnu libcdio-dev \
         xvfb; do
  have_pkg "$p" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi
