#!/usr/bin/env bash
# The programs built for another CPU (make arm64, make i386) against this machine's: the core and
# rules tests there, the attract run's state line, every 50th frame and its WAV equal to this
# machine's capture, a game recorded here by the desktop program replayed there to its live end,
# the float mode of that build, and its Debian package. arm64 runs under qemu-user (called by
# name: binfmt is not needed), i386 natively through the sysroot's own loader.
#   tests/cpu/cross.sh arm64|i386 CROSS_BUILD NATIVE_CAPTURE [NATIVE_PROGRAM]
# Prints the attract run's state line on that CPU. Without NATIVE_PROGRAM or a display the
# recording is made by nobody and that check fails. Exits 77 (skipped) without the cross build.
set -u
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
arch=$1 cross=$2 capture=$3 program=${4:-}
skip() { echo "SKIP: $*"; exit 77; }
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
. "$here/float_checks.inc"

sysroot=$cross/sysroot
[ -x "$cross/zingorbals-capture" ] && [ -d "$sysroot/usr" ] || skip "no $arch build in $cross (make $arch)"
case $arch in
  arm64)
    triplet=aarch64-linux-gnu multiarch=aarch64-linux-gnu float_flags=(-ffp-contract=off)
    qemu=$(command -v qemu-aarch64 || command -v qemu-aarch64-static) || skip "no qemu-aarch64 (scripts/install-deps arm64)"
    run() { "$qemu" -L "$sysroot" "$@"; }
    control_flags=(-ffp-contract=fast) ;;
  i386)
    triplet=i686-linux-gnu multiarch=i386-linux-gnu float_flags=(-ffp-contract=off -msse2 -mfpmath=sse)
    libs=$sysroot/lib/$multiarch:$sysroot/usr/lib/$multiarch:$sysroot/usr/lib/$multiarch/pulseaudio
    # Mesa's drivers and GLVND's list of them by the paths inside the sysroot.
    run() { LIBGL_DRIVERS_PATH=$sysroot/usr/lib/$multiarch/dri __EGL_VENDOR_LIBRARY_DIRS=$sysroot/usr/share/glvnd/egl_vendor.d \
            "$sysroot/lib/ld-linux.so.2" --library-path "$libs" "$@"; }
    control_flags=(-msse2 -mfpmath=sse -mfma -ffp-contract=fast) ;;
  *) echo "usage: tests/cpu/cross.sh arm64|i386 CROSS_BUILD NATIVE_CAPTURE [NATIVE_PROGRAM]" >&2; exit 2 ;;
