#!/usr/bin/env bash
# Builds torvane with its tests and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh"
dir="${TORVANE_TEST_BUILD:-$root/build-test}"
"$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
export QT_QPA_PLATFORM=offscreen
cd "$dir" && ctest --output-on-failure -j "$(nproc)" --timeout 300
