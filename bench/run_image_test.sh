#!/usr/bin/env bash
# The run_image tool: exact step counts on both processors, the same registers on every
# run, and one line with a non-zero exit for each kind of bad input.
#   run_image_test.sh RUN_IMAGE ROM_DIR
set -uo pipefail
tool=$1
roms=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() {  # check NAME CONDITION-RESULT
  if [ "$2" -ne 0 ]; then
    echo "FAILED: $1"
    fail=1
  fi
}

# A run: exit 0, the count line first, then the processor's register dump.
out=$("$tool" sh2 "$roms/sh2_bench.bin" 06000000 1000); rc=$?
check "sh2 runs" $rc
echo "$out" | head -1 | grep -Eq '^instructions=1000 seconds=[0-9]+\.[0-9]+$'; check "sh2 count line" $?
echo "$out" | grep -q '^R0  =' ; check "sh2 register dump" $?
again=$("$tool" sh2 "$roms/sh2_bench.bin" 06000000 1000)
[ "$(echo "$out" | tail -n +2)" = "$(echo "$again" | tail -n +2)" ]; check "sh2 same registers twice" $?

out=$("$tool" m68k "$roms/m68k_bench.bin" 1000); rc=$?
check "m68k runs" $rc
echo "$out" | head -1 | grep -Eq '^instructions=1000 seconds=[0-9]+\.[0-9]+$'; check "m68k count line" $?
echo "$out" | grep -q '^D0  =' ; check "m68k register dump" $?
again=$("$tool" m68k "$roms/m68k_bench.bin" 1000)
[ "$(echo "$out" | tail -n +2)" = "$(echo "$again" | tail -n +2)" ]; check "m68k same registers twice" $?

# A program that stops the processor first: the steps it made. An illegal code ends
# the 68000's run after its own step.
printf '\x00\x00\x80\x00\x00\x00\x00\x08\x70\x01\x4a\xfc\x72\x02' >"$tmp/illegal.bin"
out=$("$tool" m68k "$tmp/illegal.bin" 1000000); rc=$?
[ "$rc" -eq 1 ]; check "m68k stopped early exits 1" $?
echo "$out" | head -1 | grep -Eq '^instructions=2 seconds='; check "m68k stopped early counts its steps" $?
echo "$out" | grep -q '^D0  =00000001 D1  =00000000'; check "m68k stopped early registers" $?

# Bad input: usage (exit 2) or one line naming the fault (exit 1), nothing on stdout.
bad() {  # bad NAME EXPECTED-EXIT PATTERN ARGS...
  local name=$1 want=$2 pattern=$3
  shift 3
  local o e rc
  o=$("$tool" "$@" 2>"$tmp/err"); rc=$?
  e=$(cat "$tmp/err")
  [ "$rc" -eq "$want" ] && [ -z "$o" ] && echo "$e" | grep -q -- "$pattern"
  check "$name" $?
}
head -c 600000 /dev/zero >"$tmp/big.bin"
: >"$tmp/empty.bin"
bad "no arguments" 2 "usage: run_image"
bad "unknown processor" 2 "usage: run_image" z80 "$roms/sh2_bench.bin" 10
bad "address not hex" 2 "usage: run_image" sh2 "$roms/sh2_bench.bin" 6000000g 10
bad "negative count" 2 "usage: run_image" m68k "$roms/m68k_bench.bin" -5
bad "missing image" 1 "$tmp/none.bin cannot be opened" sh2 "$tmp/none.bin" 06000000 10
bad "empty image" 1 "empty image" m68k "$tmp/empty.bin" 10
bad "image beyond sound RAM" 1 "larger than sound RAM" m68k "$tmp/big.bin" 10
exit $fail
