#!/usr/bin/env bash
# A whole simulated update in one command: builds tarvo-sim and tarvo-pack,
# writes the demo package (with a simulated firmware image) into a copy of
# tarvo-sim, runs it against two simulated drives with a scripted user and
# shows what the user saw. The full transcript is left in OUT/transcript.jsonl.
#
#   tests/scenarios/demo/run-demo.sh [BUILD_DIR [OUT_DIR]]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="${1:-$root/build}"
out="${2:-$build/demo}"

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target tarvo-sim tarvo-pack >/dev/null

mkdir -p "$out"
cp "$here/package.json" "$here/drives.json" "$here/script.json" "$out/"
"$build/sim/tarvo-sim" make-image --revision B1ZZ --size 524288 "$out/fw-b1zz.bin" >/dev/null
"$build/tools/tarvo-pack" write "$build/sim/tarvo-sim" "$out/package.json" "$out/tarvo-sim"

cd "$out"
./tarvo-sim run --drives drives.json --script script.json --transcript transcript.jsonl
# Everything but the drive commands and the controls' changes: the drive
# list, the user's actions, the dialogs, the restart and the end state.
grep -v -e '"ev":"cdb"' -e '"ev":"control"' -e '"ev":"window"' transcript.jsonl
echo "full transcript: $out/transcript.jsonl ($(wc -l <transcript.jsonl) events)"
