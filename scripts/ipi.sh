#!/usr/bin/env bash
# Host instructions per emulated instruction of the two interpreters, counted by
# valgrind's callgrind on our own loops (roms/sh2_bench.sh2.s, roms/m68k_bench.m68k.s):
# each loop runs twice, for two lengths, so that the set-up cancels out of the
# difference. A step is one instruction, or a delayed branch together with its slot.
#
#   scripts/ipi.sh [BUILD_DIR]     (default build-test, the tests' build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="${1:-$root/build-test}"
if ! command -v valgrind >/dev/null; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq valgrind
fi
# The tool and the loops as the sources are now, in the build the tests use (a new
# build directory is configured as test.sh configures its own).
if [ ! -f "$dir/CMakeCache.txt" ]; then
  "$root/scripts/deps.sh"
  "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" --target run_image rom_sh2_bench rom_m68k_bench >/dev/null
short=${IPI_SHORT:-1000000}
long=${IPI_LONG:-5000000}

# Total host instructions of one run.
count() {
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>"$out" >/dev/null || {
    cat "$out" >&2
    rm -f "$out"
    return 1
  }
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out"
  rm -f "$out"
}

per_step() {
  local name=$1
  shift
  local a b
  a=$(count "$@" "$short")
  b=$(count "$@" "$long")
  awk -v a="$a" -v b="$b" -v s="$short" -v l="$long" -v n="$name" \
    'BEGIN { printf "%s: %.1f host instructions per emulated instruction\n", n, (b - a) / (l - s) }'
}

per_step "SH-2" "$dir/bench/run_image" sh2 "$dir/roms/sh2_bench.bin" 06000000
per_step "68000" "$dir/bench/run_image" m68k "$dir/roms/m68k_bench.bin"
