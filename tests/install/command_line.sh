#!/usr/bin/env bash
# The command lines that are answered before any device starts, run with no display and no sound
# server: status, standard output and standard error.
. "$(dirname "$0")/common.inc"

# A file with nothing to replay.
: >"$OUT/empty.keys"
# Names --record must not write through: a file that is not a recording, links to it and to nothing.
echo "my notes" >"$OUT/notes.txt"
ln -s "$OUT/notes.txt" "$OUT/notes.keys"
ln -s "$OUT/gone.keys" "$OUT/dangling.keys"

# program | arguments | status | standard output's first line | standard error (whole)
cases=(
  "$PROGRAM|--help|0|usage: zingorbals [--help] [--version]|"
  "$PROGRAM|-h|0|usage: zingorbals [--help] [--version]|"
  "$PROGRAM|--version|0|zingorbals $VERSION|"
  "$PROGRAM|--frobnicate|2||zingorbals: unknown option '--frobnicate' (try 'zingorbals --help')"
  "$PROGRAM|-x|2||zingorbals: unknown option '-x' (try 'zingorbals --help')"
  "$PROGRAM|level3|2||zingorbals: unexpected argument 'level3' (try 'zingorbals --help')"
  "$PROGRAM|-|2||zingorbals: unexpected argument '-' (try 'zingorbals --help')"
  "$PROGRAM|--frobnicate --version|0|zingorbals $VERSION|"
  "$PROGRAM|--version --help|0|zingorbals $VERSION|"
  "$PROGRAM|--help extra|0|usage: zingorbals [--help] [--version]|"
  "$PROGRAM|--record /dev/full|2||zingorbals: cannot write the recording /dev/full: not a regular file"
  "$PROGRAM|--replay $OUT/empty.keys|2||zingorbals: $OUT/empty.keys holds no events and no answer: nothing to replay"
  "$PROGRAM|--record $OUT/notes.txt|2||zingorbals: cannot write the recording $OUT/notes.txt: a file that is not a recording (it does not begin with zingorbals-keys), left as it is"
  "$PROGRAM|--record $OUT/notes.keys|2||zingorbals: cannot write the recording $OUT/notes.keys: a link to a file that is not a recording (it does not begin with zingorbals-keys), left as it is"
  "$PROGRAM|--record $OUT/dangling.keys|2||zingorbals: cannot write the recording $OUT/dangling.keys: a link to a file that does not exist, left as it is"
  "$CAPTURE|--version|0|zingorbals-capture $VERSION|"
  "$CAPTURE|--help|0|usage: zingorbals-capture [options]|"
)

# No display, no sound server, no runtime directory: only what --help and --version may need.
clean_env=(env -i PATH=/usr/bin:/bin HOME="$OUT" LANG=C.UTF-8)

for c in "${cases[@]}"; do
    IFS='|' read -r prog args want_status want_out want_err <<<"$c"
    status=0
    # shellcheck disable=SC2086
    "${clean_env[@]}" timeout 10 "$prog" $args >"$OUT/out" 2>"$OUT/err" </dev/null || status=$?
    name="${prog##*/} $args"
    [ "$status" = "$want_status" ] || fail "$name: status $status, not $want_status (stderr: $(cat "$OUT/err"))"
    if [ -n "$want_out" ]; then
        [ "$(head -1 "$OUT/out")" = "$want_out" ] || fail "$name: stdout begins '$(head -1 "$OUT/out")'"
    else
        [ ! -s "$OUT/out" ] || fail "$name: stdout not empty: $(cat "$OUT/out")"
    fi
    [ "$(cat "$OUT/err")" = "$want_err" ] || fail "$name: stderr '$(cat "$OUT/err")', not '$want_err'"
    echo "ok: $name -> $status"
done

# A recording of nothing but the answer Cancel is said to end at the question, not to run until
# Escape (here it ends sooner still, at the missing display).
printf 'zingorbals-keys 1\nanswer cancel\n' >"$OUT/cancel.keys"
"${clean_env[@]}" timeout 10 "$PROGRAM" --replay "$OUT/cancel.keys" >"$OUT/out" 2>"$OUT/err" </dev/null || true
[ "$(head -1 "$OUT/err")" = "zingorbals: $OUT/cancel.keys holds no events and the answer Cancel: the program ends at the question" ] ||
    fail "--replay of the answer Cancel alone said: $(cat "$OUT/err")"

[ "$(cat "$OUT/notes.txt")" = "my notes" ] && [ "$(readlink "$OUT/dangling.keys")" = "$OUT/gone.keys" ] &&
    [ ! -e "$OUT/gone.keys" ] && ! ls "$OUT" | grep -q '\.part-' || fail "a refused --record touched something: $(ls -l "$OUT")"

# A bad option of the capture tool: status 2 and a message naming it.
status=0
"${clean_env[@]}" timeout 10 "$CAPTURE" --frobnicate >"$OUT/out" 2>"$OUT/err" </dev/null || status=$?
[ "$status" = 2 ] || fail "zingorbals-capture --frobnicate: status $status"
grep -q "unknown option --frobnicate" "$OUT/err" || fail "zingorbals-capture --frobnicate: $(cat "$OUT/err")"
echo "PASS"
