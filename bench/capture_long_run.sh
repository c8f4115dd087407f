#!/bin/bash
# A long capture costs what a short one does: peak resident memory and presents per second of
# zingorbals-capture over games played one after another (no output files, so nothing is drawn:
# the rules, the session and the sound's channels alone), at 20,000 and at
# 250,000 presents. The rate early is that of the whole short run; the rate late is that of the
# long run's last 20,000 presents (a run to 230,000 taken from one to 250,000). A second capture
# tool given (an older build, say) runs the same, interleaved, for comparison.
# Usage: bench/capture_long_run.sh [build/zingorbals-capture [other/zingorbals-capture]]
set -eu
CAPTURE=${1:-build/zingorbals-capture}
OTHER=${2:-}
SHORT=${LONG_RUN_SHORT:-20000}
LONG=${LONG_RUN_PRESENTS:-250000}
OUT=$(mktemp -d /tmp/zing-long-run.XXXXXX)
trap 'rm -rf "$OUT"' EXIT

# The intro ended at once, then for ever: Return every 200 presents (a new game once the last
# ended; nothing in play), the ship turning right and firing, with a thrust now and then.
awk -v long="$LONG" 'BEGIN {
    print "seed 7"; print "3 press Escape"
    for (t = 10; t < long; t += 200) {
        printf "%d down Return\n%d up Return\n", t, t + 3
        for (f = t + 20; f < t + 180; f += 40) {
            printf "%d down Right\n%d press Space\n%d press Space\n%d up Right\n", f, f + 5, f + 15, f + 25
            if (f % 200 < 40) printf "%d down Up\n%d up Up\n", f + 26, f + 36
        }
    }
}' >"$OUT/games.keys"

# Peak RSS (MB) of a capture to present $2.
peak() {
    /usr/bin/time -f '%M' -o "$OUT/rss" "$1" --quiet --script "$OUT/games.keys" --stop "$2" >/dev/null 2>"$OUT/err" ||
        { echo "$1 failed: $(cat "$OUT/err")" >&2; exit 1; }
    echo "$(($(cat "$OUT/rss") / 1024))"
}

# Presents a second of a capture to present $LONG, from its progress line (on a terminal, as
# `script` gives it, twice a second: presents done and their rate so far): from half the short
# run's presents to all of them, and over the long run's last $SHORT. A run too quick for that
# (nothing is drawn where nothing is kept: the rules alone) gives its whole run's rate for both.
rates() {
    local t0 t1
    t0=$(date +%s.%N)
    script -qefc "'$1' --script '$OUT/games.keys' --stop $LONG" /dev/null </dev/null 2>&1 | tr '\r' '\n' >"$OUT/progress"
    t1=$(date +%s.%N)
    awk -v short="$SHORT" -v whole="$(echo "$LONG / ($t1 - $t0)" | bc -l)" '
            / frames\/s / { k++; n[k] = $2; t[k] = $2 / $4 }
            END {
                for (i = 1; i <= k && n[i] < short / 2; i++) {}
                for (j = i + 1; j <= k && n[j] < short; j++) {}
                for (m = k - 1; m > 1 && n[k] - n[m] < short; m--) {}
                if (j > k || m < 1) { printf "%.0f %.0f\n", whole, whole; exit }
                printf "%.0f %.0f\n", (n[j] - n[i]) / (t[j] - t[i]), (n[k] - n[m]) / (t[k] - t[m])
            }' "$OUT/progress"
}

tools=("$CAPTURE")
[ -n "$OTHER" ] && tools+=("$OTHER")
declare -A short long rate
# Interleaved: each measure taken of every tool before the next, so all meet the same machine.
for t in "${tools[@]}"; do short[$t]=$(peak "$t" "$SHORT"); done
for t in "${tools[@]}"; do long[$t]=$(peak "$t" "$LONG"); done
for t in "${tools[@]}"; do rate[$t]=$(rates "$t"); done
for t in "${tools[@]}"; do
    set -- ${rate[$t]}
    echo "$t"
    printf '  peak RSS: %d MB at %d presents, %d MB at %d (%+d MB)\n' "${short[$t]}" "$SHORT" "${long[$t]}" "$LONG" \
           $((long[$t] - short[$t]))
    printf '  presents/s: %s around %d, %s over the last %d of %d (x%s)\n' "$1" "$SHORT" "$2" "$SHORT" "$LONG" \
           "$(echo "scale=2; $2 / $1" | bc 2>/dev/null || echo -)"
done
