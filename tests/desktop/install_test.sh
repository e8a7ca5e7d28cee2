#!/usr/bin/env bash
# cmake --install puts the program, the packaging tool and the desktop entry
# with its icon in place, and the installed program needs no FLTK library.
#
#   install_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build="$1"
prefix="$2/prefix"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in bin/tarvo bin/tarvo-pack share/applications/tarvo.desktop share/pixmaps/tarvo.xpm; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/tarvo" ] || fail "bin/tarvo is not executable"
entry="$prefix/share/applications/tarvo.desktop"
grep -qx 'Type=Application' "$entry" || fail "the desktop entry is no application"
grep -qx 'Exec=tarvo' "$entry" || fail "the desktop entry does not start tarvo"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -e "$prefix/share/pixmaps/$icon.xpm" ] || fail "the entry's icon $icon is not installed"
head -c 9 "$prefix/share/pixmaps/$icon.xpm" | grep -q 'XPM' || fail "the icon is no XPM"
if command -v ldd >/dev/null && ldd "$prefix/bin/tarvo" | grep -qi 'libfltk'; then
  fail "the installed program needs a shared FLTK library"
fi
echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
