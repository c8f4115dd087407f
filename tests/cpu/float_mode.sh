#!/usr/bin/env bash
# This machine's build keeps the float mode that makes the game the same on every CPU: the flags on
# every compile line, no fused multiply-add in any object it compiled, and both the configure step
# and the sources' own check of FLT_EVAL_METHOD refusing x87 arithmetic.
#   tests/cpu/float_mode.sh SOURCE_DIR BUILD_DIR CXX OBJDUMP
set -u
src=$1 build=$2 cxx=$3 objdump=$4
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
. "$src/tests/cpu/float_checks.inc"

compile_lines "$build/compile_commands.json" -ffp-contract=off
mapfile -t objects < <(find "$build" -path "$build/CMakeFiles/CMakeScratch" -prune -o -name '*.o' -print)
no_fused "$objdump" "${objects[@]}"
case $(uname -m) in
  x86_64|i?86)
    fused_found "$objdump" "$cxx" -mfma -ffp-contract=fast
    eval_method_refused "$cxx" "$src" -mfpmath=387
    configure_refused "$src" -mfpmath=387 ;;
  aarch64) fused_found "$objdump" "$cxx" -ffp-contract=fast ;;
  *) echo "SKIP: no fused multiply-add of $(uname -m) to show the scan"; [ $status = 0 ] && exit 77 ;;
esac
exit $status
