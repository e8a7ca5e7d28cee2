#!/bin/sh
# wine-run.sh PREFIX PROGRAM.exe [ARGS...]
# Runs a Windows program under wine for the cross build's steps and tests: in
# its own wine prefix (made on first use), without wine's debug messages and
# without offering to install components the programs never use. Wine brings
# an ASPI manager of its own; the programs load the simulated one instead.
set -e
prefix=$1
shift
WINEPREFIX=$prefix
WINEDEBUG=${WINEDEBUG:--all}
WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;wnaspi32=n}
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
if command -v wine >/dev/null 2>&1; then
  exec wine "$@"
fi
exec /usr/lib/wine/wine64 "$@"
