#!/usr/bin/env bash
# Builds torvane and runs it with the sample ini file and our own boot program.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh"
# Only the program and our boot program: the tests and benchmarks are test.sh's.
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release -DTORVANE_TESTS=OFF -DTORVANE_BENCH=OFF
run="$root/build/run"
mkdir -p "$run"
cp "$root/build/src/torvane" "$run/torvane"
[ -f "$run/torvane.ini" ] || cp "$root/torvane.ini" "$run/torvane.ini"
for rom in "$root"/build/roms/*.bin; do [ -e "$rom" ] && cp "$rom" "$run/"; done
exec "$run/torvane"
