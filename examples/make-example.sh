#!/usr/bin/env bash
# Prepares the example package in a folder of your choice: copies
# package.json there and writes the stand-in firmware image fw1.bin it names
# (524,288 bytes, always the same bytes). Then pack it with, for example:
#   tarvo-pack write build/src/program/tarvo OUTDIR/package.json OUTDIR/tarvo
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
out="$1"
mkdir -p "$out"
cp "$here/package.json" "$out/package.json"
# A repeated 64-byte line: 8192 lines make 524,288 bytes. (yes ends on a
# broken pipe once head has enough.)
(yes "ORVA QMZ418T example firmware image, revision B1ZZ, not real. " || true) | head -c 524288 \
  >"$out/fw1.bin"