esac
tmp=$(mktemp -d /tmp/zing-cpu.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
t0=$(date +%s)
took() { echo "$(( $(date +%s) - $1 )) s"; }

# The float mode of that build: the flags everywhere, no fused multiply-add in our objects or in
# the libvorbis built for it, and the scan able to find one. On 32-bit x86, x87 arithmetic refused.
compile_lines "$cross/compile_commands.json" "${float_flags[@]}"
mapfile -t objects < <(find "$cross" -path "$sysroot" -prune -o -path "$cross/CMakeFiles/CMakeScratch" -prune -o \
                       -name '*.o' -print)
no_fused "$triplet-objdump" "${objects[@]}" "$cross"/deps/prefix/lib/libvorbis*.a
fused_found "$triplet-objdump" "$triplet-g++" "${control_flags[@]}"
[ "$arch" = i386 ] && eval_method_refused "$triplet-g++" "$src"

# The core and rules tests, each program whole.
for t in core_tests rules_tests; do
  t1=$(date +%s)
  if run "$cross/tests/$t" --gtest_brief=1 >"$tmp/$t.log" 2>&1; then
    echo "ok   $arch $t: $(grep -o '[0-9]* tests\? from' "$tmp/$t.log" | head -1 | cut -d' ' -f1) passed in $(took "$t1")"
  else
    fail "$arch $t: $(grep -E 'FAILED|rror' "$tmp/$t.log" | head -5 | paste -sd';')"
  fi
done

# The attract run: the state line, every 50th present and the WAV, against this machine's capture.
frames=$(seq -s, 50 50 11450)
attract=(--quiet --seed 2 --script "$src/scripts/attract.keys" --frames "$frames")
want=$(ZINGORBALS_STATE_LINE=1 "$capture" "${attract[@]}" --out "$tmp/native" --wav "$tmp/native.wav") ||
  fail "this machine's capture ended with status $?"
t1=$(date +%s)
got=$(ZINGORBALS_STATE_LINE=1 run "$cross/zingorbals-capture" "${attract[@]}" --out "$tmp/$arch" --wav "$tmp/$arch.wav") ||
  fail "the $arch capture ended with status $?"
echo "$arch attract: $got"
[ -n "$want" ] && [ "$got" = "$want" ] && echo "ok   the $arch attract run ends as this machine's ($(took "$t1") for its capture)" ||
  fail "the $arch attract run ends in \"$got\", this machine's in \"$want\""
same=0 differ=()
for f in "$tmp/native"/frame_*.png; do
  cmp -s "$f" "$tmp/$arch/${f##*/}" && same=$((same + 1)) || differ+=("${f##*/}")
done
[ ${#differ[@]} = 0 ] && [ $same = 229 ] && echo "ok   $same of 229 sampled frames are this machine's" ||
  fail "$same of 229 sampled frames alike; differing: ${differ[*]:0:5}"
if [ -s "$tmp/native.wav" ] && cmp -s "$tmp/native.wav" "$tmp/$arch.wav"; then
  echo "ok   the WAV is this machine's to the byte ($(stat -c %s "$tmp/native.wav") bytes)"
else
  # How far apart, for the message: stereo frames that differ and by how much at most.
  fail "the $arch WAV differs: $(python3 - "$tmp/native.wav" "$tmp/$arch.wav" <<'PY'
import sys
a, b = (open(p, "rb").read()[44:] for p in sys.argv[1:3])
n = min(len(a), len(b)) // 4 * 4
d = [abs(int.from_bytes(a[i:i + 2], "little", signed=True) - int.from_bytes(b[i:i + 2], "little", signed=True))
     for i in range(0, n, 2)]
frames = sum(1 for i in range(0, len(d), 2) if d[i] or d[i + 1])
print(f"{frames} stereo frames, by at most {max(d, default=0)}; lengths {len(a)} and {len(b)}")
PY
)"
fi

# A game recorded here by the desktop program under the virtual display, replayed by that CPU's
# capture tool to the state the live game ended in.
if [ -n "$program" ] && [ -n "${DISPLAY:-}" ]; then
  live=$(bash "$src/tests/web/record_desktop.sh" "$program" "$tmp/live.keys" 2>"$tmp/live.err" | tail -1)
  replayed=$(ZINGORBALS_STATE_LINE=1 run "$cross/zingorbals-capture" --quiet --script "$tmp/live.keys" 2>&1)
  [ -n "$live" ] && [ "$replayed" = "$live" ] && echo "ok   a game recorded here replays on $arch to: $live" ||
    fail "a game recorded here (live: \"$live\"; $(head -2 "$tmp/live.err" | paste -sd' ')) replays on $arch to \"$replayed\""
else
  fail "no program or no DISPLAY to record a game here (run under scripts/with-display with NATIVE_PROGRAM)"
fi

# The package a user of that CPU installs.
deb=$(ls "$cross"/zingorbals_*_"$arch".deb 2>/dev/null | head -1)
if [ -n "$deb" ]; then
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] && echo "ok   ${deb##*/}: Architecture: $arch" ||
    fail "${deb##*/} says Architecture: $(dpkg-deb -f "$deb" Architecture)"
  dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>= ' && echo "ok   it depends on $(dpkg-deb -f "$deb" Depends)" ||
    fail "its Depends names no versioned libc6: $(dpkg-deb -f "$deb" Depends)"
  dpkg-deb -x "$deb" "$tmp/deb"
  file -L "$tmp/deb/usr/games/zingorbals" | grep -Eq "$(case $arch in arm64) echo aarch64 ;; i386) echo '(80386|i386)' ;; esac).*stripped" &&
    ! file -L "$tmp/deb/usr/games/zingorbals" | grep -q "not stripped" && echo "ok   its programs are $arch's, stripped" ||
    fail "its program: $(file -L "$tmp/deb/usr/games/zingorbals")"
  if command -v lintian >/dev/null; then
    # Errors fail, as for this machine's package; warnings are shown (none on Debian 12).
    lint=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>/dev/null) &&
      echo "ok   lintian finds no error${lint:+ (it says: $(paste -sd' ' <<<"$lint"))}" || fail "lintian: $lint"
  else
    fail "no lintian (scripts/install-deps test)"
  fi
else
  fail "no zingorbals_*_$arch.deb in $cross (make $arch)"
fi
echo "$arch: $(took "$t0") in all"
exit $status
