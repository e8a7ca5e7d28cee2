#!/usr/bin/env bash
# cmake --install puts the program, the packaging tool, their manual pages
# (tarvo in section 8, tarvo-pack in section 1, compressed), the desktop entry
# with its icon, the polkit action, the licence and the change log in place;
# the entry starts the installed program through pkexec, and the installed
# program needs no FLTK library.
#
#   install_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build="$1"
prefix="$2/prefix"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in bin/tarvo bin/tarvo-pack share/applications/tarvo.desktop share/pixmaps/tarvo.xpm \
  share/man/man8/tarvo.8.gz share/man/man1/tarvo-pack.1.gz \
  share/polkit-1/actions/org.tarvo.tarvo.policy share/doc/tarvo/copyright \
  share/doc/tarvo/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/tarvo" ] || fail "bin/tarvo is not executable"
entry="$prefix/share/applications/tarvo.desktop"
grep -qx 'Type=Application' "$entry" || fail "the desktop entry is no application"
grep -qx "Exec=pkexec $prefix/bin/tarvo" "$entry" || fail "the desktop entry does not start tarvo through pkexec"
policy="$prefix/share/polkit-1/actions/org.tarvo.tarvo.policy"
grep -q "<annotate key=\"org.freedesktop.policykit.exec.path\">$prefix/bin/tarvo</annotate>" "$policy" \
  || fail "the polkit action does not name the installed program"
grep -q '<annotate key="org.freedesktop.policykit.exec.allow_gui">true</annotate>' "$policy" \
  || fail "the polkit action does not let the window reach the display"
grep -q '<allow_active>auth_admin</allow_active>' "$policy" || fail "the polkit action asks no password"
if command -v xmllint >/dev/null; then
  xmllint --noout "$policy" || fail "the polkit action is no well-formed XML"
fi
if command -v man >/dev/null; then
  for page in man8/tarvo.8 man1/tarvo-pack.1; do
    name="$(basename "$page")"
    MANWIDTH=80 man -l "$prefix/share/man/$page.gz" >/dev/null 2>"$2/man-$name.err" \
      || fail "man cannot format $name"
    if grep -q 'warning' "$2/man-$name.err"; then cat "$2/man-$name.err"; fail "$name has warnings"; fi
  done
fi
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -e "$prefix/share/pixmaps/$icon.xpm" ] || fail "the entry's icon $icon is not installed"
head -c 9 "$prefix/share/pixmaps/$icon.xpm" | grep -q 'XPM' || fail "the icon is no XPM"
if command -v ldd >/dev/null && ldd "$prefix/bin/tarvo" | grep -qi 'libfltk'; then
  fail "the installed program needs a shared FLTK library"
fi
echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
