#!/usr/bin/env bash
# What scripts/deb-src-lines concludes from a table of package-source layouts, each in a folder of
# its own (the machine's apt configuration is never read or touched): one-line only, deb822 only,
# both, none, deb-src already there, and entries that are not Debian's archive or are switched off.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d /tmp/zing-sources.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failed=0
KEY=/usr/share/keyrings/debian-archive-keyring.gpg

# check NAME WANT_STATUS WANT_STDOUT [OPTION]: runs on $WORK/NAME, which the caller has filled.
check() {
    local name=$1 want_status=$2 want=$3 got status
    got=$("$ROOT/scripts/deb-src-lines" ${4:+"$4"} "$WORK/$name" 2>"$WORK/$name.err")
    status=$?
    if [ "$status" != "$want_status" ] || [ "$got" != "$want" ]; then
        echo "FAIL: $name: status $status (want $want_status)"
        diff <(echo "$want") <(echo "$got") | sed 's/^/    /'
        failed=1
    else
        printf '%-16s ok\n' "$name${4:+ $4}"
    fi
}
layout() { mkdir -p "$WORK/$1/sources.list.d"; }

layout one-line
cat >"$WORK/one-line/sources.list" <<'L'
# the installer's lines
deb http://mirror.example/debian/ bookworm main contrib
deb http://mirror.example/debian bookworm-updates main
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://security.example/debian-security bookworm-security main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://snap.example/archive/debian/20250520T000000Z bookworm main
L
check one-line 0 "Types: deb-src
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main contrib

Types: deb-src
URIs: http://snap.example/archive/debian/20250520T000000Z
Suites: bookworm
Components: main
Signed-By: $KEY"

layout deb822
cat >"$WORK/deb822/sources.list.d/debian.sources" <<L
Types: deb
# a comment inside the stanza
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: $KEY

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: $KEY
L
check deb822 0 "Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: $KEY"

# Both layouts name the same mirror; only the suites it serves are asked for, each once.
layout both
echo "deb http://deb.debian.org/debian bookworm main" >"$WORK/both/sources.list"
printf 'Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-backports\nComponents: main non-free-firmware\n' \
    >"$WORK/both/sources.list.d/debian.sources"
check both 0 "Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-backports
Components: main non-free-firmware"

layout none
check none 1 ""
grep -q "no Debian mirror" "$WORK/none.err" || { echo "FAIL: none: no message ($(cat "$WORK/none.err"))"; failed=1; }

# deb-src already there for every suite: nothing to add. One suite without: only that one.
layout present
printf 'deb http://deb.debian.org/debian bookworm main\ndeb-src http://deb.debian.org/debian bookworm main\n' \
    >"$WORK/present/sources.list"
check present 0 ""
layout partly
printf 'Types: deb deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\n\nTypes: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm-updates\nComponents: main\n' \
    >"$WORK/partly/sources.list.d/debian.sources"
check partly 0 "Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm-updates
Components: main"

# --deb: the same mirrors' binary entries, every suite, deb-src lines or not (a sysroot's sources).
check present 0 "Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main" --deb
check partly 0 "Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main" --deb

# Another vendor's archive, a switched-off stanza and the security archive alone are not mirrors to take sources from.
layout others
printf 'Types: deb\nURIs: https://deb.nodesource.example/node_20.x\nSuites: nodistro\nComponents: main\n\nTypes: deb\nURIs: http://old.example/debian\nSuites: bullseye\nComponents: main\nEnabled: no\n' \
    >"$WORK/others/sources.list.d/vendor.sources"
printf 'deb https://packages.vendor.example/apt cloud-sdk main\ndeb http://deb.debian.org/debian-security bookworm-security main\n' \
    >"$WORK/others/sources.list.d/vendor.list"
check others 1 ""

[ $failed = 0 ] && echo PASS
exit $failed
