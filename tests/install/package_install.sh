#!/usr/bin/env bash
# The package as a user meets it: installed with apt, the game on PATH and in the menu, then purged
# without a trace. Changes the system, so it runs only as root (CI's throwaway machine), and never
# when zingorbals is already installed.
. "$(dirname "$0")/common.inc"
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
if dpkg-query -W -f='${Status}' zingorbals 2>/dev/null | grep -q "ok installed"; then
    skip "zingorbals is already installed here: not touching it"
fi
deb=$BUILD/install-test/zingorbals_${VERSION}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no package: package.sh makes it"
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y "$@"; }

removed=0
cleanup() { [ "$removed" = 1 ] || apt_get purge zingorbals >/dev/null 2>&1; rm -rf "$OUT"; }
trap cleanup EXIT

cp "$deb" "$OUT/"   # apt reads local packages as the _apt user: not from a private build tree
chmod 755 "$OUT"
apt_get install --no-install-recommends "$OUT/${deb##*/}" >"$OUT/apt.log" 2>&1 ||
    fail "apt-get install: $(tail -20 "$OUT/apt.log")"
dpkg -L zingorbals | LC_ALL=C sort >"$OUT/listed"

# Debian's PATH for users holds /usr/games.
got=$(env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games HOME="$OUT" \
      sh -c 'command -v zingorbals && zingorbals --version') || fail "zingorbals --version from PATH failed"
[ "$got" = "/usr/games/zingorbals
zingorbals $VERSION" ] || fail "from PATH: $got"
[ -f /usr/share/applications/zingorbals.desktop ] || fail "no menu entry"
desktop-file-validate /usr/share/applications/zingorbals.desktop || fail "installed menu entry"
[ -f /usr/share/icons/hicolor/48x48/apps/zingorbals.png ] || fail "no icon"
man -w 6 zingorbals >/dev/null 2>&1 || [ ! -x /usr/bin/man ] || fail "man cannot find zingorbals(6)"

apt_get purge zingorbals >"$OUT/apt.log" 2>&1 || fail "apt-get purge: $(tail -20 "$OUT/apt.log")"
removed=1
dpkg-query -W -f='${Status}' zingorbals 2>/dev/null | grep -q "ok installed" && fail "still installed after purge"
while read -r path; do
    [ -d "$path" ] && continue
    [ ! -e "$path" ] || fail "left behind: $path"
done <"$OUT/listed"
command -v zingorbals >/dev/null && fail "zingorbals still on PATH"
echo "PASS"
