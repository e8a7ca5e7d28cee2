#!/usr/bin/env bash
# The Debian package of a finished build: made with cpack in the build folder
# (no other build is configured), checked with lintian (no error, no
# warning), installed with apt-get on this machine, its programs and manual
# page used, and removed again. Needs root.
#
#   scripts/deb-check.sh [BUILD]        (default ./build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"

fail() {
  echo "deb check: $*" >&2
  exit 1
}

echo "== cpack -G DEB in $build"
rm -f "$build"/tarvo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/tarvo_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single tarvo_*.deb"
deb="${debs[0]}"
echo "  $(basename "$deb"): $(stat -c %s "$deb") bytes"
depends="$(dpkg-deb --field "$deb" Depends)"
echo "  Depends: $depends"
grep -q 'libc6' <<<"$depends" || fail "the library dependencies were not filled in"
contents="$(dpkg-deb --contents "$deb" | awk '{print $6}')"
for f in ./usr/bin/tarvo ./usr/bin/tarvo-pack ./usr/share/man/man8/tarvo.8.gz \
  ./usr/share/man/man1/tarvo-pack.1.gz ./usr/share/applications/tarvo.desktop \
  ./usr/share/pixmaps/tarvo.xpm ./usr/share/polkit-1/actions/org.tarvo.tarvo.policy \
  ./usr/share/doc/tarvo/copyright ./usr/share/doc/tarvo/changelog.gz; do
  grep -qx "$f" <<<"$contents" || fail "$f is not in the package"
done
grep -q 'pkexec' <<<"$depends" || fail "pkexec, which the desktop entry uses, is not a dependency"

echo "== lintian -EvIL +pedantic"
# Every tag is shown; an error or a warning fails the check.
lintian -EvIL +pedantic --fail-on error,warning "$deb" || fail "lintian found errors or warnings"

echo "== apt-get install"
export DEBIAN_FRONTEND=noninteractive
# apt-get wants a path, not a bare file name, to install a local package.
apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
trap 'apt-get remove -y -qq tarvo >/dev/null 2>&1 || true' EXIT
# The installed program by its path: another tarvo may come first on PATH.
tarvo=/usr/bin/tarvo
[ -x "$tarvo" ] || fail "$tarvo is not installed"

echo "== tarvo --version"
"$tarvo" --version
echo "== tarvo --list --json"
set +e
list="$("$tarvo" --list --json)"
status=$?
set -e
echo "$list"
# Without an optical drive the list is empty; without rights the program
# says so with its own status.
case $status in
  0) grep -q '"drives": \[' <<<"$list" || fail "no drive list in the JSON" ;;
  5) grep -q '"access_denied": "' <<<"$list" || fail "status 5 without the missing right" ;;
  *) fail "tarvo --list --json exited with $status" ;;
esac
grep -q '^  "package": {' <<<"$list" || fail "no package in the JSON"
echo "== tarvo -V"
[ "$("$tarvo" -V)" = "$("$tarvo" --version)" ] || fail "-V does not print what --version prints"
echo "== tarvo --update"
# The program as built carries no firmware: refused before any drive is
# scanned. A copy with the example package (tarvo-pack is in the package too)
# finds no drive it may update on this machine, and without a terminal it
# needs --yes before it scans at all.
set +e
"$tarvo" --update --yes </dev/null >/dev/null 2>"$build/deb-update.err"
status=$?
set -e
[ $status = 3 ] || fail "tarvo --update without firmware exited with $status"
grep -q 'No F/W in executable !' "$build/deb-update.err" || fail "no word of the missing firmware"
example="$(mktemp -d)"
trap 'rm -rf "$example"; apt-get remove -y -qq tarvo >/dev/null 2>&1 || true' EXIT
bash "$root/examples/make-example.sh" "$example" >/dev/null
/usr/bin/tarvo-pack write "$tarvo" "$example/package.json" "$example/tarvo" >/dev/null
set +e
"$example/tarvo" --update --yes --json </dev/null >"$example/result.json" 2>"$example/err.txt"
status=$?
set -e
cat "$example/err.txt"
# 4: no drive to update; 5: a drive, but no rights to open it.
case $status in
  4 | 5) grep -q '"format_version": 1' "$example/result.json" || fail "no JSON result" ;;
  *) fail "tarvo --update --yes with no drive to update exited with $status" ;;
esac
set +e
"$example/tarvo" --update </dev/null >/dev/null 2>"$example/err.txt"
status=$?
set -e
[ $status = 2 ] || fail "tarvo --update without a terminal and without --yes exited with $status"
grep -q -- '--update needs --yes' "$example/err.txt" || fail "no word of --yes"
echo "  no drive: status 4; no terminal and no --yes: status 2"

echo "== man -w tarvo"
man -w tarvo
[ "$(man -w tarvo)" = /usr/share/man/man8/tarvo.8.gz ] || fail "the manual page is not found"
[ "$(man -w tarvo-pack)" = /usr/share/man/man1/tarvo-pack.1.gz ] || fail "no tarvo-pack(1)"
grep -qx 'Exec=pkexec /usr/bin/tarvo' /usr/share/applications/tarvo.desktop \
  || fail "the desktop entry does not start /usr/bin/tarvo through pkexec"

echo "== apt-get remove"
apt-get remove -y -qq tarvo >/dev/null
rm -rf "$example"
trap - EXIT
[ ! -e /usr/bin/tarvo ] || fail "tarvo is still installed"
echo "deb check: passed"
