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
echo "== man -w tarvo"
man -w tarvo
[ "$(man -w tarvo)" = /usr/share/man/man8/tarvo.8.gz ] || fail "the manual page is not found"
[ "$(man -w tarvo-pack)" = /usr/share/man/man1/tarvo-pack.1.gz ] || fail "no tarvo-pack(1)"
grep -qx 'Exec=pkexec /usr/bin/tarvo' /usr/share/applications/tarvo.desktop \
  || fail "the desktop entry does not start /usr/bin/tarvo through pkexec"

echo "== apt-get remove"
apt-get remove -y -qq tarvo >/dev/null
trap - EXIT
[ ! -e /usr/bin/tarvo ] || fail "tarvo is still installed"
echo "deb check: passed"
