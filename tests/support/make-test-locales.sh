#!/bin/sh
# Generates the locales the collation tests run under into OUT (the form
# LOCPATH reads) when the system has not installed them. It needs localedef
# and the locale sources of Debian's package locales; without them it makes
# nothing and those tests skip, saying why.
#   make-test-locales.sh OUT
out=${1:?usage: make-test-locales.sh OUT}
mkdir -p "$out"
for name in en_US.UTF-8; do
  base=${name%%.*}
  if locale -a 2>/dev/null | grep -qix "$base.utf8"; then continue; fi
  [ -f "$out/$name/LC_COLLATE" ] && continue
  if ! command -v localedef >/dev/null 2>&1; then
    echo "localedef is missing: $name not generated"
    continue
  fi
  # localedef exits with 1 on mere warnings; the file it writes decides.
  localedef -i "$base" -f UTF-8 "$out/$name" >/dev/null 2>&1 || true
  if [ -f "$out/$name/LC_COLLATE" ]; then
    echo "generated $name in $out"
  else
    echo "could not generate $name (are the locale sources of the package locales installed?)"
  fi
done
exit 0
